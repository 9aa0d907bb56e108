#pragma once

#include <juce_graphics/juce_graphics.h>

// The installed faces that missing glyphs are drawn from. JUCE 7 has no glyph fallback of its own:
// a character its face lacks is drawn as that face's empty box.
namespace VrkUI
{
// An installed face that has a glyph for the character (fontconfig's choice, sans-serif first),
// or empty when none has. Each face is loaded once and kept for the life of the module; the answer
// for each character is remembered.
juce::Typeface::Ptr systemTypefaceWithGlyph (juce::juce_wchar character);
} // namespace VrkUI
