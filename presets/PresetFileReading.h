#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Preset files are a few hundred bytes; anything past this is not a preset.
inline constexpr juce::int64 maxPresetFileBytes = 1 << 20;

// Reads a preset file as text and parses it. Refuses files over maxPresetFileBytes and any text with
// a DOCTYPE or ENTITY declaration, which could make the parser read other files (a DOCTYPE naming
// /dev/zero never ends). Returns null when there is no document element.
std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& file);
