#include "presets/PresetFileReading.h"

#include "engine/OutsideXml.h"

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

    return murok::parseOutsideXml (static_cast<const char*> (bytes.getData()), bytes.getSize());
}
