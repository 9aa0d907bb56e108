#include "presets/VerifiedFileWrite.h"

#include "presets/PresetTemporaryFile.h"

bool ensureFolderExists (const juce::File& folder)
{
    if (folder == juce::File())
        return false;

    return folder.isDirectory() || folder.createDirectory().wasOk() || folder.isDirectory();
}

bool writeFileViaTemporary (const juce::File& file, const void* data, size_t size)
{
    if (data == nullptr || size == 0 || file == juce::File())
        return false;

    const auto folder = file.getParentDirectory();

    if (! ensureFolderExists (folder) || ! folder.hasWriteAccess())
        return false;

    juce::TemporaryFile temporary (file, makeSiblingTemporaryFile (file));

    {
        juce::FileOutputStream out (temporary.getFile(), 32768);

        if (! out.openedOk())
            return false;

        const bool written = out.write (data, size);
        out.flush();

        if (! written || out.getStatus().failed())
            return false;
    }

    if (! replaceWithTemporary (temporary.getFile(), file))
        return false;

    return file.existsAsFile() && file.getSize() == (juce::int64) size;
}

bool fileMatchesData (const juce::File& file, const void* data, size_t size)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || data == nullptr || size == 0)
        return false;

    const auto fileSize = file.getSize();

    if (fileSize != (juce::int64) size)
        return false;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return false;

    juce::MemoryBlock content;

    if (in.readIntoMemoryBlock (content) != (size_t) fileSize || content.getSize() != size)
        return false;

    return std::memcmp (content.getData(), data, size) == 0;
}
