// Every open editor draws from one decoded copy of each picture, whichever processor made it.

#include "editor/looks/GritBackgroundLayer.h"
#include "editor/window/MuROKAudioProcessorEditor.h"
#include "editor/pictures/RenderedBackground.h"
#include "editor/pictures/SharedPictures.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using namespace murok::test;
using Editor = MuROKAudioProcessorEditor;

// Each entry pairs how an editor holds a picture with the shared accessor for it. Comparing
// getPixelData pointers checks that both hold the same decoded buffer, not merely equal pixels.
struct Picture
{
    const char* name;
    std::function<juce::Image (Editor&)> of;
    std::function<juce::Image()> shared;
};

// The filter knob is reached through the small knob look rather than a member of the editor.
const Picture pictures[] = {
    { "background as shown", [] (Editor& e) { return e.bgShownImage; }, SharedPictures::backgroundAsShown },
    { "grit background", [] (Editor& e) { return e.bgGritImage; }, SharedPictures::gritBackground },
    { "release knob", [] (Editor& e) { return e.knobWhiteImage; }, SharedPictures::releaseKnob },
    { "white thumb", [] (Editor& e) { return e.sliderWhiteImage; }, SharedPictures::whiteThumb },
    { "pink thumb", [] (Editor& e) { return e.sliderPinkImage; }, SharedPictures::pinkThumb },
    { "filter knob", [] (Editor& e) { return e.smallKnobLookAndFeel->getKnobImage(); }, SharedPictures::filterKnob },
};

TEST (SharedPictures, EditorsOfOneOrTwoProcessorsDrawFromOneDecodedCopy)
{
    MuROKAudioProcessor first, second;
    // Grit is turned on before the editors open. An editor holds the grit picture only once grit
    // is shown, so without this its image would be invalid.
    setParameter (first, murok::ids::grit, 1.0f);
    setParameter (second, murok::ids::grit, 1.0f);

    // a and b share the first processor, and c has the second, so one loop covers both sharing
    // cases.
    Editor a (first), b (first), c (second);

    for (const auto& picture : pictures)
    {
        const auto image = picture.of (a);
        ASSERT_TRUE (image.isValid()) << picture.name;
        EXPECT_EQ (image.getPixelData(), picture.of (b).getPixelData()) << picture.name << ", one processor";
        EXPECT_EQ (image.getPixelData(), picture.of (c).getPixelData()) << picture.name << ", two processors";
        EXPECT_EQ (image.getPixelData(), picture.shared().getPixelData()) << picture.name;
    }
}

TEST (SharedPictures, ComeAtTheSizesTheyAreDrawnFrom)
{
    // The background is stored at 1600 x 960, twice the window. The knob and thumbs match the
    // sizes the window draws them at: 96 x 96, 40 x 40 and 72 x 40.
    const struct
    {
        const char* name;
        juce::Image image;
        int width, height;
        bool alpha; // the grit picture is opaque: kept without alpha
    } cases[] = {
        { "background", SharedPictures::background(), 1600, 960, true },
        { "grit background", SharedPictures::gritBackground(), 1600, 960, false },
        { "release knob", SharedPictures::releaseKnob(), 96, 96, true },
        { "white thumb", SharedPictures::whiteThumb(), 40, 40, true },
        { "pink thumb", SharedPictures::pinkThumb(), 72, 40, true },
        { "filter knob", SharedPictures::filterKnob(), 128, 128, true },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.image.getWidth(), c.width) << c.name;
        EXPECT_EQ (c.image.getHeight(), c.height) << c.name;
        EXPECT_EQ (c.image.hasAlphaChannel(), c.alpha) << c.name;
    }
}

