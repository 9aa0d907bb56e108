// An installed font that the glyph fallback draws from may be emptied or overwritten in place while
// the host runs (cp over it, a font manager, a sync tool). Text drawn after that still draws, with
// boxes or the new file's glyphs, and never takes the process down; a font caught empty draws again
// once the editor is opened again. Each case runs in a fresh child process of this program (a crash
// there fails the case), whose fontconfig sees a copy of an installed CJK font in a temporary folder,
// which the case then changes in place.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ChildProcessCase.h"
#include "support/ComponentSnapshots.h"
#include "support/CopiedFontFile.h"
#include "support/MappedFontFiles.h"
#include "uikit/controls/SystemGlyphFaces.h"
#include "uikit/controls/Typefaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
// does. Invalid when the text measures no width.
juce::Image imageOf (const juce::String& text)
{
    const auto font = VrkUI::montserratMediumFontWithFallback (18.0f);
    const auto width = font.getStringWidthFloat (text);

    if (! std::isfinite (width) || width <= 0.0f)
        return {};

    juce::Image image (juce::Image::ARGB, (int) std::ceil (width) + 8, 28, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawSingleLineText (text, 4, 21);
    return image;
}

// Empty, or what went wrong.
juce::String draw (const juce::String& text)
{
    return imageOf (text).isValid() ? juce::String() : "a text of no width";
}

juce::String hex (juce::juce_wchar character) { return "U+" + juce::String::toHexString ((int) character); }

// The character is drawn as the box of a character that no font has. Empty, or what went wrong.
juce::String drawnAsTheBox (juce::juce_wchar character)
{
    const auto drawn = imageOf (juce::String::charToString (character));

    if (VrkUI::systemTypefaceWithGlyph (character) != nullptr)
        return "an installed face draws " + hex (character);

    if (! samePixels (drawn, imageOf (juce::String::charToString (0xFFFF))))
        return hex (character) + " is not drawn as the box";

    return {};
}

// Where each entry of a font's table directory starts: 16 bytes, the table's tag first, then its
// checksum, offset and length.
std::vector<size_t> tableEntriesOf (const juce::MemoryBlock& font)
{
    std::vector<size_t> entries;
    const auto* bytes = static_cast<const juce::uint8*> (font.getData());
    const auto tables = font.getSize() >= 12 ? (size_t) juce::ByteOrder::bigEndianShort (bytes + 4) : 0;

    for (size_t i = 0; i < tables && 12 + 16 * (i + 1) <= font.getSize(); ++i)
        entries.push_back (12 + 16 * i);

    return entries;
}

// Renames the font's cmap and post tables in its table directory, in place: FreeType still opens
// it but finds no character map, nor glyph names to make one from. Empty, or what went wrong.
juce::String removeCharacterMap (const juce::File& font)
{
    auto bytes = bytesOf (font);
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    int renamed = 0;

    for (const auto entry : tableEntriesOf (bytes))
    {
        if (std::memcmp (data + entry, "cmap", 4) == 0 || std::memcmp (data + entry, "post", 4) == 0)
        {
            data[entry] = 'x';
            ++renamed;
        }
    }

    if (renamed != 2)
        return "no cmap and post tables in " + font.getFullPathName();

    return rewriteInPlace (font, bytes);
}

// How much of the character shows, drawn alone in the interface's font: its pixels with any ink.
int inkOf (juce::juce_wchar character)
{
    const auto image = imageOf (juce::String::charToString (character));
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

    for (const auto entry : tableEntriesOf (font))
        if (std::memcmp (bytes + entry, "glyf", 4) == 0)
            return juce::Range<size_t>::withStartAndLength (juce::ByteOrder::bigEndianInt (bytes + entry + 8),
                                                            juce::ByteOrder::bigEndianInt (bytes + entry + 12));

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
// fontconfig sees the copy alone, or the copy in the original's place among the system's fonts.
[[noreturn]] void runAndExit (const std::function<juce::String (const juce::File& copy)>& steps,
                              bool amongSystemFonts = false)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::String failure;
    const auto copy = useCopiedFont (home.getChildFile ("font-scratch"), cjkFont, amongSystemFonts, failure);

    endChildCase (failure.isEmpty() ? steps (copy) : failure);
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

TEST (FontFileChangedInPlace, AFontLeftWithoutACharacterMapDrawsBoxes)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    struct Case
    {
        const char* name;
        bool amongSystemFonts;
        std::function<juce::String (const juce::File& copy)> steps;
    };

    const Case cases[] {
        { "opened first after the damage", false,
          [] (const juce::File& copy) -> juce::String {
              if (auto failure = removeCharacterMap (copy); failure.isNotEmpty())
                  return failure;

              return drawnAsTheBox (0x4E00);
          } },
        { "opened afresh after it drew its limit of glyphs", false,
          [] (const juce::File& copy) -> juce::String {
              const auto limit = VrkUI::SystemGlyphFaces::shared().getLimits().glyphsPerFace;

              if (auto failure = drawFromTheCopy (charactersFrom (0x4E00, limit)); failure.isNotEmpty())
                  return failure;

              if (VrkUI::SystemGlyphFaces::shared().usage().mostGlyphsInOneFace != limit)
                  return "the face has not drawn its limit of glyphs";

              if (auto failure = removeCharacterMap (copy); failure.isNotEmpty())
                  return failure;

              return drawnAsTheBox (0x4E00 + (juce::juce_wchar) limit);
          } },
        { "opened again after it was dropped for another face", true,
          [] (const juce::File& copy) -> juce::String {
              VrkUI::SystemGlyphFaces faces ({ 1, 1024 });

              if (auto face = faces.faceWithGlyph (0x4E00); face == nullptr || face->getName() != "Droid Sans Fallback")
                  return "the copy does not draw U+4E00";

              // Cyrillic, from another face, which takes the copy's place.
              if (auto face = faces.faceWithGlyph (0x0436); face == nullptr || face->getName() == "Droid Sans Fallback")
                  return "another face does not draw U+0436";

              if (auto failure = removeCharacterMap (copy); failure.isNotEmpty())
                  return failure;

              if (auto face = faces.faceWithGlyph (0x4E01); face != nullptr && face->getName() == "Droid Sans Fallback")
                  return "a face without a character map draws U+4E01";

              return drawnAsTheBox (0x4E01);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EXIT (runAndExit (c.steps, c.amongSystemFonts), testing::ExitedWithCode (0), "");
    }
}

// cp empties a font before it writes it again: a character drawn then is a box, and the font is not
// tried again while that editor is open (one failed open), but it is when the editor opens again.
juce::String emptiedThenWholeBeforeTheEditorOpensAgain (const juce::File& copy)
{
    const auto whole = bytesOf (copy);
    constexpr juce::juce_wchar character = 0x65E5;
    const auto& faces = VrkUI::SystemGlyphFaces::shared();

    if (auto failure = rewriteInPlace (copy, {}); failure.isNotEmpty())
        return failure;

    MuROKAudioProcessor processor;
    auto editor = std::make_unique<MuROKAudioProcessorEditor> (processor);

    if (auto failure = drawnAsTheBox (character); failure.isNotEmpty())
        return "while the font is empty: " + failure;

    if (auto failure = draw (charactersFrom (0x4E00, 64)); failure.isNotEmpty())
        return failure;

    editor.reset();

    if (auto failure = rewriteInPlace (copy, whole); failure.isNotEmpty())
        return failure;

    if (auto failure = drawnAsTheBox (character); failure.isNotEmpty())
        return "before the editor opens again: " + failure;

    if (faces.usage().failedLoads != 1)
        return juce::String (faces.usage().failedLoads) + " failed opens, not one";

    editor = std::make_unique<MuROKAudioProcessorEditor> (processor);
    const auto drawn = imageOf (juce::String::charToString (character));
    const auto face = VrkUI::systemTypefaceWithGlyph (character);
    editor.reset();

    if (samePixels (drawn, imageOf (juce::String::charToString (0xFFFF))))
        return hex (character) + " is still drawn as the box after the editor opened again";

    if (face == nullptr || face->getName() != "Droid Sans Fallback" || faces.usage().loadedFaces != 1)
        return "the font whole again is not loaded after the editor opened again";

    return {};
}

TEST (FontFileChangedInPlace, AFontCaughtEmptyDrawsOnceTheEditorOpensAgain)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (runAndExit (emptiedThenWholeBeforeTheEditorOpensAgain), testing::ExitedWithCode (0), "");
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
