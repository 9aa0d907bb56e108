// The flash and fade layer: its alpha step by step through pulses and fades, when it hides, and
// how it paints (flat fill with its corners, or an elevated panel).

#include "support/ComponentSnapshots.h"
#include "uikit/controls/EphemeralOverlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using murok::test::paintComponent;
using murok::test::pixelAt;

// Component alpha is kept in 1/255 steps.
constexpr float alphaStep = 1.0f / 255.0f + 1.0e-4f;

// Steps the overlay until its fade ends (at most maxSteps), collecting the alpha after each step.
std::vector<float> run (EphemeralOverlay& overlay, int maxSteps = 200)
{
    std::vector<float> alphas;
    // The maxSteps cap ends a fade that never stops, so the test fails on a count instead of
    // hanging; the step that finishes the fade is still collected.
    while (overlay.isAnimating() && (int) alphas.size() < maxSteps)
    {
        // The callback is called directly, so each call is exactly one step whatever the real
        // timer does.
        overlay.timerCallback();
        alphas.push_back (overlay.getAlpha());
    }
    return alphas;
}

// Each alpha may be off by one 1/255 step, because component alpha is stored in those steps.
void expectAlphas (const std::vector<float>& actual, const std::vector<float>& expected)
{
    // The sizes are asserted first, so the loop below never reads past the end of actual.
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], alphaStep) << "step " << i + 1;
}

TEST (EphemeralOverlay, StartsHiddenTransparentAndDeafToTheMouse)
{
    EphemeralOverlay overlay;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    EXPECT_FALSE (overlay.isAnimating());

    // Both flags start true, so a call that left them untouched would fail.
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST (EphemeralOverlay, PulseRisesLinearlyThenFallsAndHides)
{
    EphemeralOverlay overlay;
    // Pulse arguments as the test bears them out: 60 ms up, 260 ms down, peak 0.4, one flash. At
    // 1/60 s a step, 60 ms is 3.6 steps, so the rise is 0.4 / 3.6 = 0.1111 a step, and step 4 is
    // capped at 0.4. The fall is 260 ms, or 15.6 steps, at 0.0256 a step: 0.4 - 0.0256 = 0.3744,
    // reaching 0 on its sixteenth step.
    overlay.pulse (60, 260, 0.4f, 1);
    EXPECT_TRUE (overlay.isVisible());
    // Visible at once but still at 0, so the first step is the first rise.
    EXPECT_EQ (overlay.getAlpha(), 0.0f);

    // 1/60 s a step: up in 60 ms (four steps), down in 260 ms (sixteen).
    expectAlphas (run (overlay),
                  { 0.1111f, 0.2222f, 0.3333f, 0.4f,    0.3744f, 0.3487f, 0.3231f, 0.2974f, 0.2718f, 0.2462f,
                    0.2205f, 0.1949f, 0.1692f, 0.1436f, 0.1179f, 0.0923f, 0.0667f, 0.0410f, 0.0154f, 0.0f });
    EXPECT_FALSE (overlay.isVisible());
}

TEST (EphemeralOverlay, PulseCountGivesThatManyFlashesEachFromZero)
{
    struct Case
    {
        int count, flashes;
    };
    // A count of 0 is expected to give one flash, the same as 1.
    for (const auto c : { Case { 0, 1 }, Case { 1, 1 }, Case { 2, 2 }, Case { 3, 3 } })
    {
        SCOPED_TRACE (c.count);
        EphemeralOverlay overlay;
        overlay.pulse (60, 260, 0.6f, c.count);

        const auto alphas = run (overlay);
        // With these times each flash takes 20 steps, as in the test above.
        ASSERT_EQ ((int) alphas.size(), 20 * c.flashes);

        int peaks = 0;
        for (size_t i = 0; i < alphas.size(); ++i)
        {
            // Only the top step of each rise counts as a peak: the rise is 0.6 / 3.6 = 0.1667 a
            // step, so step 3 is 0.5 and only step 4 reaches 0.6.
            if (alphas[i] > 0.6f - alphaStep)
                ++peaks;
            // Index 19, 39 and so on are the last steps of each flash.
            if (i % 20 == 19)
            {
                EXPECT_EQ (alphas[i], 0.0f) << "each flash ends at 0";
            }
        }
        EXPECT_EQ (peaks, c.flashes);
        EXPECT_FALSE (overlay.isVisible());
    }
}

TEST (EphemeralOverlay, AZeroFadeTimeActsAsOneMillisecond)
{
    EphemeralOverlay overlay;
    // Zero times become 1 ms, less than one step, so the overlay rises to the peak in one step and
    // falls back in the next.
    overlay.pulse (0, 0, 0.5f, 1);
    expectAlphas (run (overlay), { 0.5f, 0.0f });
    EXPECT_FALSE (overlay.isVisible());
}

TEST (EphemeralOverlay, FadeInHoldsAtItsTargetAndIgnoresARepeatedRequest)
{
    EphemeralOverlay overlay;
    overlay.fadeIn (0.8f);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getMode(), EphemeralOverlay::Mode::show);

    for (int i = 0; i < 5; ++i)
        overlay.timerCallback();
    const float midway = overlay.getAlpha();
    // The fade-in takes 250 ms, or 15 steps, so after 5 steps it is 5/15 of the target.
    EXPECT_NEAR (midway, 0.8f * 5.0f / 15.0f, alphaStep);

    // The same request again neither restarts nor jumps: the fade goes on from where it was.
    overlay.fadeIn (0.8f);
    overlay.timerCallback();
    EXPECT_NEAR (overlay.getAlpha(), 0.8f * 6.0f / 15.0f, alphaStep);

    const auto rest = run (overlay);
    ASSERT_FALSE (rest.empty());
    EXPECT_NEAR (rest.back(), 0.8f, alphaStep);
    // With 6 of the 15 steps done, at most 9 remain, kept under a bound of 10.
    EXPECT_LE (rest.size(), 10u) << "250 ms in all";
    // Unlike a pulse, a fade-in stays visible at its target.
    EXPECT_TRUE (overlay.isVisible()) << "it holds";
}

