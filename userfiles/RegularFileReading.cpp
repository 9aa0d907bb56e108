#include "userfiles/RegularFileReading.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrkUserFiles
{
namespace
{
    struct Descriptor
    {
        explicit Descriptor (int d) : value (d) {}
        ~Descriptor()
        {
            if (value >= 0)
                ::close (value);
        }
        Descriptor (const Descriptor&) = delete;
        Descriptor& operator= (const Descriptor&) = delete;

        const int value;
    };

    bool isRegular (const struct stat& info) { return S_ISREG (info.st_mode); }
} // namespace

std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, size_t maxBytes)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return std::nullopt;

    // A look first, so that a device is not even opened (opening some does something); the check
    // that counts is the one on the opened descriptor below.
    struct stat info
    {};

    if (::stat (path.toRawUTF8(), &info) != 0 || ! isRegular (info))
        return std::nullopt;

    const Descriptor descriptor (::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));

    if (descriptor.value < 0 || ::fstat (descriptor.value, &info) != 0 || ! isRegular (info))
        return std::nullopt;

    // The stated size only guides the first allocation; a file growing while it is read still ends
    // one byte past the bound.
    const auto limit = maxBytes + 1;
    const auto stated = info.st_size > 0 ? (size_t) info.st_size : (size_t) 0;
    juce::MemoryBlock bytes (std::min (std::max (stated + 1, (size_t) 256), limit));
    size_t used = 0;

    while (used < limit)
    {
        if (used == bytes.getSize())
            bytes.setSize (std::min (bytes.getSize() * 2, limit));

        const auto read =
            ::read (descriptor.value, static_cast<char*> (bytes.getData()) + used, bytes.getSize() - used);

        if (read < 0 && errno == EINTR)
            continue;

        if (read < 0)
            return std::nullopt;

        if (read == 0)
            break;

        used += (size_t) read;
    }

    if (used > maxBytes)
        return std::nullopt;

    bytes.setSize (used);
    return bytes;
}
} // namespace vrkUserFiles
