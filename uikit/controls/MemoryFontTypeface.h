#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VrkUI
{
// A face made from font file data in memory, read with FreeType exactly as JUCE's own Linux face
// reads it (the same outlines, advances, kerning and ascent), but without JUCE's list of installed
// fonts, whose first use scans every font folder of the system. Null when FreeType can't read the
// data. The data is copied.
juce::Typeface::Ptr createMemoryFontTypeface (const void* fontData, size_t fontDataSize);
} // namespace VrkUI
