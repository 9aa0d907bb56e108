/*
 * Reads the file through the size-capped regular-file reader, then parses its bytes as outside
 * XML; an unreadable file gives null.
 */
#include "presets/PresetFileReading.h"

#include "engine/state/OutsideXml.h"
#include "userfiles/RegularFileReading.h"

std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& file)
{
    const auto bytes = vrkUserFiles::readRegularFile (file, maxPresetFileBytes);

    if (! bytes.has_value())
        return {};

    return murok::parseOutsideXml (static_cast<const char*> (bytes->getData()), bytes->getSize());
}
