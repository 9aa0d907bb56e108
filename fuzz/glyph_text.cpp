// Text in the interface's four faces: whatever characters a preset name or typed text holds,
// measuring and drawing it ends, lays out one glyph per character at finite places, and what the
// glyph fallback keeps (its answers, the installed faces loaded and their glyphs) stays within its
// bounds however many different characters a run draws. The installed CJK font the fallback draws
// from is, in this run, a copy in the scratch HOME, which an input that starts with a byte 1, 2 or 3
// empties, overwrites with a smaller font or restores, in place (as cp over an installed font does),
// before it is drawn: drawing must go on whatever the file holds.

#include "FuzzSupport.h"

#include "presets/StrictUtf8.h"
#include "tests/support/CopiedFontFile.h"

#include "uikit/controls/SystemGlyphFaces.h"
#include "uikit/controls/Typefaces.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void fail (const char* what, const juce::String& text, const juce::String& detail)
{
    std::fprintf (stderr, "%s\ntext: '%s'\n%s\n", what, text.toRawUTF8(), detail.toRawUTF8());
    std::abort();
}

// The system's fonts, with a copy of the CJK font in the font's place.
juce::File useCopiedCjkFont()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("font-scratch");
    juce::String failure;
    const auto copy = murok::test::useCopiedFont (folder, murok::test::cjkFont, true, failure);

    if (failure.isNotEmpty())
        fail ("cannot draw from a copy of the CJK font (fonts-droid-fallback)", {}, failure);

    return copy;
}

// 1 empties the copy, 2 overwrites it with the smaller font, 3 restores it; only when it holds
// something else, so that most inputs cost no file writes.
void changeTheCopy (uint8_t how)
{
    static const auto copy = useCopiedCjkFont();
    using murok::test::bytesOf;
    static const juce::MemoryBlock empty, smaller = bytesOf (murok::test::smallerFont),
                                          original = bytesOf (murok::test::cjkFont);
    static uint8_t holding = 3;

    if (how < 1 || how > 3 || how == holding)
        return;

    const juce::MemoryBlock* const contents[] = { &empty, &smaller, &original };

    if (const auto failure = murok::test::rewriteInPlace (copy, *contents[how - 1]); failure.isNotEmpty())
        fail ("cannot rewrite the font's copy", {}, failure);

    holding = how;
}

void checkBounds (const juce::String& text)
{
    const auto& faces = VrkUI::SystemGlyphFaces::shared();
    const auto usage = faces.usage();
    const auto& limits = faces.getLimits();

    if (usage.fontconfigSorts > 1 || usage.loadedFaces > limits.loadedFaces
        || usage.mostGlyphsInOneFace > limits.glyphsPerFace
        || usage.rememberedAnswers > VrkUI::SystemGlyphFaces::rememberedCharacters)
        fail ("the glyph fallback keeps more than its bounds", text,
              "sorts " + juce::String (usage.fontconfigSorts) + ", faces " + juce::String (usage.loadedFaces)
                  + ", glyphs in one face " + juce::String (usage.mostGlyphsInOneFace) + ", answers "
                  + juce::String (usage.rememberedAnswers));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    murok::fuzz::initialiseOnce();

    // Preset names and typed text reach the faces only as valid UTF-8.
    if (! isStrictUtf8 (reinterpret_cast<const char*> (data), size))
        return 0;

    changeTheCopy (size > 0 ? data[0] : 0);

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);

    static const juce::Typeface::Ptr faces[] = { VrkUI::montserratLightTypeface(), VrkUI::montserratMediumTypeface(),
                                                 VrkUI::montserratBoldTypeface(), VrkUI::jostBlackTypeface() };
    static juce::Image image (juce::Image::ARGB, 320, 48, true);

    for (const auto& face : faces)
    {
        if (face == nullptr)
            fail ("an embedded face is missing", text, {});

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face->getGlyphPositions (text, glyphs, offsets);

        if (glyphs.size() != text.length() || offsets.size() != text.length() + 1)
            fail ("not one glyph per character", text,
                  juce::String (glyphs.size()) + " glyphs, " + juce::String (offsets.size()) + " offsets");

        for (auto offset : offsets)
            if (! std::isfinite (offset))
                fail ("a glyph at no finite place", text, juce::String (offset));

        const juce::Font font = juce::Font (face).withHeight (18.0f);

        if (const auto width = font.getStringWidthFloat (text); ! std::isfinite (width))
            fail ("a text of no finite width", text, juce::String (width));

        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText (text, juce::Rectangle<int> (4, 2, 312, 22), juce::Justification::centredLeft, true);
        g.drawSingleLineText (text, 4, 42);
    }

    checkBounds (text);
    return 0;
}
