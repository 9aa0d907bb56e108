// An installed font that the glyph fallback draws from may be emptied or overwritten in place while
// the host runs (cp over it, a font manager, a sync tool). Text drawn after that still draws, with
// boxes or the new file's glyphs, and never takes the process down. Each case runs in a fresh child
// process of this program (a crash there fails the case), whose fontconfig sees one font only: a copy
// of an installed CJK font in a temporary folder, which the case then changes in place.

#include "support/CopiedFontFile.h"
#include "support/MappedFontFiles.h"
#include "uikit/controls/SystemGlyphFaces.h"
#include "uikit/controls/Typefaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// How much of the character shows, drawn alone in the interface's font: its pixels with any ink.
int inkOf (juce::juce_wchar character)
{
    const auto font = VrkUI::montserratMediumFontWithFallback (18.0f);
    juce::Image image (juce::Image::ARGB, 40, 28, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawSingleLineText (juce::String::charToString (character), 4, 21);
    }

    int ink = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ink += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return ink;
}

// Where the font's glyph outlines are (its "glyf" table), from its table directory.
juce::Range<size_t> glyphTableIn (const juce::MemoryBlock& font)
{
    const auto* bytes = static_cast<const juce::uint8*> (font.getData());
    const auto read32 = [&] (size_t at) { return juce::ByteOrder::bigEndianInt (bytes + at); };

    if (font.getSize() < 12)
        return {};

    const auto tables = (size_t) juce::ByteOrder::bigEndianShort (bytes + 4);

    for (size_t i = 0; i < tables && 12 + 16 * (i + 1) <= font.getSize(); ++i)
    {
        const auto entry = 12 + 16 * i;

        if (std::memcmp (bytes + entry, "glyf", 4) == 0)
            return juce::Range<size_t>::withStartAndLength (read32 (entry + 8), read32 (entry + 12));
    }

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

TEST (FontFileChangedInPlace, AGlyphThatCanNoLongerBeReadIsABoxAndNoFontFileIsMapped)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    // What the copy holds once changed, made from what it held.
    struct Case
    {
        const char* name;
        std::function<juce::MemoryBlock (const juce::MemoryBlock& original)> changed;
    };

    const Case cases[] {
        { "emptied", [] (const juce::MemoryBlock&) { return juce::MemoryBlock(); } },
        { "cut short inside its outlines",
          [] (const juce::MemoryBlock& original) {
              const auto outlines = glyphTableIn (original);
              return outlines.isEmpty() ? juce::MemoryBlock()
                                        : juce::MemoryBlock (original.getData(), outlines.getStart() + 64);
          } },
        { "overwritten with noise of the same size",
          [] (const juce::MemoryBlock& original) {
              juce::MemoryBlock noise (original.getSize());
              juce::Random (1).fillBitsRandomly (noise.getData(), noise.getSize());
              return noise;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        EXPECT_EXIT (runAndExit ([&c] (const juce::File& copy) -> juce::String {
                         if (auto failure = drawFromTheCopy (charactersFrom (0x4E00, 64)); failure.isNotEmpty())
                             return failure;

                         if (const auto mapped = describeMappedFontFiles(); ! mapped.empty())
                             return "before the change, " + juce::String (mapped);

                         if (auto failure = rewriteInPlace (copy, c.changed (bytesOf (cjkFont))); failure.isNotEmpty())
                             return failure;

                         // Characters the copy claims whose outlines were never read from it.
                         const auto first = (juce::juce_wchar) 0x6000;
                         const auto count = 48;

                         if (auto failure = draw (charactersFrom (first, count)); failure.isNotEmpty())
                             return failure;

                         for (int i = 0; i < count; ++i)
                             if (inkOf (first + (juce::juce_wchar) i) == 0)
                                 return "U+" + juce::String::toHexString ((int) first + i) + " draws nothing";

                         return juce::String (describeMappedFontFiles());
                     }),
                     testing::ExitedWithCode (0), "");
    }
}
} // namespace
