#pragma once

#include <juce_core/juce_core.h>

// Where every per-user file of the maker's products lives: the folder "Varnok" in the user's
// application-data folder (~/.config/Varnok on Linux, where JUCE ignores XDG_CONFIG_HOME). The
// presets, the interface-size settings and the shortcut preference are all found from here.
namespace vrkUserFiles
{
// The folder; the empty File when there is no application-data folder (without a home folder JUCE
// answers with a path at the file-system root, which is never written to).
juce::File getUserFilesFolder();

// A file or folder directly in that folder; the empty File when the folder is unknown.
juce::File getUserFile (const juce::String& name);
} // namespace vrkUserFiles
