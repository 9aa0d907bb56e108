// The info-panel hit area's hover shade and the callouts' transparent look.

#include "editor/looks/TransparentCalloutLaf_Global.h"
#include "editor/looks/VarnokHitboxLNF.h"
#include "support/ComponentSnapshots.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

// A button that reports its own hover level, so the look shades by that level instead of by the
// highlight flag.
struct FadingButton : juce::TextButton, VarnokHitboxLNF::HoverLevelSource
{
    float getHoverLevel() const noexcept override { return level; }
    float level = 0.0f;
};

// Only the background is painted, with the button not pressed. The red passed in does not show, as
// the shade is checked to be near black.
juce::Image paintBackground (VarnokHitboxLNF& look, juce::Button& button, bool highlighted)
{
    button.setBounds (0, 0, 128, 64);
    return paintImage (128, 64, 1.0f, [&] (juce::Graphics& g) {
        look.drawButtonBackground (g, button, juce::Colours::red, highlighted, false);
    });
}

TEST (HitboxLook, ShadesByTheHoverLevelOfAFadingButton)
{
    VarnokHitboxLNF look;
    FadingButton button;

    struct Case
    {
        float level;
        int alpha;
    };
    // Alpha follows 0.8 × level × 255: a level of 0.5 gives 102 and 1 gives 204. A level of 0.001
    // gives 0.2, which rounds to 0.
    for (const auto c : { Case { 0.0f, 0 }, Case { 0.001f, 0 }, Case { 0.5f, 102 }, Case { 1.0f, 204 } })
    {
        button.level = c.level;
        const auto image = paintBackground (look, button, true);
        const auto centre = pixelAt (image, 64, 32);
        // Every case passes highlighted as true, so only the hover level can account for the
        // differing alphas.
        EXPECT_EQ (centre.getAlpha(), c.alpha) << "hover level " << c.level << ", whatever the highlight";

        if (c.alpha > 0)
        {
            EXPECT_NEAR (centre.getRed(), 0x1C, 1) << "near black";
            EXPECT_NEAR (centre.getBlue(), 0x1C, 1);
            // The top-left corner stays clear because the shade is a rounded rectangle.
            EXPECT_EQ (pixelAt (image, 0, 0).getAlpha(), 0) << "rounded corner";
        }
    }
}

TEST (HitboxLook, ShadesOtherButtonsOnlyWhileHighlighted)
{
    VarnokHitboxLNF look;
    juce::TextButton button;

    // A button without a hover level is shaded only when highlighted, with the same 204 alpha as a
    // full hover level.
    EXPECT_EQ (pixelAt (paintBackground (look, button, false), 64, 32).getAlpha(), 0);
    EXPECT_EQ (pixelAt (paintBackground (look, button, true), 64, 32).getAlpha(), 204);
}

TEST (HitboxLook, DrawsNoCaption)
{
    VarnokHitboxLNF look;
    juce::TextButton button ("INFO");
    button.setBounds (0, 0, 128, 64);

    // The button is passed as highlighted and down, and its text is "INFO", yet every pixel must
    // stay transparent.
    const auto image =
        paintImage (128, 64, 1.0f, [&] (juce::Graphics& g) { look.drawButtonText (g, button, true, true); });
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}

TEST (CalloutLook, ShowsOnlyTheContent)
{
    TransparentCalloutLaf_Global look;
    juce::Component content;
    content.setSize (100, 60);
    juce::Component window; // headless: a callout needs a parent, not the desktop
    window.setSize (400, 300);
    // The box is placed inside the plain parent window, so it can be built without a desktop
    // window.
    juce::CallOutBox box (content, { 150, 10, 10, 10 }, &window);

    // A zero border leaves the content filling the box.
    EXPECT_EQ (look.getCallOutBoxBorderSize (box), 0);

    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, 100.0f, 60.0f, 8.0f);
    juce::Image cache;
    const auto image =
        paintImage (120, 80, 1.0f, [&] (juce::Graphics& g) { look.drawCallOutBoxBackground (box, g, outline, cache); });

    // Given an outline and an empty cache, the look paints nothing, so only the content shows.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "no arrow, background or border";
}
} // namespace
