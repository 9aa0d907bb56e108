#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace murok::host
{
// Opens the plug-in's editor in a top-level window and plays a signal through the plug-in in real
// time on a thread of its own, as a host's audio callback does, until the seconds pass or the window
// is closed. Prints the window's X id, so that tools such as xdotool can drive it.
int playWithEditor (juce::AudioPluginInstance&, const juce::AudioBuffer<float>& signal, double sampleRate,
                    int blockSize, double seconds);
} // namespace murok::host
