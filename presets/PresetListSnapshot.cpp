/*
 * Holds one listing that never changes and builds its grouping and cycle order on first use, each
 * behind its own once_flag, so callers racing to use one first compute it only once. The keys are
 * declared before the entries, so makePresetList reads the keys already moved in.
 */
#include "presets/PresetListSnapshot.h"

PresetListSnapshot::PresetListSnapshot (juce::StringArray sortedKeys)
    : keys (std::move (sortedKeys)), entries (makePresetList (keys))
{}

const PresetGrouping& PresetListSnapshot::grouping() const
{
    std::call_once (groupingMade, [this] { groupingOfEntries = groupPresetsByFolder (entries); });
    return groupingOfEntries;
}

const std::vector<juce::String>& PresetListSnapshot::cycleOrder() const
{
    std::call_once (cycleOrderMade, [this] { cycleOrderOfEntries = buildPresetCycleOrder (entries); });
    return cycleOrderOfEntries;
}
