/*
 * Wraps an embedded face so that characters missing from its character map are drawn by an
 * installed face. create lists every character the font data maps, sorted, and covers() looks them
 * up with binary_search. forEachRun splits text into runs of covered characters and single
 * uncovered ones. Width and glyph positions are built from those runs. A glyph taken from an
 * installed face is recorded as a flag plus its character, and outline and edge-table requests
 * find the installed face again from that character.
 */
#include "uikit/controls/GlyphFallbackTypeface.h"

#include "uikit/controls/MemoryFontTypeface.h"
#include "uikit/controls/SystemGlyphFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace VrkUI
{
namespace
{
    // Glyph numbers of the embedded face are its characters (below 0x110000); a glyph drawn from an
    // installed face carries this flag over its character.
    constexpr int fallbackGlyphFlag = 0x40000000;

    // A character that no face has is drawn as the embedded face's box. The box is asked for under
    // this one character, which no font maps, so that the embedded face keeps one glyph for all of
    // them rather than one for each.
    const juce::String& boxText()
    {
        // Built once on first use and shared by every instance.
        static const juce::String text = juce::String::charToString (0xFFFF);
        return text;
    }

    // Uses a FreeType library of its own, opened and closed here, to walk face 0's character map.
    // If either init fails the list is empty, so the wrapper covers nothing and every character
    // goes to fallback.
    std::vector<juce::juce_wchar> charactersIn (const void* data, size_t size)
    {
        std::vector<juce::juce_wchar> characters;
        FT_Library library = nullptr;

        if (FT_Init_FreeType (&library) != 0)
            return characters;

        FT_Face face = nullptr;

        if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) == 0)
        {
            FT_UInt glyph = 0;

            // FT_Get_First_Char and FT_Get_Next_Char report glyph index 0 when the map is
            // exhausted, which ends the loop.
            for (auto c = FT_Get_First_Char (face, &glyph); glyph != 0; c = FT_Get_Next_Char (face, c, &glyph))
                characters.push_back ((juce::juce_wchar) c);

            FT_Done_Face (face);
        }

        FT_Done_FreeType (library);
        // Sorting is what lets covers() use binary_search.
        std::sort (characters.begin(), characters.end());
        return characters;
    }
} // namespace

juce::Typeface::Ptr GlyphFallbackTypeface::create (const void* fontData, size_t fontDataSize)
{
    // Null or empty data, or data the memory typeface can't load, gives nullptr.
    if (fontData == nullptr || fontDataSize == 0)
        return nullptr;

    auto embedded = createMemoryFontTypeface (fontData, fontDataSize);

    if (embedded == nullptr)
        return nullptr;

    return new GlyphFallbackTypeface (embedded, charactersIn (fontData, fontDataSize));
}

// Takes the embedded face's name and style, so the wrapper looks like that face from outside.
GlyphFallbackTypeface::GlyphFallbackTypeface (juce::Typeface::Ptr embeddedFace,
                                              std::vector<juce::juce_wchar> coveredCharacters)
    : juce::Typeface (embeddedFace->getName(), embeddedFace->getStyle()),
      embedded (std::move (embeddedFace)),
      covered (std::move (coveredCharacters))
{}

bool GlyphFallbackTypeface::covers (juce::juce_wchar character) const noexcept
{
    return std::binary_search (covered.begin(), covered.end(), character);
}

bool GlyphFallbackTypeface::coversAll (const juce::String& text) const noexcept
{
    // Empty text counts as covered, so it goes to the embedded face untouched.
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        if (! covers (t.getAndAdvance()))
            return false;

    return true;
}

float GlyphFallbackTypeface::getAscent() const { return embedded->getAscent(); }
float GlyphFallbackTypeface::getDescent() const { return embedded->getDescent(); }
float GlyphFallbackTypeface::getHeightToPointsFactor() const { return embedded->getHeightToPointsFactor(); }
bool GlyphFallbackTypeface::isHinted() const { return embedded->isHinted(); }

