#include "presets/PresetFileReading.h"

std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& file)
{
    juce::FileInputStream input (file);

    if (! input.openedOk())
        return {};

    // Read one byte past the cap so that a longer file (or an endless device) shows as too long.
    juce::MemoryBlock bytes;
    input.readIntoMemoryBlock (bytes, maxPresetFileBytes + 1);

    if (static_cast<juce::int64> (bytes.getSize()) > maxPresetFileBytes)
        return {};

    const auto text = juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize()));

    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return {};

    juce::XmlDocument document (text);
    document.setEmptyTextElementsIgnored (true);
    return document.getDocumentElement();
}
