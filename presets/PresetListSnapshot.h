#pragma once

#include "presets/PresetListModel.h"

#include <juce_core/juce_core.h>

#include <mutex>
#include <vector>

// One listing of the preset folders with the orders the editor shows it in. It never changes once
// made, so every editor of every instance can share it; the grouping and the stepping order are
// worked out on first use, once.
class PresetListSnapshot
{
public:
    explicit PresetListSnapshot (juce::StringArray sortedKeys);

    const juce::StringArray keys; // sorted ignoring case
    const std::vector<PresetListEntry> entries; // makePresetList of the keys

    const PresetGrouping& grouping() const; // groupPresetsByFolder of the entries
    const std::vector<juce::String>& cycleOrder() const; // buildPresetCycleOrder of the entries

private:
    mutable std::once_flag groupingMade, cycleOrderMade;
    mutable PresetGrouping groupingOfEntries;
    mutable std::vector<juce::String> cycleOrderOfEntries;

    JUCE_DECLARE_NON_COPYABLE (PresetListSnapshot)
};
