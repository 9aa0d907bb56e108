// Characters the embedded faces lack (a "✓" or "日本" in a preset name) are drawn from an installed
// face instead of the embedded face's empty box, in the name field, the preset display and the
// preset menu; text the embedded faces cover is measured and drawn by them alone.

#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetStore.h"
#include "support/ComponentSnapshots.h"
#include "uikit/controls/GlyphFallbackTypeface.h"
#include "uikit/controls/SystemGlyphFaces.h"
#include "uikit/controls/Typefaces.h"
#include "uikit/dialog/PresetCalloutContent.h"
#include "uikit/dialog/PresetNameContent.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

const juce::String checkMark = juce::CharPointer_UTF8 ("\xe2\x9c\x93"); // ✓
const juce::String japanese = juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac"); // 日本
// Mixes covered Latin letters with both missing kinds, a symbol and CJK characters, so one string
// crosses faces.
const juce::String mixedName = "Mix " + checkMark + " " + japanese;

using FaceGetter = juce::Typeface::Ptr (*)();

struct Face
{
    const char* name;
    FaceGetter get;
};

// Each getter must return a GlyphFallbackTypeface; fallbackFace checks this for every test.
const Face faces[] = {
    { "Montserrat Light", VrkUI::montserratLightTypeface },
    { "Montserrat Medium", VrkUI::montserratMediumTypeface },
    { "Montserrat Bold", VrkUI::montserratBoldTypeface },
    { "Jost Black", VrkUI::jostBlackTypeface },
};

VrkUI::GlyphFallbackTypeface& fallbackFace (const Face& face)
{
    // EXPECT_NE records a failure when the getter returns some other kind of typeface.
    auto* typeface = dynamic_cast<VrkUI::GlyphFallbackTypeface*> (face.get().get());
    EXPECT_NE (typeface, nullptr);
    return *typeface;
}

// Takes only the first glyph, so callers pass one character.
juce::Path outlineOf (juce::Typeface& face, const juce::String& character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (character, glyphs, offsets);
    juce::Path outline;
    face.getOutlineForGlyph (glyphs[0], outline);
    return outline;
}

TEST (GlyphFallback, TextTheEmbeddedFacesCoverIsLaidOutByThemAlone)
{
    // Every character is covered, including accented letters and pairs such as AV and Te whose
    // spacing the embedded face sets.
    const juce::String texts[] = { "CLAMPING LIMITER 0123", "Warm Hug * ", "AVoWa Te -12.5 dB",
                                   juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f"
                                                           "e \xc3\xa9") };

    for (const auto& face : faces)
    {
        SCOPED_TRACE (face.name);
        auto& typeface = fallbackFace (face);
        auto embedded = typeface.getEmbeddedFace();
        ASSERT_NE (embedded, nullptr);
        // The wrapper reports the embedded face's name, style and ascent, so fonts built on it lay
        // out as before.
        EXPECT_EQ (typeface.getName(), embedded->getName());
        EXPECT_EQ (typeface.getStyle(), embedded->getStyle());
        EXPECT_EQ (typeface.getAscent(), embedded->getAscent());

        for (const auto& text : texts)
        {
            // This precondition makes the comparisons below mean the text was laid out by the
            // embedded face alone.
            ASSERT_TRUE (typeface.coversAll (text));
            juce::Array<int> glyphs, embeddedGlyphs;
            juce::Array<float> offsets, embeddedOffsets;
            typeface.getGlyphPositions (text, glyphs, offsets);
            embedded->getGlyphPositions (text, embeddedGlyphs, embeddedOffsets);
            // The glyph numbers, offsets and width must be identical, not just close.
            EXPECT_EQ (glyphs, embeddedGlyphs);
            EXPECT_EQ (offsets, embeddedOffsets);
            EXPECT_EQ (typeface.getStringWidth (text), embedded->getStringWidth (text));
        }
    }
}

TEST (GlyphFallback, CharactersTheEmbeddedFacesLackComeFromAnInstalledFace)
{
    for (const auto& face : faces)
    {
        SCOPED_TRACE (face.name);
        auto& typeface = fallbackFace (face);
        auto embedded = typeface.getEmbeddedFace();

        for (const auto& character : { checkMark, japanese.substring (0, 1), japanese.substring (1) })
        {
            SCOPED_TRACE (character.toStdString());
            EXPECT_FALSE (typeface.covers (character[0]));

            // Not the embedded face's empty box, and as wide as the glyph it has.
            const auto outline = outlineOf (typeface, character);
            EXPECT_FALSE (outline.isEmpty());
            // A box would have the same bounds as the embedded face's glyph, so a differing
            // outline shows it came from another face.
            EXPECT_NE (outline.getBounds(), outlineOf (*embedded, character).getBounds());
            EXPECT_GT (typeface.getStringWidth (character), 0.0f);
        }

        // One glyph per character, in order, across the faces.
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (mixedName, glyphs, offsets);
        ASSERT_EQ (glyphs.size(), mixedName.length());
        // There is one more offset than glyphs: the last is where the text ends.
        ASSERT_EQ (offsets.size(), mixedName.length() + 1);

        for (int i = 0; i < glyphs.size(); ++i)
            EXPECT_LT (offsets[i], offsets[i + 1]);

        // The end offset must equal the measured width, so layout and measuring agree.
        EXPECT_FLOAT_EQ (offsets.getLast(), typeface.getStringWidth (mixedName));
    }
}

