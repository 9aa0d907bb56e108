#pragma once

#include "presets/ShippedPresetManifest.h"

#include <atomic>
#include <cstdint>

// Installation of the embedded factory presets into the preset folders. The PresetStore
// constructor runs PresetStore::writeFactoryPresets (once per loaded module) and then
// installShippedPresets (every store), which restores changed or missing presets, removes the
// ones an earlier version shipped and this one doesn't, and rewrites the manifest. Neither writes
// a file that already holds the right bytes.

struct FactoryInstallReport
{
    int missingResources = 0;
    int failedWrites = 0;
    int failedRemovals = 0;
    bool manifestWritten = false;

    bool failed() const noexcept
    {
        return missingResources > 0 || failedWrites > 0 || failedRemovals > 0 || ! manifestWritten;
    }
};

// Process-wide: set by the first writeFactoryPresets of the loaded module, never reset.
extern std::atomic<std::uint8_t> factoryPresetsWritten;

// Process-wide: whether the last installation pass, on whichever thread, failed. The preset
// browser shows a notice while it is set.
extern std::atomic<bool> factoryInstallFailed;

FactoryInstallReport installShippedPresets (const juce::File& presetRoot, const juce::Array<ShippedPreset>& shipped);
