#include "uikit/rescale/SizeSettings.h"

#include "engine/state/OutsideXml.h"
#include "uikit/rescale/InterfaceSizes.h"
#include "userfiles/AtomicFileWrite.h"
#include "userfiles/RegularFileReading.h"
#include "userfiles/UserFilesFolder.h"

namespace vrkRescale
{
namespace
{
    // The names JUCE's properties file uses for its XML form.
    const char* const fileTag = "PROPERTIES";
    const char* const valueTag = "VALUE";
    const char* const nameAttribute = "name";
    const char* const valueAttribute = "val";
    const char* const percentKey = "percent";

    int percentFromText (const juce::String& text)
    {
        for (const auto size : interfaceSizes)
            if (text == juce::String (size))
                return size;

        return 100;
    }
} // namespace

juce::File getSettingsFile (const juce::String& settingsName)
{
    // JUCE puts Linux properties files straight into HOME; keep them beside the other per-user files.
    return vrkUserFiles::getUserFile (settingsName + ".settings");
}

int storedPercentInText (const char* text, size_t size)
{
    if (text == nullptr || size > maxSettingsFileBytes)
        return 100;

    const auto xml = murok::parseOutsideXml (text, size);

    if (xml == nullptr || xml->getTagName() != fileTag)
        return 100;

    // As JUCE's reader does, the last entry of a name counts; a value written as an element is
    // not a number.
    auto percent = 100;

    for (auto* value = xml->getFirstChildElement(); value != nullptr; value = value->getNextElement())
    {
        if (value->getTagName() != valueTag || value->getStringAttribute (nameAttribute) != percentKey)
            continue;

        percent = value->getFirstChildElement() != nullptr
                      ? 100
                      : percentFromText (value->getStringAttribute (valueAttribute));
    }

    return percent;
}

int readStoredPercent (const juce::String& settingsName)
{
    const auto bytes = vrkUserFiles::readRegularFile (getSettingsFile (settingsName), maxSettingsFileBytes);

    if (! bytes.has_value())
        return 100;

    return storedPercentInText (static_cast<const char*> (bytes->getData()), bytes->getSize());
}

juce::String settingsTextFor (int percent)
{
    juce::XmlElement properties (fileTag);
    auto* value = properties.createNewChildElement (valueTag);
    value->setAttribute (nameAttribute, percentKey);
    value->setAttribute (valueAttribute, percent);
    return properties.toString();
}

bool writeStoredPercent (const juce::String& settingsName, int percent)
{
    const auto file = getSettingsFile (settingsName);

    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return false;

    // One attempt: this runs on the message thread, and a failed write only keeps the old size.
    const auto text = settingsTextFor (percent);
    return vrkUserFiles::writeFileAtomically (file, text.toRawUTF8(), text.getNumBytesAsUTF8())
           == vrkUserFiles::AtomicWriteResult::written;
}
} // namespace vrkRescale
