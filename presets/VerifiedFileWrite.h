#pragma once

#include <juce_core/juce_core.h>

// The installer's whole-file writes (through vrkUserFiles::writeFileAtomically, which never leaves a
// half-written target) and its check of a file against the bytes it should hold.

// Creates missing parent folders. True when the file now exists with exactly size bytes.
bool writeFileViaTemporary (const juce::File& file, const void* data, size_t size);

// True when the file is a regular file (or a link to one) holding exactly these bytes (false for no
// data or no bytes).
bool fileMatchesData (const juce::File& file, const void* data, size_t size);

// A folder that exists afterwards, whether this call or a concurrent one created it.
bool ensureFolderExists (const juce::File& folder);