template <typename Use>
void GlyphFallbackTypeface::forEachRun (const juce::String& text, Use&& use)
{
    auto runStart = text.getCharPointer();

    // Example: with β uncovered, "aβc" gives use(embedded, "a"), then β alone to its installed
    // face (or the box), then use(embedded, "c"). Runs are measured separately, so there is no
    // kerning across a run boundary.
    while (! runStart.isEmpty())
    {
        auto runEnd = runStart;

        if (covers (*runEnd))
        {
            while (! runEnd.isEmpty() && covers (*runEnd))
                ++runEnd;

            use (embedded, juce::String (runStart, runEnd));
        }
        else
        {
            // An uncovered character always forms a run of its own, one character long.
            const auto character = runEnd.getAndAdvance();

            if (auto face = systemTypefaceWithGlyph (character))
                use (face, juce::String::charToString (character));
            else
                use (embedded, boxText());
        }

        runStart = runEnd;
    }
}

float GlyphFallbackTypeface::getStringWidth (const juce::String& text)
{
    // Text the embedded face covers is measured by it alone, kerning included.
    if (coversAll (text))
        return embedded->getStringWidth (text);

    auto width = 0.0f;

    forEachRun (
        text, [&] (const juce::Typeface::Ptr& face, const juce::String& run) { width += face->getStringWidth (run); });

    return width;
}

void GlyphFallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                               juce::Array<float>& xOffsets)
{
    if (coversAll (text))
    {
        embedded->getGlyphPositions (text, glyphs, xOffsets);
        return;
    }

    // xOffsets starts at 0 and gains the right edge of each glyph, shifted by the width of the
    // runs before it.
    xOffsets.add (0.0f);
    auto x = 0.0f;

    forEachRun (text, [&] (const juce::Typeface::Ptr& face, const juce::String& run) {
        const auto fromInstalledFace = face != embedded;
        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        face->getGlyphPositions (run, runGlyphs, runOffsets);

        // One glyph per character, whatever the face did.
        const auto count = run.length();

        for (int i = 0; i < count; ++i)
        {
            const auto glyph = runGlyphs[i];
            // For an installed face the stored glyph number is the flag OR the character, not that
            // face's own number. For example, U+4E2D becomes 0x40004E2D. A box run keeps the
            // embedded face's own glyph for its single character.
            glyphs.add (fromInstalledFace ? (fallbackGlyphFlag | (int) run[i]) : glyph);
            xOffsets.add (x + runOffsets[i + 1]);
        }

        // runOffsets[count] is the run's total advance, which becomes the origin for the next run.
        x += runOffsets[count];
    });
}

// The installed face is looked up again on every call; -1 means no face has the character or the
// face returned no glyph.
int GlyphFallbackTypeface::fallbackGlyphFor (juce::juce_wchar character, juce::Typeface::Ptr& face)
{
    face = systemTypefaceWithGlyph (character);

    if (face == nullptr)
        return -1;

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face->getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    return glyphs.isEmpty() ? -1 : glyphs.getFirst();
}

bool GlyphFallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // Without the flag the number is the embedded face's own glyph and goes to it unchanged.
    if ((glyphNumber & fallbackGlyphFlag) == 0)
        return embedded->getOutlineForGlyph (glyphNumber, path);

    juce::Typeface::Ptr face;
    const auto glyph = fallbackGlyphFor ((juce::juce_wchar) (glyphNumber & ~fallbackGlyphFlag), face);
    // Returns false, with no outline, when no installed face can supply the character.
    return glyph >= 0 && face->getOutlineForGlyph (glyph, path);
}

juce::EdgeTable* GlyphFallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                                              float fontHeight)
{
    if ((glyphNumber & fallbackGlyphFlag) == 0)
        return embedded->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);

    juce::Typeface::Ptr face;
    const auto glyph = fallbackGlyphFor ((juce::juce_wchar) (glyphNumber & ~fallbackGlyphFlag), face);
    // nullptr when no installed face supplies the character.
    return glyph >= 0 ? face->getEdgeTableForGlyph (glyph, transform, fontHeight) : nullptr;
}
} // namespace VrkUI
