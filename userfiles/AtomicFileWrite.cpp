/*
 * Replaces a file so that readers see either the old content or the new, never a part.
 * writeFileAtomically writes to a new hidden sibling named by temporaryFileFor, syncs it, renames
 * it over the target and then syncs the folder. Each failure removes the temporary file and
 * returns its own result.
 */
#include "userfiles/AtomicFileWrite.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrkUserFiles
{
namespace
{
    // How many names are tried when another writer already holds the one picked.
    constexpr int temporaryNameAttempts = 8;

    // Time, process id and a per-process counter are mixed so that writers at the same moment pick
    // different names.
    juce::uint32 nextTag()
    {
        static std::atomic<juce::uint32> counter { 0 };
        const auto seed = (juce::uint64) juce::Time::getHighResolutionTicks() ^ ((juce::uint64)::getpid() << 32)
                          ^ ((juce::uint64) counter.fetch_add (1) * 0x9e3779b97f4a7c15ULL);
        return (juce::uint32) juce::Random ((juce::int64) seed).nextInt();
    }

    bool writeAll (int descriptor, const char* data, size_t size)
    {
        // Short writes are continued and interrupted ones retried; a write of zero bytes counts as
        // failure.
        while (size > 0)
        {
            const auto written = ::write (descriptor, data, size);

            if (written < 0 && errno == EINTR)
                continue;

            if (written <= 0)
                return false;

            data += written;
            size -= (size_t) written;
        }

        return true;
    }

    // So that the rename itself survives a power cut; a folder that can't be synced changes nothing.
    void syncFolder (const juce::File& folder)
    {
        const auto descriptor = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (descriptor >= 0)
        {
            ::fsync (descriptor);
            ::close (descriptor);
        }
    }
} // namespace

// A hidden sibling with eight hex digits: tag 26 for "a.pref" gives ".a.pref.0000001a.tmp".
juce::File temporaryFileFor (const juce::File& target, juce::uint32 tag)
{
    return target.getSiblingFile ("." + target.getFileName() + "."
                                  + juce::String::toHexString ((int) tag).paddedLeft ('0', 8) + ".tmp");
}

AtomicWriteResult writeFileAtomically (const juce::File& target, const void* data, size_t size)
{
    // An empty path, or a size without data, fails before anything is created.
    if (target.getFullPathName().isEmpty() || (data == nullptr && size > 0))
        return AtomicWriteResult::temporaryNotCreated;

    const std::string targetPath (target.getFullPathName().toRawUTF8());

    // rename(2) never puts a file over a folder: don't write one for nothing.
    struct stat existing
    {};

    // lstat reports a link as a link, so a symbolic link to a folder is not refused here, and the
    // rename replaces the link itself.
    if (::lstat (targetPath.c_str(), &existing) == 0 && S_ISDIR (existing.st_mode))
        return AtomicWriteResult::notReplaced;

    std::string temporaryPath;
    int descriptor = -1;

    for (int attempt = 0; attempt < temporaryNameAttempts && descriptor < 0; ++attempt)
    {
        temporaryPath = temporaryFileFor (target, nextTag()).getFullPathName().toRawUTF8();
        // O_EXCL never reuses an existing file and O_NOFOLLOW refuses a link at that name; only a
        // name already taken leads to another attempt.
        descriptor = ::open (temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);

        if (descriptor < 0 && errno != EEXIST)
            break;
    }

    if (descriptor < 0)
        return AtomicWriteResult::temporaryNotCreated;

    // The data is synced before the rename, so the target never names a file whose content hasn't
    // reached the disk.
    const bool complete = writeAll (descriptor, static_cast<const char*> (data), size) && ::fsync (descriptor) == 0;

    // A failed close counts as a failed write too.
    if (::close (descriptor) != 0 || ! complete)
    {
        ::unlink (temporaryPath.c_str());
        return AtomicWriteResult::writeFailed;
    }

    // The rename replaces the target in one step; when it fails the old file is left as it was.
    if (std::rename (temporaryPath.c_str(), targetPath.c_str()) != 0)
    {
        ::unlink (temporaryPath.c_str());
        return AtomicWriteResult::notReplaced;
    }

    syncFolder (target.getParentDirectory());
    return AtomicWriteResult::written;
}
} // namespace vrkUserFiles
