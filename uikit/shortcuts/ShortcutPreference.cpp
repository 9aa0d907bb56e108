#include "uikit/shortcuts/ShortcutPreference.h"

#include "userfiles/AtomicFileWrite.h"
#include "userfiles/RegularFileReading.h"
#include "userfiles/UserFilesFolder.h"

namespace vrkUiShortcuts
{
namespace
{
    constexpr int fromPreferenceBit = 2;
} // namespace

juce::File getPreferenceFile (const juce::String& productName)
{
    // Beside the interface-size settings; JUCE's own properties-file location is wrong on Linux.
    return vrkUserFiles::getUserFile ("Rescale-" + productName + "-Shortcuts.pref");
}

bool readPreference (std::atomic<int>& flagWord, const juce::String& productName)
{
    const auto content = vrkUserFiles::readRegularFile (getPreferenceFile (productName), maxPreferenceFileBytes);

    if (! content.has_value() || content->getSize() != 2)
        return false;

    const auto* bytes = static_cast<const char*> (content->getData());

    if (bytes[1] != '\n' || (bytes[0] != '0' && bytes[0] != '1'))
        return false;

    flagWord.store ((bytes[0] == '1' ? 1 : 0) | fromPreferenceBit);
    return true;
}

bool writePreference (std::atomic<int>& flagWord, const juce::File& file, bool enabled)
{
    flagWord.store ((enabled ? 1 : 0) | fromPreferenceBit);

    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return false;

    // One attempt on the message thread; the old file stays whole until the new one replaces it.
    return vrkUserFiles::writeFileAtomically (file, enabled ? "1\n" : "0\n", 2)
           == vrkUserFiles::AtomicWriteResult::written;
}
} // namespace vrkUiShortcuts
