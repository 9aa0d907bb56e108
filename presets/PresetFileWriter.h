#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The current parameter state as a preset document: root "MuRokParams" with the state's root
// properties except "isStateA", and one "PARAM" (id, value) per parameter in the state's order.
// Null when the state can't be turned into XML.
std::unique_ptr<juce::XmlElement> createPresetXml (juce::AudioProcessorValueTreeState& state);

// A preset document as preset files look: the XML declaration, a blank line, the elements indented
// by two spaces, "\r\n" line ends.
juce::MemoryBlock presetFileBytes (const juce::XmlElement& preset);