TEST (EphemeralOverlay, FadeInKeepsItsTargetWithinOne)
{
    EphemeralOverlay overlay;
    overlay.fadeIn (1.5f);
    const auto alphas = run (overlay);
    ASSERT_FALSE (alphas.empty());
    // A target of 1.5 is held to 1, so the first step is 1/15.
    EXPECT_FLOAT_EQ (alphas.back(), 1.0f);
    EXPECT_NEAR (alphas.front(), 1.0f / 15.0f, alphaStep);
}

TEST (EphemeralOverlay, FadeOutFallsFromWhereItIsThenHides)
{
    EphemeralOverlay overlay;
    overlay.fadeIn (0.6f);
    // Reaches and holds 0.6 before the fade-out starts.
    run (overlay);

    overlay.fadeOut();
    EXPECT_EQ (overlay.getMode(), EphemeralOverlay::Mode::hide);
    const auto alphas = run (overlay);
    ASSERT_GE (alphas.size(), 15u);
    // The fade-out also takes 15 steps from the current alpha: 0.6 - 0.04 = 0.56 after the first.
    EXPECT_NEAR (alphas.front(), 0.6f * 14.0f / 15.0f, alphaStep);
    EXPECT_EQ (alphas.back(), 0.0f);
    EXPECT_FALSE (overlay.isVisible());
}

TEST (EphemeralOverlay, FadeOutHidesAtOnceWhenThereIsNothingToFade)
{
    {
        EphemeralOverlay hidden;
        hidden.fadeOut();
        EXPECT_FALSE (hidden.isVisible());
        EXPECT_FALSE (hidden.isAnimating());
    }
    {
        EphemeralOverlay transparent;
        transparent.setVisible (true);
        // This is less than one 1/255 step, so the overlay counts as having nothing to fade.
        transparent.setAlpha (0.0005f);
        transparent.fadeOut();
        EXPECT_FALSE (transparent.isVisible());
        EXPECT_FALSE (transparent.isAnimating());
        EXPECT_EQ (transparent.getAlpha(), 0.0f);
    }
}

