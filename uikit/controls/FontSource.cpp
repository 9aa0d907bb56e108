/*
 * Supplies FreeType with a font face read either from an owned copy in memory or from an open file
 * descriptor. The descriptor is read with pread through a FreeType stream whose read callback goes
 * through a small cache of fixed-size windows. A window is reused least recently used first. Reads
 * that are short because the file has shrunk are passed on to FreeType as they are.
 */
#include "uikit/controls/FontSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace VrkUI
{
FontSource::FontSource (juce::MemoryBlock copyToKeep) : copy (std::move (copyToKeep)) {}

// All sixteen windows are allocated here, up front. The memory constructor leaves the vector empty
// and the file at -1, which is how openFace tells the two apart.
FontSource::FontSource (int openFile, size_t fileSize) : file (openFile), windows ((size_t) windowCount)
{
    stream.descriptor.pointer = this;
    stream.size = (unsigned long) fileSize;
    stream.read = readFile;
    // FreeType calls close when the face is done with, and also when opening fails: the descriptor
    // is closed here alone, after FT_Done_Face.
    stream.close = nullptr;
}

FontSource::~FontSource()
{
    if (file >= 0)
        close (file);
}

FT_Error FontSource::openFace (FT_Library library, FT_Face* face)
{
    FT_Open_Args args {};

    // In the memory case FreeType reads the MemoryBlock in place, so the copy must live as long as
    // the face.
    if (file >= 0)
    {
        args.flags = FT_OPEN_STREAM;
        args.stream = &stream;
    }
    else
    {
        args.flags = FT_OPEN_MEMORY;
        args.memory_base = static_cast<const FT_Byte*> (copy.getData());
        args.memory_size = (FT_Long) copy.getSize();
    }

    return FT_Open_Face (library, &args, 0, face);
}

// FreeType treats fewer bytes than asked for as an error; a count of 0 is a seek.
unsigned long FontSource::readFile (FT_Stream source, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    return static_cast<FontSource*> (source->descriptor.pointer)->read (offset, buffer, count);
}

unsigned long FontSource::read (unsigned long offset, unsigned char* buffer, unsigned long count)
{
    // For a seek FreeType wants 0 on success; a nonzero result flags a seek past the end.
    if (count == 0)
        return offset <= stream.size ? 0 : 1;

    if (offset > stream.size)
        return 0;

    // Reads larger than a window skip the cache and go straight to the file.
    if (count > windowBytes)
        return readFromFile (offset, buffer, count);

    // A window is hit only if it holds the whole span [offset, offset + count).
    auto window = std::find_if (windows.begin(), windows.end(), [&] (const auto& w) {
        return w.filled > 0 && offset >= w.start && offset + count <= w.start + w.filled;
    });

    if (window == windows.end())
    {
        // Windows never used have lastUse 0, so they are filled before any used window is evicted.
        window = std::min_element (windows.begin(), windows.end(),
                                   [] (const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
        window->start = offset;
        // Near the end of the file the window is filled with at most stream.size - offset bytes.
        // If the file has shrunk, filled may be smaller still, or 0.
        window->filled = readFromFile (offset, window->bytes.data(), std::min (windowBytes, stream.size - offset));
    }

    window->lastUse = ++uses;
    // When the window holds less than was asked for, fewer bytes are returned and FreeType treats
    // the read as failed.
    const auto available = std::min (count, window->start + window->filled - offset);
    std::memcpy (buffer, window->bytes.data() + (offset - window->start), available);
    return available;
}

// As much as the file now holds of what is asked for.
unsigned long FontSource::readFromFile (unsigned long offset, unsigned char* buffer, unsigned long count) const
{
    unsigned long done = 0;

    while (done < count)
    {
        // A read interrupted by a signal is retried; end of file (0) or any other error ends the
        // loop with what was read so far.
        const auto got = pread (file, buffer + done, count - done, (off_t) (offset + done));

        if (got < 0 && errno == EINTR)
            continue;

        if (got <= 0)
            break;

        done += (unsigned long) got;
    }

    return done;
}
} // namespace VrkUI
