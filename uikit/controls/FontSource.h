#pragma once

#include <juce_core/juce_core.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <vector>

namespace VrkUI
{
// Where a face reads its font from: its own copy in memory, or an installed font file, which we
// don't own and which may be emptied or overwritten in place while we run. The file is read with
// pread through a FreeType stream, never mapped: a read past what the file now holds is a read
// error that FreeType handles (the glyph draws as the missing-glyph box), where a mapped page
// would fault. With a stream, FreeType copies the tables it keeps (cmap, loca, kern) at load.
class FontSource
{
public:
    explicit FontSource (juce::MemoryBlock copyToKeep);

    // Takes the open descriptor of a regular file of this size, and closes it.
    FontSource (int openFile, size_t fileSize);

    ~FontSource();

    // The face must be done with (FT_Done_Face) before this source goes.
    FT_Error openFace (FT_Library library, FT_Face* face);

private:
    // FreeType reads a glyph a few bytes at a time from several tables (its advances, its vertical
    // metrics, its outline), and text asks for neighbouring glyphs: small reads are served from the
    // last windows of the file read, each filled by one read, so most glyphs cost no read at all.
    static constexpr unsigned long windowBytes = 2048;
    static constexpr int windowCount = 16;

    struct Window
    {
        unsigned long start = 0, filled = 0;
        juce::uint64 lastUse = 0;
        std::array<unsigned char, windowBytes> bytes;
    };

    static unsigned long readFile (FT_Stream source, unsigned long offset, unsigned char* buffer, unsigned long count);
    unsigned long read (unsigned long offset, unsigned char* buffer, unsigned long count);
    unsigned long readFromFile (unsigned long offset, unsigned char* buffer, unsigned long count) const;

    juce::MemoryBlock copy;
    int file = -1;
    std::vector<Window> windows;
    juce::uint64 uses = 0;
    FT_StreamRec stream {};

    JUCE_DECLARE_NON_COPYABLE (FontSource)
};
} // namespace VrkUI
