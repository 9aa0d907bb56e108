#pragma once

#include <juce_core/juce_core.h>

// Every "*.vrk" file below a folder, at any depth. Linked folders are followed only to folders the
// scan has not seen yet, so link cycles end and no folder is listed twice; the real folders below
// the root are walked before any link, so a link never hides a folder's own path.
juce::Array<juce::File> findPresetFilesBelow (const juce::File& root);
