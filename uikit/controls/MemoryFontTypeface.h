#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VrkUI
{
// A face made from font file data in memory, read with FreeType exactly as JUCE's own Linux face
// reads it (the same outlines, advances, kerning and ascent), but without JUCE's list of installed
// fonts, whose first use scans every font folder of the system. Null when FreeType can't read the
// data or finds no character map in it. The data is copied.
juce::Typeface::Ptr createMemoryFontTypeface (const void* fontData, size_t fontDataSize);

// A face read from an installed font file kept open, rather than read whole and copied: FreeType
// reads only the tables and glyphs it needs, each read checked against the file as it is then, so a
// file emptied or overwritten in place while we run gives missing-glyph boxes, never a crash. Null
// unless the path (bytes from the file system, which need not be UTF-8) opens without blocking as a
// regular file of at most maxBytes.
juce::Typeface::Ptr createFontFileTypeface (const char* path, size_t maxBytes);
} // namespace VrkUI
