// The level-slider thumbs and the knobs: placed by the slider's value, fitted and turned, with the
// fallbacks when a picture is missing.

#include "editor/pictures/KnobPictureCache.h"
#include "editor/looks/MuRokKnobLAF.h"
#include "editor/looks/MuRokSmallWhiteKnobLAF.h"
#include "editor/looks/MuRokThumbLAF.h"
#include "uikit/controls/ElevatedPanelLayers.h"
#include "support/ComponentSnapshots.h"
#include "ui/ProductImages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace murok::test;

const juce::Colour paper (0xFFF2F0EC);

bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}

//==============================================================================
struct ThumbCase
{
    const char* name;
    double value; // on a 0..1 range
    int thumbWidth;
    int expectedTop; // in a 72 x 336 (pink) or 40 x 336 (white) slider at y = 0
};

TEST (ThumbLook, PlacesTheThumbByTheValueAloneWithHalfAThumbAtEachEnd)
{
    const auto pink = pinkThumbImage();
    const auto white = whiteThumbImage();

    // Thumb height 40: its centre runs from 336 - 20 at the minimum to 20 at the maximum.
    const ThumbCase
        cases[] = {
            { "pink, minimum", 0.0, 72, 296 },        { "pink, middle", 0.5, 72, 148 },
            { "pink, maximum", 1.0, 72, 0 },          { "white, minimum", 0.0, 40, 296 },
            { "white, a third", 1.0 / 3.0, 40, 197 }, // centre 316 - 98.67 = 217.33, top 197.33
            { "white, maximum", 1.0, 40, 0 },
        };

    for (const auto& c : cases)
    {
        const auto& image = c.thumbWidth == 72 ? pink : white;
        MuRokThumbLAF look (image, { 0, 0, c.thumbWidth, 40 });

        juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        slider.setRange (0.0, 1.0);
        slider.setValue (c.value, juce::dontSendNotification);
        slider.setLookAndFeel (&look);
        slider.setBounds (0, 0, c.thumbWidth, 336);

        // JUCE maps values to the rows the thumb's centre travels, so the mouse meets the thumb.
        EXPECT_NEAR (slider.getPositionOfValue (c.value), (float) c.expectedTop + 20.0f, 1.0f) << c.name;

        const int width = c.thumbWidth;
        const auto expected =
            paintImage (width + 6, 336, 1.0f, [&] (juce::Graphics& g) { g.drawImageAt (image, 3, c.expectedTop); });

        const auto painted =
            paintImage (width + 6, 336, 1.0f, [&] (juce::Graphics& g) { slider.paintEntireComponent (g, false); });
        EXPECT_TRUE (samePixels (painted, expected)) << c.name << ", painted by the slider";

        // Position arguments that disagree with the value must not count.
        const auto drawn = paintImage (width + 6, 336, 1.0f, [&] (juce::Graphics& g) {
            look.drawLinearSlider (g, 0, 20, width, 296, 3.0f, 0.0f, 336.0f, juce::Slider::LinearVertical, slider);
        });
        EXPECT_TRUE (samePixels (drawn, expected)) << c.name;

        slider.setLookAndFeel (nullptr);
    }
}

TEST (ThumbLook, DrawsNothingWithoutAPicture)
{
    MuRokThumbLAF look ({}, { 0, 0, 40, 40 });
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);

    const auto drawn = paintImage (40, 336, 1.0f, [&] (juce::Graphics& g) {
        look.drawLinearSlider (g, 0, 0, 40, 336, 0.0f, 0.0f, 0.0f, juce::Slider::LinearVertical, slider);
    });
    EXPECT_TRUE (isBlank (drawn));
}

// The three level sliders as the window lays them out, at minimum, middle and maximum.
TEST (ThumbLook, Snapshot)
{
    MuRokThumbLAF pinkLook (pinkThumbImage(), { 0, 0, 72, 40 });
    MuRokThumbLAF whiteLook (whiteThumbImage(), { 0, 0, 40, 40 });

    struct Placed
    {
        juce::LookAndFeel* look;
        int x;
        int width;
        double value;
    };
    const Placed sliders[] = { { &pinkLook, 0, 72, 0.0 }, { &whiteLook, 96, 40, 0.5 }, { &pinkLook, 160, 72, 1.0 } };

    const auto image = paintImage (232, 336, 1.0f, [&] (juce::Graphics& g) {
        g.fillAll (paper);
        for (const auto& s : sliders)
        {
            juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
            slider.setRange (-30.0, 30.0);
            slider.setValue (-30.0 + 60.0 * s.value, juce::dontSendNotification);
            slider.setLookAndFeel (s.look);
            slider.setBounds (s.x, 0, s.width, 336);

            juce::Graphics::ScopedSaveState saved (g);
            g.setOrigin (s.x, 0);
            slider.paintEntireComponent (g, false);
            slider.setLookAndFeel (nullptr);
        }
    });

    EXPECT_TRUE (matchesReference (image, "Thumbs"));
}

