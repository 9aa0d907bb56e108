#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace VrkUI
{
// An embedded face that draws the characters it lacks from an installed face that has them (JUCE 7
// draws them as empty boxes). Text the embedded face covers is measured and drawn by that face
// alone, exactly as without this wrapper; only the characters it lacks go elsewhere, at the same
// height and on the same baseline.
class GlyphFallbackTypeface : public juce::Typeface
{
public:
    // Empty when the font data can't be turned into a face.
    static juce::Typeface::Ptr create (const void* fontData, size_t fontDataSize);

    bool covers (juce::juce_wchar character) const noexcept;
    bool coversAll (const juce::String& text) const noexcept;
    juce::Typeface::Ptr getEmbeddedFace() const { return embedded; }

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                           float fontHeight) override;
    bool isHinted() const override;

private:
    GlyphFallbackTypeface (juce::Typeface::Ptr embeddedFace, std::vector<juce::juce_wchar> coveredCharacters);

    // Calls use (face, run) for each stretch of text that one face draws: the embedded face, or
    // the installed face for a character it lacks, or its own box when no face has it.
    template <typename Use>
    void forEachRun (const juce::String& text, Use&& use);

    // The installed face's own glyph number for a character the embedded face lacks.
    static int fallbackGlyphFor (juce::juce_wchar character, juce::Typeface::Ptr& face);

    juce::Typeface::Ptr embedded;
    std::vector<juce::juce_wchar> covered; // sorted

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlyphFallbackTypeface)
};
} // namespace VrkUI
