// The installed faces that draw what the embedded faces lack: fontconfig is asked once however many
// new characters are drawn, each character still gets the face that asking for it alone gives, and
// what is kept stays within its bounds however many characters are drawn.

#include "uikit/controls/MemoryFontTypeface.h"
#include "uikit/controls/SystemGlyphFaces.h"
#include "uikit/controls/Typefaces.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
std::atomic<int> fontconfigSorts { 0 };
} // namespace

// Counts every sort the program asks of fontconfig, whoever asks, and passes it on.
extern "C" FcFontSet* FcFontSort (FcConfig* config, FcPattern* pattern, FcBool trim, FcCharSet** charsets,
                                  FcResult* result)
{
    using Sort = FcFontSet* (*) (FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*);
    static const auto sort = reinterpret_cast<Sort> (dlsym (RTLD_NEXT, "FcFontSort"));
    ++fontconfigSorts;
    return sort (config, pattern, trim, charsets, result);
}

namespace
{
using FaceGetter = juce::Typeface::Ptr (*)();

const FaceGetter sharedFaces[] = { VrkUI::montserratLightTypeface, VrkUI::montserratMediumTypeface,
                                   VrkUI::montserratBoldTypeface, VrkUI::jostBlackTypeface };

juce::String charactersFrom (juce::juce_wchar first, int count)
{
    juce::String text;

    for (int i = 0; i < count; ++i)
        text += juce::String::charToString (first + (juce::juce_wchar) i);

    return text;
}

// Measures and draws the text in a face, a line of at most 64 characters at a time.
void draw (const juce::Typeface::Ptr& face, const juce::String& text)
{
    juce::Image image (juce::Image::ARGB, 1400, 24, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (face).withHeight (16.0f));

    for (int start = 0; start < text.length(); start += 64)
    {
        const auto line = text.substring (start, start + 64);
        EXPECT_GT (g.getCurrentFont().getStringWidthFloat (line), 0.0f);
        g.fillAll (juce::Colours::black);
        g.drawSingleLineText (line, 2, 18);
    }
}

// The face a sort for the character alone gives: the first face in fontconfig's order for a
// sans-serif face with that character that has it and loads, as the fallback once asked for each
// new character. Empty when none has it.
juce::Typeface::Ptr faceAskedForAlone (juce::juce_wchar character)
{
    auto* pattern = FcPatternCreate();
    auto* charset = FcCharSetCreate();
    FcCharSetAddChar (charset, (FcChar32) character);
    FcPatternAddCharSet (pattern, FC_CHARSET, charset);
    FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> ("sans-serif"));
    FcPatternAddBool (pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute (pattern);

    juce::Typeface::Ptr face;
    FcResult result = FcResultNoMatch;

    if (auto* fonts = FcFontSort (nullptr, pattern, FcTrue, nullptr, &result))
    {
        for (int i = 0; i < fonts->nfont && face == nullptr; ++i)
        {
            FcCharSet* fontCharset = nullptr;
            FcChar8* path = nullptr;
            int index = 0;

            if (FcPatternGetCharSet (fonts->fonts[i], FC_CHARSET, 0, &fontCharset) != FcResultMatch
                || ! FcCharSetHasChar (fontCharset, (FcChar32) character)
                || FcPatternGetString (fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch
                || (FcPatternGetInteger (fonts->fonts[i], FC_INDEX, 0, &index) == FcResultMatch && index != 0))
                continue;

            std::ifstream in (reinterpret_cast<const char*> (path), std::ios::binary);
            const std::string data ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
            face = VrkUI::createMemoryFontTypeface (data.data(), data.size());
        }

        FcFontSetDestroy (fonts);
    }

    FcCharSetDestroy (charset);
    FcPatternDestroy (pattern);
    return face;
}

juce::Path outlineOf (juce::Typeface& face, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    juce::Path outline;
    face.getOutlineForGlyph (glyphs[0], outline);
    return outline;
}

TEST (SystemGlyphFaces, FontconfigIsAskedOnceHoweverManyNewCharactersAreDrawn)
{
    const auto text = charactersFrom (0x4E00, 1500) + charactersFrom (0x0621, 40) + charactersFrom (0x2190, 100);
    const auto sortsBefore = fontconfigSorts.load();

    for (const auto& face : sharedFaces)
        draw (face(), text);

    // At most one for each embedded face, not one for each character.
    EXPECT_LE (fontconfigSorts.load() - sortsBefore, (int) std::size (sharedFaces));

    // And nothing more once the faces know the characters.
    const auto sortsAfterFirstDraw = fontconfigSorts.load();
    draw (sharedFaces[0](), charactersFrom (0x4E00 + 1500, 500));
    EXPECT_EQ (fontconfigSorts.load(), sortsAfterFirstDraw);
}

TEST (SystemGlyphFaces, EachCharacterGetsTheFaceThatAskingForItAloneGives)
{
    struct Case
    {
        const char* what;
        juce::juce_wchar character;
        bool someFaceHasIt;
    };

    const Case cases[] = {
        { "check mark", 0x2713, true },
        { "CJK", 0x65E5, true },
        { "CJK", 0x672C, true },
        { "CJK, last of the block", 0x9FA5, true },
        { "Arabic", 0x0628, true },
        { "Arabic presentation form", 0xFEB1, true },
        { "Hebrew", 0x05D0, true },
        { "Cyrillic", 0x0436, true },
        { "Greek", 0x03A9, true },
        { "Hangul", 0xAC00, true },
        { "box drawing", 0x2500, true },
        { "contour integral", 0x222E, true },
        { "combining acute", 0x0301, true },
        { "private use", 0xE000, false },
        { "emoji", 0x1F600, true },
        { "unassigned plane", 0x50000, false },
    };

    VrkUI::SystemGlyphFaces faces;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.what) + " U+" + juce::String::toHexString ((int) c.character));
        const auto expected = faceAskedForAlone (c.character);
        const auto face = faces.faceWithGlyph (c.character);
        ASSERT_EQ (face != nullptr, expected != nullptr);

