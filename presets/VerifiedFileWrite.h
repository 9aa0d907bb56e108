#pragma once

#include <juce_core/juce_core.h>

// Whole-file writes that never leave a half-written target: the data goes into a temporary file
// beside the target, which then replaces it. The temporary names never match "*.vrk", so one left
// behind by a crash is never taken for a preset.

// Creates missing parent folders. True when the file now exists with exactly size bytes.
bool writeFileViaTemporary (const juce::File& file, const void* data, size_t size);

// True when the file exists and holds exactly these bytes (false for no data or no bytes).
bool fileMatchesData (const juce::File& file, const void* data, size_t size);

// A folder that exists afterwards, whether this call or a concurrent one created it.
bool ensureFolderExists (const juce::File& folder);