//==============================================================================
juce::Image paintKnob (juce::LookAndFeel& look, int size, double value)
{
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setRange (0.0, 1.0);
    knob.setValue (value, juce::dontSendNotification);
    knob.setLookAndFeel (&look);
    auto image = paintComponent (knob, size, size, 2.0f);
    knob.setLookAndFeel (nullptr);
    return image;
}

TEST (KnobLook, FitsAndCentresThePictureAndTurnsItAboutItsCentre)
{
    const juce::Image knob (juce::Image::ARGB, 128, 128, true);

    // The filter knobs: a 128-pixel picture in 64 x 64 bounds at (10, 20), drawn at half size.
    const auto upright = MuRokKnobLAF::knobTransform (knob, 10, 20, 64, 64, 0.5f, -1.0f, 1.0f);
    float x = 0.0f, y = 0.0f;
    upright.transformPoint (x, y);
    EXPECT_NEAR (x, 10.0f, 1e-4f);
    EXPECT_NEAR (y, 20.0f, 1e-4f);

    float cx = 64.0f, cy = 64.0f;
    upright.transformPoint (cx, cy);
    EXPECT_NEAR (cx, 42.0f, 1e-4f);
    EXPECT_NEAR (cy, 52.0f, 1e-4f);

    // At the end of the travel the picture's top centre is turned clockwise about the centre.
    const auto turned =
        MuRokKnobLAF::knobTransform (knob, 10, 20, 64, 64, 1.0f, -1.0f, juce::MathConstants<float>::halfPi);
    float tx = 64.0f, ty = 0.0f;
    turned.transformPoint (tx, ty);
    EXPECT_NEAR (tx, 42.0f + 32.0f, 1e-3f) << "pointing right";
    EXPECT_NEAR (ty, 52.0f, 1e-3f);

    // A wide slider: the smaller scale wins and the picture is centred.
    const auto wide = MuRokKnobLAF::knobTransform (knob, 0, 0, 200, 64, 0.0f, 0.0f, 0.0f);
    float wx = 0.0f, wy = 0.0f;
    wide.transformPoint (wx, wy);
    EXPECT_NEAR (wx, 68.0f, 1e-4f);
    EXPECT_NEAR (wy, 0.0f, 1e-4f);
}

TEST (KnobLook, WithoutAPictureTheReleaseKnobIsBlankAndTheFilterKnobsAreJucesOwn)
{
    MuRokKnobLAF release ({});
    EXPECT_TRUE (isBlank (paintKnob (release, 96, 0.3)));

    MuRokSmallWhiteKnobLAF filter (juce::Image {});
    juce::LookAndFeel_V4 stock;
    const auto drawn = paintKnob (filter, 64, 0.3);
    EXPECT_FALSE (isBlank (drawn));
    EXPECT_TRUE (samePixels (drawn, paintKnob (stock, 64, 0.3)));
}

// The filter knobs lie over the meters while the side panel is open: their turned picture is kept
// and copied, whole or the part a meter's repaint asks for, with the pixels of drawing it whole.
TEST (KnobLook, TheFilterKnobCopiesItsTurnedPictureWithThePixelsOfDrawingItWhole)
{
    MuRokSmallWhiteKnobLAF filter;
    juce::Slider knob;
    knob.setBounds (0, 0, 70, 64);
    const auto& picture = filter.getKnobImage();
    const float start = -2.4f, end = 2.4f;

    for (const float value : { 0.3f, 0.8f })
    {
        const auto transform = MuRokKnobLAF::knobTransform (picture, 3, 0, 64, 64, value, start, end);
        auto drawDirectly = [&] (juce::Graphics& g) {
            g.reduceClipRegion (knob.getLocalBounds()); // as the knob's component clips it
            g.drawImageTransformed (picture, transform);
        };
        auto drawWithLook = [&] (juce::Graphics& g) {
            filter.drawRotarySlider (g, 3, 0, 64, 64, value, start, end, knob);
        };

        for (const float scale : { 1.0f, 2.0f, 1.5f, 0.75f })
        {
            SCOPED_TRACE (juce::String (value) + " at " + juce::String (scale));
            const auto whole = paintImage (70, 64, scale, drawDirectly, paper);
            EXPECT_TRUE (
                matchesImage (paintImage (70, 64, scale, drawWithLook, paper), whole, "FilterKnobCopied", { 0, 0 }));

            const juce::Rectangle<int> part { 10, 23, 30, 9 };
            const auto partly = paintImage (
                70, 64, scale,
                [&] (juce::Graphics& g) {
                    g.reduceClipRegion (part);
                    drawWithLook (g);
                },
                paper);
            auto expected = paintImage (
                70, 64, scale, [] (juce::Graphics&) {}, paper);
            const auto inside = (part.toFloat() * scale).getSmallestIntegerContainer();
            juce::Graphics (expected).drawImage (whole.getClippedImage (inside), inside.toFloat());
            EXPECT_TRUE (
                matchesImage (partly, expected, "FilterKnobCopiedInPart", { scale != std::round (scale) ? 2 : 0, 0 }));
        }
    }
}

