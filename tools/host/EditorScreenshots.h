#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace murok::host
{
// Opens the plug-in's editor in a real top-level window at each interface size in turn (the size
// the user's settings file holds when the editor opens), lets it settle, grabs the window from the
// X server with xwd and writes <folder>/editor-<percent>.png. Needs a display (Xvfb will do).
// Returns 0, or 1 with the reason on stderr.
int writeEditorScreenshots (juce::AudioPluginInstance& instance, const juce::File& folder,
                            const juce::Array<int>& percents, int settleMs);

// Stores the interface size the next editor opens at, as the rescale wrapper stores a user's choice.
bool storeInterfaceSize (int percent);

// Grabs a window on the desktop from the X server with xwd (through dumpFile, removed again),
// children included, as a user sees it; invalid with the reason in error on failure.
juce::Image grabWindow (juce::Component& window, const juce::File& dumpFile, juce::String& error);

// Reads an X window dump (ZPixmap, 24 or 32 bits a pixel) into an opaque image; invalid on failure.
juce::Image readWindowDump (const juce::MemoryBlock& xwd);
} // namespace murok::host