        if (c.someFaceHasIt)
        {
            ASSERT_NE (face, nullptr);
        }

        if (face == nullptr)
            continue;

        EXPECT_EQ (face->getName(), expected->getName());
        EXPECT_EQ (face->getStyle(), expected->getStyle());
        EXPECT_EQ (outlineOf (*face, c.character).toString(), outlineOf (*expected, c.character).toString());
    }
}

TEST (SystemGlyphFaces, WhatIsKeptStaysWithinItsBoundsAfterManyCharacters)
{
    const VrkUI::SystemGlyphFaces::Limits limits { 2, 64 };
    VrkUI::SystemGlyphFaces faces (limits);

    // A face handed out earlier stays whole while others are loaded and released.
    const auto heldFace = faces.faceWithGlyph (0x65E5);
    ASSERT_NE (heldFace, nullptr);
    const auto heldOutline = outlineOf (*heldFace, 0x65E5).toString();

    const std::pair<juce::juce_wchar, int> ranges[] = { { 0x4E00, 3000 }, { 0x0600, 256 }, { 0x2500, 128 },
                                                        { 0x0400, 256 },  { 0x3040, 96 },  { 0xAC00, 500 } };

    for (const auto& [first, count] : ranges)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto character = first + (juce::juce_wchar) i;

            // Loads the glyph into the face, as drawing does.
            if (const auto face = faces.faceWithGlyph (character))
                outlineOf (*face, character);
        }

        const auto usage = faces.usage();
        EXPECT_EQ (usage.fontconfigSorts, 1);
        EXPECT_GE (usage.loadedFaces, 1);
        EXPECT_LE (usage.loadedFaces, limits.loadedFaces);
        EXPECT_LE (usage.mostGlyphsInOneFace, limits.glyphsPerFace);
        EXPECT_LE (usage.rememberedAnswers, VrkUI::SystemGlyphFaces::rememberedCharacters);
    }

    EXPECT_EQ (outlineOf (*heldFace, 0x65E5).toString(), heldOutline);

    // The faces the interface shares keep within the default bounds too.
    for (const auto& face : sharedFaces)
        draw (face(), charactersFrom (0x4E00, 1200) + charactersFrom (0xAC00, 1200));

    const auto usage = VrkUI::SystemGlyphFaces::shared().usage();
    const auto& sharedLimits = VrkUI::SystemGlyphFaces::shared().getLimits();
    EXPECT_LE (usage.fontconfigSorts, 1);
    EXPECT_LE (usage.loadedFaces, sharedLimits.loadedFaces);
    EXPECT_LE (usage.mostGlyphsInOneFace, sharedLimits.glyphsPerFace);
}
} // namespace
