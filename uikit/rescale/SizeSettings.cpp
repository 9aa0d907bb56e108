#include "uikit/rescale/SizeSettings.h"

#include "uikit/rescale/InterfaceSizes.h"

namespace vrkRescale
{
namespace
{
const char* const percentKey = "percent";
} // namespace

juce::PropertiesFile::Options makeSettingsOptions (const juce::String& settingsName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = settingsName;
    options.filenameSuffix = "settings";
    options.folderName = "Varnok";
    options.osxLibrarySubFolder = "Application Support";
    return options;
}

juce::File getSettingsFile (const juce::String& settingsName)
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE puts Linux properties files straight into HOME; keep them beside the other per-user files.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Varnok")
        .getChildFile (settingsName + ".settings");
   #else
    return makeSettingsOptions (settingsName).getDefaultFile();
   #endif
}

int readStoredPercent (const juce::String& settingsName)
{
    juce::PropertiesFile settings (getSettingsFile (settingsName), makeSettingsOptions (settingsName));
    return validInterfaceSize (settings.getIntValue (percentKey, 100));
}

bool writeStoredPercent (const juce::String& settingsName, int percent)
{
    juce::PropertiesFile settings (getSettingsFile (settingsName), makeSettingsOptions (settingsName));
    settings.setValue (percentKey, percent);

    const juce::ScopedLock lock (settings.getLock());
    return settings.saveIfNeeded();
}
} // namespace vrkRescale