// A picture a knob was drawn from, let go by its owner, leaves no turned picture behind for another
// one made after it (whose pixels may well come to lie where the first one's did).
TEST (KnobLook, AKnobPictureLetGoAndAnotherMadeAfterItIsDrawnAnew)
{
    const juce::Rectangle<int> bounds { 0, 0, 64, 64 };
    const auto knobPicture = [] (juce::Colour colour) {
        juce::Image image (juce::Image::ARGB, 128, 128, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillEllipse (8.0f, 8.0f, 112.0f, 112.0f);
        g.setColour (juce::Colours::black);
        g.fillRect (60, 8, 8, 40);
        return image;
    };

    KnobPictureCache cache;
    const auto drawn = [&] (const juce::Image& knob, bool throughCache) {
        const auto transform = MuRokKnobLAF::knobTransform (knob, 0, 0, 64, 64, 0.3f, -2.4f, 2.4f);
        return paintImage (
            64, 64, 2.0f,
            [&] (juce::Graphics& g) {
                g.reduceClipRegion (bounds);
                if (! throughCache)
                    g.drawImageTransformed (knob, transform);
                else
                    EXPECT_TRUE (cache.draw (g, knob, transform, bounds));
            },
            paper);
    };

    const std::pair<juce::Colour, juce::Colour> changes[] = {
        { juce::Colours::red, juce::Colours::blue },
        { juce::Colours::white, juce::Colours::green },
        { juce::Colours::yellow, juce::Colours::purple },
    };

    for (const auto& [before, after] : changes)
    {
        auto first = knobPicture (before);
        drawn (first, true);
        first = {};

        const auto second = knobPicture (after);
        EXPECT_TRUE (samePixels (drawn (second, true), drawn (second, false)));
    }
}

// Whether the knob's turned picture is copied follows the same rule as the panels' pictures: at the
// scales and bounds where a panel gets pictures, and nowhere else.
TEST (KnobLook, TheFilterKnobIsCopiedWhereThePanelsPicturesAreMade)
{
    MuRokSmallWhiteKnobLAF filter;
    const auto& picture = filter.getKnobImage();

    for (const float scale : { 0.75f, 1.0f, 1.1f, 1.25f, 1.5f, 2.0f, 3.0f })
    {
        for (const juce::Rectangle<int> bounds : { juce::Rectangle<int> (0, 0, 64, 64), { 0, 0, 70, 64 } })
        {
            SCOPED_TRACE (bounds.toString() + " at " + juce::String (scale));
            const auto transform =
                MuRokKnobLAF::knobTransform (picture, 0, 0, bounds.getWidth(), bounds.getHeight(), 0.3f, -2.4f, 2.4f);
            KnobPictureCache cache;
            bool copied = false;
            paintImage (bounds.getWidth(), bounds.getHeight(), scale,
                        [&] (juce::Graphics& g) { copied = cache.draw (g, picture, transform, bounds); });

            VrkUI::ElevatedPanelLayers panel;
            EXPECT_EQ (copied, panel.prepare (scale, bounds, VrkUI::defaultPanelStyle()));
        }
    }
}

TEST (KnobLook, Snapshots)
{
    MuRokKnobLAF release (releaseKnobImage());
    MuRokSmallWhiteKnobLAF filter;

    for (auto [look, size, name] : { std::tuple<juce::LookAndFeel*, int, const char*> { &release, 96, "ReleaseKnob" },
                                     { &filter, 64, "FilterKnob" } })
    {
        std::vector<juce::Image> turns;
        for (double value : { 0.0, 0.5, 1.0 })
            turns.push_back (paintKnob (*look, size, value));

        const auto row = paintImage (3 * size, size, 2.0f, [&] (juce::Graphics& g) {
            g.fillAll (paper);
            for (size_t i = 0; i < turns.size(); ++i)
                g.drawImage (turns[i],
                             juce::Rectangle<float> ((float) ((int) i * size), 0.0f, (float) size, (float) size));
        });

        EXPECT_TRUE (matchesReference (row, name)) << "minimum, middle, maximum";
    }
}
} // namespace
