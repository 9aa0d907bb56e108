// The background layer: the grit picture cross-faded over the background picture, linearly over
// 250 ms, and the texts recoloured for it.

#include "editor/looks/GritBackgroundLayer.h"
#include "editor/looks/GritTextColours.h"
#include "support/ComponentSnapshots.h"
#include "ui/ProductImages.h"
#include "ui/TestClock.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

// Each test gets a fresh layer whose clock reads 7000 and whose bounds are the full 800 × 480
// window, so a fade started without first moving the clock begins at 7000.
struct GritTest : testing::Test
{
    GritTest()
    {
        testClockNow() = 7000;
        // The layer reads time only through this hook, so the tests drive its fades by setting
        // testClockNow() rather than by waiting.
        layer.millisecondClock = testClock;
        layer.setBounds (0, 0, 800, 480);
    }

    // The ms argument counts from the fixture's 7000, not from the last step. The tick is called
    // directly, so the opacity only changes when a test steps.
    void stepAt (juce::uint32 ms)
    {
        testClockNow() = 7000 + ms;
        layer.timerCallback();
    }

    GritBackgroundLayer layer;
};

TEST_F (GritTest, IsAnOpaqueLayerThatTakesNoMouseInput)
{
    EXPECT_TRUE (layer.isOpaque());
    bool self = true, children = true;
    layer.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    // A new layer shows no grit until setGrit() is called.
    EXPECT_EQ (layer.getGritOpacity(), 0.0f);
}

TEST_F (GritTest, FadesLinearlyOver250Milliseconds)
{
    // The second argument asks for a fade. Passed as false, the change is made at once, as the
    // immediate-change test shows.
    layer.setGrit (true, true);
    EXPECT_TRUE (layer.isFading());

    // Steps of 16 ms from 0 to 240 keep every sample inside the fade. Each opacity must be ms /
    // 250, for example 112 ms giving 0.448, and the fade must still be running.
    for (juce::uint32 ms = 0; ms <= 240; ms += 16)
    {
        stepAt (ms);
        ASSERT_FLOAT_EQ (layer.getGritOpacity(), (float) ms / 250.0f) << ms << " ms";
        ASSERT_TRUE (layer.isFading());
    }

    stepAt (125);
    EXPECT_FLOAT_EQ (layer.getGritOpacity(), 0.5f) << "halfway";

    // 256 ms is past the 250 ms fade, so the opacity is held at exactly 1 and the fade has ended.
    stepAt (256);
    EXPECT_EQ (layer.getGritOpacity(), 1.0f);
    EXPECT_FALSE (layer.isFading());
}

TEST_F (GritTest, FadesBackFromWhereverItIs)
{
    layer.setGrit (true, true);
    stepAt (100);
    ASSERT_FLOAT_EQ (layer.getGritOpacity(), 0.4f);

    // The reversal starts from the last ticked opacity, 0.4, and runs 250 ms down to 0. At 7325,
    // which is 125 ms in, the opacity is 0.4 × (1 − 125/250) = 0.2.
    testClockNow() = 7200;
    layer.setGrit (false, true);
    stepAt (200 + 125);
    EXPECT_FLOAT_EQ (layer.getGritOpacity(), 0.2f);
    stepAt (200 + 250);
    EXPECT_EQ (layer.getGritOpacity(), 0.0f);
    EXPECT_FALSE (layer.isFading());
}

TEST_F (GritTest, AChangeToWhatIsShownStartsNoFadeAndAnImmediateChangeEndsOne)
{
    layer.setGrit (true, false);
    EXPECT_EQ (layer.getGritOpacity(), 1.0f);
    EXPECT_FALSE (layer.isFading());

    // Asking to fade to the state already shown starts nothing.
    layer.setGrit (true, true);
    EXPECT_FALSE (layer.isFading()) << "already fully shown";

    layer.setGrit (false, true);
    stepAt (50);
    ASSERT_TRUE (layer.isFading());

    // An immediate change during a fade cuts it short and lands on the target at once.
    layer.setGrit (false, false);
    EXPECT_FALSE (layer.isFading());
    EXPECT_EQ (layer.getGritOpacity(), 0.0f) << "no grit at once";
}

TEST_F (GritTest, TimesItsFadeAcrossTheCountersWrap)
{
    // 16 ms before the 32-bit counter wraps, 0xFFFFFFF0 + 125 reads as 109. The elapsed time must
    // still come out as 125 ms, giving 0.5.
    testClockNow() = 0xFFFFFFF0u;
    layer.setGrit (true, true);
    testClockNow() = 0xFFFFFFF0u + 125u;
    layer.timerCallback();
    EXPECT_FLOAT_EQ (layer.getGritOpacity(), 0.5f);
}