TEST (GlyphFallback, CharactersNoFaceHasDrawTheEmbeddedFacesBoxKeptOnce)
{
    // Private use and unassigned characters: no face installed here has them.
    const juce::juce_wchar nowhere[] = { 0xE000, 0xE001, 0xE0FF, 0x50000, 0x10FFFD };

    for (const auto& face : faces)
    {
        SCOPED_TRACE (face.name);
        auto& typeface = fallbackFace (face);
        auto embedded = typeface.getEmbeddedFace();
        // The face's glyph for what it lacks (Jost's is blank).
        const auto box = juce::String::charToString (0xFFFF);
        const auto boxBounds = outlineOf (*embedded, box).getBounds();
        juce::Array<int> boxGlyphs;

        for (auto character : nowhere)
        {
            SCOPED_TRACE (juce::String::toHexString ((int) character));
            // Precondition: no installed face draws this character, so the embedded face's box is
            // all that is left.
            ASSERT_EQ (VrkUI::systemTypefaceWithGlyph (character), nullptr);
            const auto text = juce::String::charToString (character);
            // The outline and the width must both match the embedded face's glyph for U+FFFF.
            EXPECT_EQ (outlineOf (typeface, text).getBounds(), boxBounds);
            EXPECT_EQ (typeface.getStringWidth (text), embedded->getStringWidth (box));

            // One glyph for all of them, so the embedded face keeps one box however many there are.
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            // The character is doubled to check that each copy still gets one glyph.
            typeface.getGlyphPositions (text + text, glyphs, offsets);
            ASSERT_EQ (glyphs.size(), 2);
            boxGlyphs.addArray (glyphs);
        }

        // Across all five characters every glyph number is the same, so the embedded face holds
        // one box for all of them.
        for (auto glyph : boxGlyphs)
            EXPECT_EQ (glyph, boxGlyphs.getFirst());
    }
}

TEST (GlyphFallbackSnapshots, NameFieldWithCharactersTheFaceLacks)
{
    VrkDialog::PresetNameContent name ("Save Preset", "Enter a name for your preset.", mixedName);
    // The look is one of the component's own members, so it is cleared at the end before the
    // component is destroyed.
    name.setLookAndFeel (&name.dialogLook);
    EXPECT_TRUE (matchesReference (paintComponent (name, 1.0f, juce::Colour (0xFF2D2D2D)), "GlyphFallback-NameField",
                                   { 2, 40 }));
    name.setLookAndFeel (nullptr);
}

TEST (GlyphFallbackSnapshots, PresetMenuWithCharactersTheFaceLacks)
{
    using VrkDialog::PresetCalloutItem;
    // The key follows the folder/name form the other rows use.
    const auto key = "User/" + mixedName;
    std::vector<PresetCalloutItem> rows {
        { PresetCalloutItem::folderHeader, "User", "USER", false, false },
        { PresetCalloutItem::preset, "User/Bass Lift", "Bass Lift", false, false },
        { PresetCalloutItem::preset, key, mixedName, true, false },
        { PresetCalloutItem::preset, "User/" + checkMark, checkMark, false, false },
    };

    VrkDialog::PresetCalloutContent::FolderStates folders;
    VrkDialog::PresetCalloutContent content (
        std::move (rows), [] (const juce::String&) {}, [] {}, [] {}, true, &folders, [] {});
    // A fixed width of 392 keeps the snapshot the same size; the height comes from the content.
    content.fixedWidth = 392;
    content.setSize (392, content.getHeight());
    EXPECT_TRUE (matchesReference (paintComponent (content, 1.0f, juce::Colour (0xFF2D2D2D)),
                                   "GlyphFallback-PresetMenu", { 2, 60 }));
}

TEST (GlyphFallbackSnapshots, PresetDisplayWithCharactersTheFaceLacks)
{
    MuROKAudioProcessor processor;
    // Copies a factory preset under the mixed name into the user folder, so the display has a real
    // file to show.
    const auto file = processor.presetStore->userFolder.getChildFile (mixedName + ".vrk");
    ASSERT_TRUE (processor.presetStore->factoryFolder.getChildFile ("Warm Hug.vrk").copyFileTo (file));

    {
        MuROKAudioProcessorEditor editor (processor);
        editor.refreshPresetList();
        // The name is shown only after the list is refreshed and slot 0's path is set.
        processor.setStatePresetPath (0, "User/" + mixedName);
        editor.refreshPresetDisplay();
        // The button pads the name with one space on each side.
        ASSERT_EQ (editor.presetDisplayButton.getButtonText(), " " + mixedName + " ");
        EXPECT_TRUE (matchesReference (paintComponent (editor.presetDisplayButton, 2.0f, juce::Colour (0xFF2D2D2D)),
                                       "GlyphFallback-PresetDisplay", { 2, 60 }));
    }

    // Runs after the editor's block ends, so the user folder does not keep the file.
    file.deleteFile();
}
} // namespace
