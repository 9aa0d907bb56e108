#pragma once

#include "presets/PresetFolderStamp.h"

#include <juce_core/juce_core.h>

#include <vector>

// The deepest folder below the preset root that is still searched for presets ("Sub/Dir/X.vrk" is
// two deep). Deeper folders are left out, so a tree of any depth is scanned in bounded time.
constexpr int maxPresetFolderDepth = 16;

// The path of every "*.vrk" regular file below a folder, relative to it, "/"-separated and with its
// suffix, in no particular order. Folders are read with the C library, never through JUCE's
// directory iterator: an entry whose name is not well-formed UTF-8 is skipped (a folder with it),
// and no String is ever made from its bytes. Linked folders are followed only to folders the scan
// has not seen yet, so link cycles end and no folder is listed twice; the real folders below the
// root are walked before any link, so a link never hides a folder's own path.
//
// With stamps, it also notes every folder it read (the root even when it is missing) and every
// linked entry that is not a folder it read, before reading it: the listing holds while they match.
juce::StringArray findPresetPathsBelow (const juce::File& root, std::vector<PresetFolderStamp>* stamps = nullptr);