// A grit picture still being decoded when the fade starts: the fade runs, and is not over until the
// picture has come and is shown.
TEST_F (GritTest, AnAwaitedGritPictureJoinsTheFadeOrFadesInWhenItComesLate)
{
    // Each case gives when the decoded picture arrives, the opacity on that tick, and when the
    // fade has finished. A picture that is still late after 250 ms leaves the opacity at 0, and
    // the fade runs its full 250 ms from its arrival, ending at 650.
    const struct
    {
        const char* name;
        juce::uint32 comesAt; // ms into the fade
        float opacityThen; // the step it comes in
        juce::uint32 endsAt;
    } cases[] = {
        { "halfway through", 125, 0.5f, 250 },
        { "after the fade's time", 400, 0.0f, 400 + 250 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh layer is used for each case because it has to await a picture, and no state may
        // carry from one case to the next.
        GritBackgroundLayer fresh;
        fresh.millisecondClock = testClock;
        fresh.setBounds (0, 0, 800, 480);
        juce::Image decoded;
        // The source returns the empty local image until the test assigns the decoded picture. The
        // layer must treat that as "not yet" and keep asking on later ticks.
        fresh.awaitGritImage ([&decoded] { return decoded; });

        testClockNow() = 7000;
        fresh.setGrit (true, true);
        for (juce::uint32 ms = 16; ms < c.comesAt; ms += 16)
        {
            testClockNow() = 7000 + ms;
            fresh.timerCallback();
            ASSERT_TRUE (fresh.isFading()) << ms << " ms";
            ASSERT_FALSE (fresh.hasGritImage());
        }

        // The picture becomes available only now, so the very next tick is the one that must take
        // it up.
        decoded = gritImage();
        testClockNow() = 7000 + c.comesAt;
        fresh.timerCallback();
        EXPECT_TRUE (fresh.hasGritImage());
        EXPECT_FLOAT_EQ (fresh.getGritOpacity(), c.opacityThen);
        EXPECT_TRUE (fresh.isFading());

        testClockNow() = 7000 + c.endsAt;
        fresh.timerCallback();
        EXPECT_EQ (fresh.getGritOpacity(), 1.0f);
        EXPECT_FALSE (fresh.isFading());
    }
}

TEST_F (GritTest, WithoutPicturesItIsNearBlack)
{
    const auto image = paintComponent (layer, 800, 480, 0.25f);
    // With neither picture set, the painted background is the flat near-black 0xFF1C1C1C, at
    // quarter size.
    EXPECT_EQ (pixelAt (image, 100, 60), juce::Colour (0xFF1C1C1C));
}

TEST_F (GritTest, Snapshots)
{
    layer.setBackgroundImage (backgroundImage());
    layer.setGritImage (gritImage());

    // The whole window's background, at half size to keep the references small.
    layer.setGrit (false, false);
    const auto off = paintComponent (layer, 800, 480, 0.5f);
    EXPECT_TRUE (matchesReference (off, "GritOff"));

    layer.setGrit (true, true);
    stepAt (125);
    const auto halfway = paintComponent (layer, 800, 480, 0.5f);
    EXPECT_TRUE (matchesReference (halfway, "GritHalfway"));

    stepAt (250);
    const auto on = paintComponent (layer, 800, 480, 0.5f);
    EXPECT_TRUE (matchesReference (on, "GritOn"));

    // Halfway is the even mix of the two pictures.
    for (const auto& p : { juce::Point<int> (200, 150), juce::Point<int> (40, 20), juce::Point<int> (350, 200) })
    {
        // Red and green at three spots must be within 2 of the mean of the off and on images,
        // which is what a linear cross-fade gives at 0.5.
        const auto a = pixelAt (off, p.x, p.y), b = pixelAt (on, p.x, p.y), mid = pixelAt (halfway, p.x, p.y);
        EXPECT_NEAR (mid.getRed(), (a.getRed() + b.getRed()) / 2, 2) << p.toString();
        EXPECT_NEAR (mid.getGreen(), (a.getGreen() + b.getGreen()) / 2, 2) << p.toString();
    }
}

//==============================================================================
TEST (GritTextColours, TextsOnThePictureTurnWhiteOverGritAndTheClampValueKeepsItsPink)
{
    juce::Label in, out, clamp;
    juce::Slider inGain, outGain, clampSlider;
    // The clamp label is given its pink before the colours are applied, to show that applying them
    // leaves it alone.
    clamp.setColour (juce::Label::textColourId, juce::Colour (0xFFEA7993));

    const GritTextTargets targets { in, out, clamp, inGain, outGain, clampSlider };

    // Switching on, off and back on checks both directions and that a repeat switch applies the
    // colours again.
    for (const bool on : { true, false, true })
    {
        applyGritTextColours (on, targets);
        // Texts turn white over grit and 0xFF2D2D2D otherwise.
        const juce::Colour expected (on ? 0xFFFFFFFF : 0xFF2D2D2D);

        EXPECT_EQ (in.findColour (juce::Label::textColourId), expected);
        EXPECT_EQ (out.findColour (juce::Label::textColourId), expected);
        EXPECT_EQ (inGain.findColour (juce::Slider::textBoxTextColourId), expected);
        EXPECT_EQ (outGain.findColour (juce::Slider::textBoxTextColourId), expected);
        // The clamp slider's value text is set to the pink in both states, although this test
        // never colours it.
        EXPECT_EQ (clampSlider.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xFFEA7993));
        EXPECT_EQ (clamp.findColour (juce::Label::textColourId), juce::Colour (0xFFEA7993)) << "untouched";
    }
}
} // namespace
