// An installed font that the glyph fallback draws from may be emptied or overwritten in place while
// the host runs (cp over it, a font manager, a sync tool). Text drawn after that still draws, with
// boxes or the new file's glyphs, and never takes the process down. Each case runs in a fresh child
// process of this program (a crash there fails the case), whose fontconfig sees one font only: a copy
// of an installed CJK font in a temporary folder, which the case then changes in place.

#include "support/CopiedFontFile.h"
#include "uikit/controls/SystemGlyphFaces.h"
#include "uikit/controls/Typefaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace
{
using namespace murok::test;

juce::String charactersFrom (juce::juce_wchar first, int count)
{
    juce::String text;

    for (int i = 0; i < count; ++i)
        text += juce::String::charToString (first + (juce::juce_wchar) i);

    return text;
}

// Measures and draws the text in the interface's font, through the glyph fallback, as the editor
// does. Empty, or what went wrong.
juce::String draw (const juce::String& text)
{
    const auto font = VrkUI::montserratMediumFontWithFallback (18.0f);
    const auto width = font.getStringWidthFloat (text);

    if (! std::isfinite (width) || width <= 0.0f)
        return "a text of width " + juce::String (width);

    juce::Image image (juce::Image::ARGB, (int) std::ceil (width) + 8, 28, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawSingleLineText (text, 4, 21);
    return {};
}

// The copied font draws the characters, before anything changes: the glyph fallback has loaded it.
juce::String drawFromTheCopy (const juce::String& text)
{
    if (auto failure = draw (text); failure.isNotEmpty())
        return failure;

    const auto face = VrkUI::systemTypefaceWithGlyph (text[0]);
    const auto usage = VrkUI::SystemGlyphFaces::shared().usage();

    if (face == nullptr || face->getName() != "Droid Sans Fallback" || usage.candidates != 1 || usage.loadedFaces != 1)
        return "the glyph fallback does not draw from the copied font alone";

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face->getGlyphPositions (text.substring (0, 1), glyphs, offsets);
    juce::Path outline;

    if (glyphs.isEmpty() || ! face->getOutlineForGlyph (glyphs[0], outline) || outline.isEmpty())
        return "the copied font draws no outline";

    return {};
}

// Runs the case in this (child) process and ends it: exit status 0 when every step passed.
[[noreturn]] void runAndExit (const std::function<juce::String (const juce::File& copy)>& steps)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::String failure;
    // fontconfig sees one font only: the copy.
    const auto copy = useCopiedFont (home.getChildFile ("font-scratch"), cjkFont, false, failure);

    if (failure.isEmpty())
        failure = steps (copy);

    if (failure.isNotEmpty())
        std::fprintf (stderr, "%s\n", failure.toRawUTF8());

    // The child ends here, not back in main, which would remove its HOME.
    home.deleteRecursively();
    std::_Exit (failure.isEmpty() ? 0 : 1);
}

TEST (FontFileChangedInPlace, TextDrawnAfterTheFileChangesStillDraws)
{
    // Each case in a fresh process of this program, so that fontconfig and the glyph fallback start
    // from nothing.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    struct Case
    {
        const char* name;
        std::vector<juce::String> changes; // "emptied", or "overwritten" by the smaller font
    };

    const Case cases[] {
        { "emptied, then overwritten by a smaller font", { "emptied", "overwritten" } },
        { "overwritten by a smaller font", { "overwritten" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        EXPECT_EXIT (runAndExit ([&c] (const juce::File& copy) -> juce::String {
                         if (auto failure = drawFromTheCopy (charactersFrom (0x4E00, 64)); failure.isNotEmpty())
                             return failure;

                         juce::juce_wchar notDrawnYet = 0x5000;

                         for (const auto& change : c.changes)
                         {
                             const auto bytes = change == "emptied" ? juce::MemoryBlock() : bytesOf (smallerFont);

                             if (auto failure = rewriteInPlace (copy, bytes); failure.isNotEmpty())
                                 return failure;

                             // Their glyphs must be read from the changed file.
                             if (auto failure = draw (charactersFrom (notDrawnYet, 64)); failure.isNotEmpty())
                                 return change + ": " + failure;

                             notDrawnYet += 0x1000;
                         }

                         return {};
                     }),
                     testing::ExitedWithCode (0), "");
    }
}
} // namespace
