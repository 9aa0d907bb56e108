#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Preset files are a few hundred bytes; anything past this is not a preset.
inline constexpr juce::int64 maxPresetFileBytes = 1 << 20;

// Reads a preset file and parses it with the reader for XML from outside (murok::parseOutsideXml):
// files over maxPresetFileBytes, DOCTYPEs, entities and anything else outside a preset's shape are
// refused. Returns null when there is no document element.
std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& file);