// The image is the component's size times scale, rounded, and the Graphics transform makes the
// component paint as it would at that scale. For example, 800 x 480 at 2.0 gives 1600 x 960.
juce::Image paintedAt (juce::Component& component, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

// At 100 % the window shows the smaller picture instead of composing the full one: it must be the
// very same pixels.
TEST (SharedPictures, TheBackgroundAsShownIsTheFullPictureComposedAtTheWindowsSize)
{
    const auto asShown = SharedPictures::backgroundAsShown();
    // This is the 800 x 480 picture the window uses at 100 %, half the size of the full
    // background.
    ASSERT_EQ (asShown.getBounds(), juce::Rectangle<int> (0, 0, 800, 480));

    GritBackgroundLayer fromFullPicture;
    fromFullPicture.setBounds (0, 0, 800, 480);
    fromFullPicture.setBackgroundImage (SharedPictures::background());

    // A layer given only the full background, painted at 1.0, must give exactly the smaller
    // picture's pixels.
    EXPECT_TRUE (samePixels (paintedAt (fromFullPicture, 1.0f), asShown));
}

TEST (SharedPictures, AnEditorDecodesTheFullBackgroundOnlyOnceItIsShownAtAnotherSize)
{
    MuROKAudioProcessor processor;
    Editor editor (processor);

    // At 100 % the editor paints from the smaller picture, so its full background handle stays
    // empty.
    paintedAt (editor, 1.0f);
    EXPECT_FALSE (editor.bgImage.isValid()) << "at 100 %";

    setParameter (processor, murok::ids::grit, 1.0f);
    // The grit opacity fades in over time, so messages are pumped until it is nearly full.
    ASSERT_TRUE (pumpUntil ([&] { return editor.gritLayer->getGritOpacity() > 0.999f; }));
    paintedAt (editor, 1.0f);
    EXPECT_FALSE (editor.bgImage.isValid()) << "at 100 % with grit";

    // At 200 % the editor must take the shared full background, the same buffer, not a copy.
    paintedAt (editor, 2.0f);
    EXPECT_EQ (editor.bgImage.getPixelData(), SharedPictures::background().getPixelData()) << "at 200 %";
}

TEST (SharedPictures, AnEditorTakesTheGritPictureOnlyOnceGritIsShown)
{
    MuROKAudioProcessor processor;
    Editor editor (processor);
    EXPECT_FALSE (editor.bgGritImage.isValid());

    setParameter (processor, murok::ids::grit, 1.0f);
    // The test waits both for full opacity and for the fade to end before checking that the grit
    // picture has been taken.
    ASSERT_TRUE (
        pumpUntil ([&] { return editor.gritLayer->getGritOpacity() > 0.999f && ! editor.gritLayer->isFading(); }));
    EXPECT_EQ (editor.bgGritImage.getPixelData(), SharedPictures::gritBackground().getPixelData());
}

// The grit picture is opaque: at full opacity it hides the background, so at 200 % (its own size)
// the window shows it as it is, and the end of a fade to grit composes nothing.
TEST (SharedPictures, GritOnAt200PercentShowsTheGritPictureAsItIs)
{
    MuROKAudioProcessor processor;
    Editor editor (processor);
    setParameter (processor, murok::ids::grit, 1.0f);
    ASSERT_TRUE (
        pumpUntil ([&] { return editor.gritLayer->getGritOpacity() > 0.999f && ! editor.gritLayer->isFading(); }));

    const auto painted = paintedAt (*editor.gritLayer, 2.0f);
    const auto grit = SharedPictures::gritBackground();
    // At 200 % the rendered image's buffer is the grit picture's own, so nothing was composed for
    // it.
    EXPECT_EQ (editor.gritLayer->getRendered()->image.getPixelData(), grit.getPixelData()) << "composed anew";

    GritBackgroundLayer composed;
    composed.setBounds (0, 0, 800, 480);
    composed.setBackgroundImage (SharedPictures::background());
    // The reference layer composes the same picture from the background and an ARGB copy of the
    // grit, with grit on. Its painting at 200 % must match the editor's pixel for pixel.
    composed.setGritImage (grit.convertedToFormat (juce::Image::ARGB));
    composed.setGrit (true, false);
    EXPECT_TRUE (samePixels (painted, paintedAt (composed, 2.0f)));
}

// Composing the background for 200 % costs most of an open: what was composed for a size stays while
// any instance lives, whatever editors close, and goes with the last instance.
TEST (SharedPictures, TheBackgroundComposedForASizeStaysUntilTheLastProcessorGoes)
{
    auto first = std::make_unique<MuROKAudioProcessor>();
    auto second = std::make_unique<MuROKAudioProcessor>();
    // A weak_ptr watches the composed background without keeping it alive, so the later checks see
    // when its owners let go.
    std::weak_ptr<const RenderedBackground> composed;
    {
        Editor editor (*first);
        paintedAt (editor, 2.0f);
        composed = editor.gritLayer->getRendered();
    }
    ASSERT_NE (composed.lock(), nullptr);
    EXPECT_EQ (composed.lock()->image.getWidth(), 1600);

    {
        Editor reopened (*second);
        paintedAt (reopened, 2.0f);
        // A second processor's editor gets the very same shared_ptr at 200 %, so the composition
        // is shared across instances.
        EXPECT_EQ (reopened.gritLayer->getRendered(), composed.lock()) << "an editor opened again composes nothing";
    }

    first.reset();
    EXPECT_NE (composed.lock(), nullptr) << "while one processor lives";

    second.reset();
    // Only once both processors are gone does the composed background expire.
    EXPECT_EQ (composed.lock(), nullptr) << "with the last processor gone";
}

// One picture per size: what a size showed before (here without grit) goes once no editor shows it.
TEST (SharedPictures, OneComposedBackgroundIsKeptPerSize)
{
    MuROKAudioProcessor processor;
    // Three compositions are captured: 200 % without grit, 150 % without grit, and 200 % with
    // grit.
    std::weak_ptr<const RenderedBackground> without, with, atOneAndAHalf;
    {
        Editor editor (processor);
        paintedAt (editor, 2.0f);
        without = editor.gritLayer->getRendered();
        paintedAt (editor, 1.5f);
        atOneAndAHalf = editor.gritLayer->getRendered();

        setParameter (processor, murok::ids::grit, 1.0f);
        ASSERT_TRUE (
            pumpUntil ([&] { return editor.gritLayer->getGritOpacity() > 0.999f && ! editor.gritLayer->isFading(); }));
        paintedAt (editor, 2.0f);
        with = editor.gritLayer->getRendered();
    }

    // Once the editor closes, the 200 % picture without grit has expired, replaced at its size by
    // the one with grit. The 150 % picture, the only one for its size, remains.
    EXPECT_EQ (without.lock(), nullptr);
    EXPECT_NE (with.lock(), nullptr);
    EXPECT_NE (atOneAndAHalf.lock(), nullptr);
}

// A composed background is copied where its pixels are opaque and blended where they are not (the
// picture shown at 100 % has a column that is not quite opaque): whole or in part, over a window
// without alpha or over a transparent snapshot, it leaves the pixels of drawing the picture itself.
TEST (RenderedBackground, LeavesThePixelsOfDrawingThePictureWholeOrInPart)
{
    constexpr int width = 200, height = 120;
    // A picture is built as an opaque gradient, then given the chosen alpha inside one rectangle.
    // An empty rectangle leaves it fully opaque.
    const auto picture = [] (juce::Rectangle<int> translucent, juce::uint8 alpha) {
        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFEA7993), 0.0f, 0.0f, juce::Colour (0xFF2D2D2D),
                                                     (float) width, (float) height, false));
            g.fillAll();
        }
        for (int y = translucent.getY(); y < translucent.getBottom(); ++y)
            for (int x = translucent.getX(); x < translucent.getRight(); ++x)
                image.setPixelAt (x, y, image.getPixelAt (x, y).withAlpha (alpha));
        return image;
    };
    // The busy base is 2 px half-transparent stripes every 3 px in colours that change along x, so
    // a pixel copied where it should be blended stands out.
    const auto busy = [] (juce::Image::PixelFormat format) {
        juce::Image image (format, width, height, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        for (int x = 0; x < width; x += 3)
        {
            g.setColour (juce::Colour ((juce::uint32) (0x80000000u + (juce::uint32) x * 0x10307u)));
            g.fillRect (x, 0, 2, height);
        }
        return image;
    };

    const std::pair<const char*, juce::Image> backgrounds[] = {
        { "opaque", picture ({}, 0xff) },
        { "its last column nearly opaque", picture ({ width - 1, 0, 1, height }, 0xfd) },
        { "its top rows half opaque", picture ({ 0, 0, width, 7 }, 0x80) },
        { "a translucent patch inside", picture ({ 60, 40, 30, 20 }, 0x40) },
        { "transparent", picture ({ 0, 0, width, height }, 0x00) },
    };
    // The clips are the whole picture, a square reaching the last column, and a band over the top
    // rows that cuts into the translucent patch.
    const juce::Rectangle<int> clips[] = { { 0, 0, width, height }, { 150, 30, 50, 50 }, { 10, 3, 70, 60 } };

    for (const auto& [name, image] : backgrounds)
    {
        // The rendered background is built from the test picture alone.
        const RenderedBackground rendered ({}, image, {}, image);

        for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
        {
            for (const auto& clip : clips)
            {
                SCOPED_TRACE (juce::String (name) + ", clip " + clip.toString()
                              + (format == juce::Image::RGB ? ", RGB" : ", ARGB"));
                const auto below = busy (format);
                // The reference is the picture drawn plainly over a copy of the base. The same
                // clip is then painted through the rendered background over another copy, and the
                // two must match.
                auto drawn = below.createCopy();
                {
                    juce::Graphics g (drawn);
                    g.reduceClipRegion (clip);
                    g.drawImageAt (image, 0, 0);
                }
                auto painted = below.createCopy();
                {
                    juce::Graphics g (painted);
                    g.reduceClipRegion (clip);
                    rendered.paint (g);
                }
                EXPECT_TRUE (matchesImage (painted, drawn, "RenderedBackgroundPainted", { 0, 0 }));
            }
        }
    }
}
} // namespace
