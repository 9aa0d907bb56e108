#include "uikit/shortcuts/ShortcutPreference.h"

namespace vrkUiShortcuts
{
namespace
{
    constexpr int fromPreferenceBit = 2;
} // namespace

juce::File getPreferenceFile (const juce::String& productName)
{
    // Beside the interface-size settings; JUCE's own properties-file location is wrong on Linux.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Varnok")
        .getChildFile ("Rescale-" + productName + "-Shortcuts.pref");
}

bool readPreference (std::atomic<int>& flagWord, const juce::String& productName)
{
    juce::FileInputStream in (getPreferenceFile (productName));

    if (! in.openedOk())
        return false;

    char bytes[3] {};

    if (in.read (bytes, 3) != 2 || bytes[1] != '\n' || (bytes[0] != '0' && bytes[0] != '1'))
        return false;

    flagWord.store ((bytes[0] == '1' ? 1 : 0) | fromPreferenceBit);
    return true;
}

bool writePreference (std::atomic<int>& flagWord, const juce::File& file, bool enabled)
{
    flagWord.store ((enabled ? 1 : 0) | fromPreferenceBit);

    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile(), 16384);

        if (! out.openedOk())
            return false;

        if (! out.write (enabled ? "1\n" : "0\n", 2))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace vrkUiShortcuts
