#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Preset files are a few hundred bytes; anything past this is not a preset.
inline constexpr size_t maxPresetFileBytes = 1 << 20;

// Reads a preset file as a per-user file (vrkUserFiles::readRegularFile: a FIFO, device, folder or
// file over maxPresetFileBytes reads as none) and parses it with the reader for XML from outside
// (murok::parseOutsideXml): DOCTYPEs, entities and anything else outside a preset's shape are
// refused. Returns null when there is no document element.
std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& file);