TEST (EphemeralOverlay, FadeInAfterAPulseTakesOverFromTheCurrentAlpha)
{
    EphemeralOverlay overlay;
    overlay.pulse (60, 260, 0.4f, 3);
    // Four steps reach the first flash's peak of 0.4.
    for (int i = 0; i < 4; ++i)
        overlay.timerCallback();

    overlay.fadeIn (0.8f);
    const auto alphas = run (overlay);
    ASSERT_FALSE (alphas.empty());
    // The fade-in goes from the current 0.4 to 0.8 in 15 steps, so each step adds 0.4 / 15 rather
    // than 0.8 / 15.
    EXPECT_NEAR (alphas.front(), 0.4f + 0.4f / 15.0f, alphaStep) << "no jump";
    EXPECT_NEAR (alphas.back(), 0.8f, alphaStep);
    EXPECT_TRUE (overlay.isVisible());
}

// Whether a pixel shows the colour (an edge pixel may be a step off).
bool shows (juce::Colour pixel, juce::Colour colour)
{
    // Alpha is ignored, and each channel may be off by 2 where a curved edge is antialiased.
    return std::abs (pixel.getRed() - colour.getRed()) <= 2 && std::abs (pixel.getGreen() - colour.getGreen()) <= 2
           && std::abs (pixel.getBlue() - colour.getBlue()) <= 2;
}

// Paints a visible, opaque overlay of 60 x 40 over white.
juce::Image paintOverlay (EphemeralOverlay& overlay)
{
    // Full alpha, so the fill is not blended with the white background.
    overlay.setAlpha (1.0f);
    return paintComponent (overlay, 60, 40, 1.0f, juce::Colours::white);
}

TEST (EphemeralOverlay, FillsItsShapeWithTheFillColourAndRoundsOnlyTheAskedCorners)
{
    EphemeralOverlay overlay;
    overlay.setFillColour (juce::Colour (0xFFEA7993));

    struct Case
    {
        const char* what;
        float radius;
        bool tl, tr, bl, br;
        bool topLeftFilled, bottomRightFilled;
    };
    // A corner pixel shows the fill only where that corner is square: either it was not asked for,
    // or the radius is 0.
    for (const auto c : { Case { "all rounded", 12.0f, true, true, true, true, false, false },
                          Case { "top rounded", 12.0f, true, true, false, false, false, true },
                          Case { "no radius", 0.0f, true, true, true, true, true, true },
                          Case { "no corner rounded", 12.0f, false, false, false, false, true, true } })
    {
        SCOPED_TRACE (c.what);
        overlay.setCorners (c.radius, c.tl, c.tr, c.bl, c.br);
        const auto image = paintOverlay (overlay);

        // The centre is never touched by the rounding, so it must be the exact fill colour.
        EXPECT_EQ (pixelAt (image, 30, 20), juce::Colour (0xFFEA7993));
        EXPECT_EQ (shows (pixelAt (image, 0, 0), juce::Colour (0xFFEA7993)), c.topLeftFilled);
        EXPECT_EQ (shows (pixelAt (image, 59, 39), juce::Colour (0xFFEA7993)), c.bottomRightFilled);
    }
}

TEST (EphemeralOverlay, PanelModeDrawsAPanelOnlyWithAllCornersRounded)
{
    EphemeralOverlay overlay;
    overlay.setFillColour (juce::Colour (0xFFEA7993));
    overlay.setPanelMode (true);

    const auto panel = paintOverlay (overlay);
    // In panel mode with all corners rounded, the body is dark rather than the fill colour.
    EXPECT_LT (pixelAt (panel, 30, 20).getBrightness(), 0.3f) << "a dark panel body";

    // The bottom-right corner is not rounded, so panel mode falls back to the flat fill.
    overlay.setCorners (12.0f, true, true, true, false);
    const auto flat = paintOverlay (overlay);
    EXPECT_EQ (pixelAt (flat, 30, 20), juce::Colour (0xFFEA7993));
}

TEST (EphemeralOverlay, RunsOnItsOwnTimerUntilTheFlashEnds)
{
    EphemeralOverlay overlay;
    // Unlike the other tests, this one uses the real timer; pumpUntil runs the message loop until
    // the overlay hides.
    overlay.pulse (20, 20, 0.4f, 1);
    EXPECT_TRUE (overlay.isAnimating());
    EXPECT_TRUE (murok::test::pumpUntil ([&] { return ! overlay.isVisible(); }));
    EXPECT_FALSE (overlay.isAnimating());
}
} // namespace
