#include "uikit/rescale/SizeSettings.h"

#include "engine/state/OutsideXml.h"
#include "uikit/rescale/InterfaceSizes.h"

#include <filesystem>
#include <vector>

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

    bool isRegularFile (const juce::File& file)
    {
        // A fifo or device named like the file would block or never end.
        std::error_code error;
        return std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error);
    }
} // namespace

juce::File getSettingsFile (const juce::String& settingsName)
{
    // JUCE puts Linux properties files straight into HOME; keep them beside the other per-user files.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Varnok")
        .getChildFile (settingsName + ".settings");
}

int storedPercentInText (const char* text, size_t size)
{
    if (text == nullptr || size > (size_t) maxSettingsFileBytes)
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
    const auto file = getSettingsFile (settingsName);

    if (! isRegularFile (file) || file.getSize() > maxSettingsFileBytes)
        return 100;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return 100;

    // Read one byte past the limit, so a file that grew since its size was asked still fails.
    std::vector<char> bytes ((size_t) maxSettingsFileBytes + 1);
    const auto read = in.read (bytes.data(), (int) bytes.size());

    if (read < 0)
        return 100;

    return storedPercentInText (bytes.data(), (size_t) read);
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

    if (! file.getParentDirectory().createDirectory())
        return false;

    const auto text = settingsTextFor (percent);
    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (text.toRawUTF8(), text.getNumBytesAsUTF8()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace vrkRescale
