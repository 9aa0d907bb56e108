#pragma once

#include <juce_core/juce_core.h>

namespace VrkDialog
{
// One row of the preset menu, filled by its owner.
struct PresetCalloutItem
{
    enum Kind
    {
        folderHeader = 0,
        preset = 1,
        separator = 2,
        savePreset = 3,
        deleteCurrentPreset = 4
    };

    int kind = preset;
    juce::String key; // a preset's key; a folder header's folder name
    juce::String label; // shown for folder headers and presets
    bool isCurrent = false;
    bool isFactory = false;

    // A folder header's identity: its key, or its label when the key is empty.
    juce::String folderName() const { return key.isNotEmpty() ? key : label; }
};
} // namespace VrkDialog
