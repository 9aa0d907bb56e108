/*
 * Checks a write's preconditions, writes through vrkUserFiles::writeFileAtomically and confirms
 * the result by size or by comparing bytes.
 */
#include "presets/VerifiedFileWrite.h"

#include "userfiles/AtomicFileWrite.h"
#include "userfiles/RegularFileReading.h"

#include <cstring>

bool ensureFolderExists (const juce::File& folder)
{
    if (folder == juce::File())
        return false;

    // The second isDirectory covers a folder that another process created between the first check
    // and a createDirectory that then failed.
    return folder.isDirectory() || folder.createDirectory().wasOk() || folder.isDirectory();
}

bool writeFileViaTemporary (const juce::File& file, const void* data, size_t size)
{
    if (data == nullptr || size == 0 || file == juce::File())
        return false;

    const auto folder = file.getParentDirectory();

    if (! ensureFolderExists (folder) || ! folder.hasWriteAccess())
        return false;

    if (vrkUserFiles::writeFileAtomically (file, data, size) != vrkUserFiles::AtomicWriteResult::written)
        return false;

    // A file of any other size, or no file at all, counts as a failed write.
    return file.existsAsFile() && file.getSize() == (juce::int64) size;
}

bool fileMatchesData (const juce::File& file, const void* data, size_t size)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile() || data == nullptr || size == 0)
        return false;

    // Read at most the expected size: anything longer, or not a regular file, does not match.
    const auto content = vrkUserFiles::readRegularFile (file, size);

    // The size check makes a shorter file fail, since a read of at most size bytes can return
    // fewer.
    return content.has_value() && content->getSize() == size && std::memcmp (content->getData(), data, size) == 0;
}
