// The flat bar button: its hover fade on the shared ticker (also across the millisecond counter's
// wrap), the hover lock, right clicks, and what it paints in each style and state, sampled from
// painted images, with a snapshot matrix of styles and states.

#include "support/ComponentSnapshots.h"
#include "uikit/controls/BarButton.h"
#include "uikit/controls/Typefaces.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace murok::test;

// A bar button on a clock the test moves.
struct ClockedBarButton final : BarButton
{
    // The default caption and Montserrat Bold 20 are what the paint tests expect unless they pass
    // another name.
    ClockedBarButton (const juce::String& name = "SAVE") : BarButton (name, VrkUI::montserratBoldFont (20.0f)) {}

    // Overriding currentMillis swaps the wall clock for now, so fades advance only when the test
    // moves it.
    juce::uint32 currentMillis() const override { return now; }

    // Moves the clock on and lets the ticker tick once.
    void after (juce::uint32 ms)
    {
        // The unsigned addition wraps at 2^32, which the wrap test relies on.
        now += ms;
        // The button ticks only while a fade runs, as the shared ticker would. Once a fade ends,
        // after only moves the clock.
        if (isFadingHover())
            tick();
    }

    // A whole fade time passes in a single tick, so the level lands on its target before the test
    // looks at it.
    void hover (float level)
    {
        animateHighlightTo (level);
        after (BarButton::hoverFadeMs);
    }

    // The clock starts away from zero, and the wrap test moves it near the top.
    juce::uint32 now = 5000;
};

// The event sits at (5, 5) inside c, with c as both event and originator component, so handlers
// can be called directly without a window.
juce::MouseEvent mouseEvent (juce::Component& c, juce::ModifierKeys mods)
{
    const auto when = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, when, { 5.0f, 5.0f }, when, 1, false);
}

// This holds the right button only, with no keyboard modifier.
const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// The after calls add up: 0, 62, 125 and 187 ms. These are 0, about 0.25, 0.5 and about 0.75 of
// the fade, and the levels match 3t² − 2t³. For example, t = 0.25 gives 0.1875 − 0.03125 =
// 0.15625, and t = 0.75 gives 0.84375.
TEST (BarButtonHover, FadesOver250msEasedAndLeavesTheTickerAtTheEnd)
{
    ClockedBarButton button;
    auto& ticker = VrkUiTicker::getInstance();

    // Starting a fade registers the button with the shared ticker and sets the ticker running.
    button.animateHighlightTo (1.0f);
    EXPECT_TRUE (ticker.hasClient (&button));
    EXPECT_TRUE (ticker.isRunning());

    struct Step
    {
        juce::uint32 ms;
        float level;
    };
    for (const auto s : { Step { 0, 0.0f }, Step { 62, 0.15625f }, Step { 63, 0.5f }, Step { 62, 0.84375f } })
    {
        button.after (s.ms);
        EXPECT_NEAR (button.getHoverLevel(), s.level, 0.01f) << s.ms;
        EXPECT_TRUE (ticker.hasClient (&button));
    }

    // At 250 ms in total the level is exactly 1 and the button leaves the ticker. With no other
    // client left, the ticker stops.
    button.after (63);
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 1.0f);
    EXPECT_FALSE (ticker.hasClient (&button));
    EXPECT_FALSE (ticker.isRunning());
}

// 0xFFFFFFFF − 61 plus 125 wraps round to 63, so the clock reads 63. The elapsed time taken as an
// unsigned difference is still 125 ms, half the fade, which gives 0.5.
TEST (BarButtonHover, SurvivesTheMillisecondCounterWrappingRound)
{
    ClockedBarButton button;
    button.now = 0xFFFFFFFFu - 61u; // 62 ms before the wrap

    button.animateHighlightTo (1.0f);
    button.after (125);
    EXPECT_LT (button.now, 100u) << "the clock wrapped";
    EXPECT_NEAR (button.getHoverLevel(), 0.5f, 0.001f);

    button.after (125);
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 1.0f);
    EXPECT_FALSE (button.isFadingHover());
}

// A fade down from 1 stands at 0.5 after 125 ms. A new fade then starts from that level and covers
// the rest over the full fade time, so 125 ms later it is eased halfway from 0.5 to 1, at 0.75.
TEST (BarButtonHover, ANewFadeStartsFromWhereTheLevelIs)
{
    ClockedBarButton button;
    button.hover (1.0f);

    button.animateHighlightTo (0.0f);
    button.after (125);
    EXPECT_NEAR (button.getHoverLevel(), 0.5f, 0.001f);

    // The pointer comes back mid-fade: no jump, on up from 0.5.
    button.mouseEnter (mouseEvent (button, {}));
    // A tick with no time passed shows the new fade starts at the current 0.5, not at 0.
    button.after (0);
    EXPECT_NEAR (button.getHoverLevel(), 0.5f, 0.001f);
    button.after (125);
    EXPECT_NEAR (button.getHoverLevel(), 0.75f, 0.001f);
    button.after (125);
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 1.0f);
}

TEST (BarButtonHover, TheMenuHoverLockKeepsTheHighlightWhenThePointerLeaves)
{
    ClockedBarButton button;
    button.mouseEnter (mouseEvent (button, {}));
    button.after (250);
    ASSERT_FLOAT_EQ (button.getHoverLevel(), 1.0f);

    // The lock is a component property, so code that owns the button can set it.
    button.getProperties().set ("menuHoverLock", true);
    button.mouseExit (mouseEvent (button, {}));
    // With the lock set, leaving starts no fade at all.
    EXPECT_FALSE (button.isFadingHover());
    button.after (250);
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 1.0f);

    // The menu closed: the owner fades it out.
    button.getProperties().set ("menuHoverLock", false);
    button.fadeOutHighlight();
    button.after (125);
    EXPECT_NEAR (button.getHoverLevel(), 0.5f, 0.001f);
    button.after (125);
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 0.0f);

    // Unlocked, leaving fades out at once.
    button.hover (1.0f);
    button.mouseExit (mouseEvent (button, {}));
    EXPECT_TRUE (button.isFadingHover());
    button.after (250);
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 0.0f);
}

// A right press calls onRightClick once and passes the event's modifiers. It leaves the button not
// down and fades the highlight up. The mouseUp that follows adds no second call.
TEST (BarButtonRightClick, CallsItsCallbackOnceAndLightsTheButton)
{
    ClockedBarButton button;
    int rightClicks = 0;
    juce::ModifierKeys seen;
    button.onRightClick = [&] (const juce::MouseEvent& e) {
        ++rightClicks;
        seen = e.mods;
    };

    button.mouseDown (mouseEvent (button, rightButton));
    button.mouseUp (mouseEvent (button, rightButton));

    EXPECT_EQ (rightClicks, 1);
    EXPECT_TRUE (seen.isRightButtonDown());
    EXPECT_FALSE (button.isDown());
    button.after (250);
    EXPECT_FLOAT_EQ (button.getHoverLevel(), 1.0f);

    // Without a callback it only lights up.
    ClockedBarButton plain;
    plain.mouseDown (mouseEvent (plain, rightButton));
    plain.after (250);
    EXPECT_FLOAT_EQ (plain.getHoverLevel(), 1.0f);
}

TEST (BarButtonRightClick, ACallbackMayDeleteItsButton)
{
    // The callback below empties this unique_ptr from inside mouseDown, which destroys the button
    // and its stored function mid-call.
    auto button = std::make_unique<ClockedBarButton>();
    auto token = std::make_shared<int> (7);
    const std::weak_ptr<int> watch = token;
    bool tokenLivedThroughTheCall = false;

    button->onRightClick = [&button, &tokenLivedThroughTheCall, &watch,
                            token = std::move (token)] (const juce::MouseEvent&) {
        button.reset();
        // The running function is a copy: what it holds outlives the button's stored one.
        tokenLivedThroughTheCall = ! watch.expired() && *token == 7;
    };

    // The press goes through a raw copy of the pointer, because the unique_ptr is empty by the
    // time mouseDown returns.
    auto* raw = button.get();
    raw->mouseDown (mouseEvent (*raw, rightButton));

    EXPECT_EQ (button, nullptr);
    EXPECT_TRUE (tokenLivedThroughTheCall);
    EXPECT_TRUE (watch.expired()) << "and is gone afterwards";
    // The right press had started a highlight fade. The ticker is stopped afterwards, which shows
    // that destroying the button took it off the ticker.
    EXPECT_FALSE (VrkUiTicker::getInstance().isRunning()) << "the deleted button left the ticker";
}

//==============================================================================
// Painting. Buttons of 140 x 40 with a caption in Montserrat Bold 20.

constexpr int buttonW = 140, buttonH = 40;

// Every paint test uses the same 140 x 40 size, so the pixel coordinates below line up.
juce::Image paintButton (BarButton& button) { return paintComponent (button, buttonW, buttonH); }

// The caption's colour: the pixel of the caption area that is furthest from the fill.
juce::Colour captionColour (const juce::Image& image, juce::Colour fill)
{
    // The search starts at the fill with distance -1, so the first pixel always replaces it, and
    // ties keep the earlier pixel. It scans x 16 to 123 and y 8 to 31, away from the edges, where
    // the corners and ring are. Distance is the sum of the RGB differences, and alpha is ignored.
    juce::Colour best = fill;
    int bestDistance = -1;

    for (int y = 8; y < buttonH - 8; ++y)
    {
        for (int x = 16; x < buttonW - 16; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int d = std::abs (c.getRed() - fill.getRed()) + std::abs (c.getGreen() - fill.getGreen())
                          + std::abs (c.getBlue() - fill.getBlue());
            if (d > bestDistance)
            {
                bestDistance = d;
                best = c;
            }
        }
    }
    return best;
}

struct Look
{
    juce::uint32 fill, caption;
    bool ring;
};

// The look is checked in three ways. The fill is sampled at x 6, mid-height. The caption must be
// within 2 per channel. The ring is sampled at x 0, mid-height, where an unringed button shows its
// fill and a ringed one shows opaque white.
void expectLook (BarButton& button, Look look)
{
    const auto image = paintButton (button);
    EXPECT_EQ (pixelAt (image, 6, buttonH / 2).getARGB(), look.fill) << "fill";
    // Glyph cores may land a step off the caption colour.
    const auto caption = captionColour (image, juce::Colour (look.fill));
    const juce::Colour expected (look.caption);
    EXPECT_TRUE (std::abs (caption.getRed() - expected.getRed()) <= 2
                 && std::abs (caption.getGreen() - expected.getGreen()) <= 2
                 && std::abs (caption.getBlue() - expected.getBlue()) <= 2)
        << "caption " << caption.toString() << ", expected " << expected.toString();
    EXPECT_EQ (pixelAt (image, 0, buttonH / 2).getARGB(), look.ring ? 0xFFFFFFFFu : look.fill) << "hover ring";
}

enum class Style
{
    plain,
    solid,
    menuRow
};

// Each field after style has a default, so the matrix test can fill only the leading fields and
// leave look empty.
struct PaintCase
{
    const char* what;
    Style style;
    bool enabled = true;
    float hover = 0.0f;
    bool custom = false, accent = false, selected = false, bright = false, toggled = false;
    Look look {};
};

// Style and colours are set first, then selection, brightness, toggle and enablement. Hover comes
// last, as a full fade, so it runs on the finished button.
void setUp (ClockedBarButton& b, const PaintCase& c)
{
    if (c.style == Style::solid)
        b.setSolidStyle();
    if (c.style == Style::menuRow)
        b.setMenuRowStyle (true);
    if (c.custom)
        b.setCustomColours (juce::Colour (0xFFEA7993), juce::Colour (0xFF1C1C1C));
    if (c.accent)
        b.setAccentColour (juce::Colour (0xFFEA7993));
    b.setSelected (c.selected);
    b.setBrightText (c.bright);
    b.setToggleState (c.toggled, juce::dontSendNotification);
    b.setEnabled (c.enabled);
    if (c.hover > 0.0f)
        b.hover (c.hover);
}

// The table sets these rules. Plain ignores colours, selection and enablement, and only adds the
// ring on hover. Solid never rings, and when disabled its caption greys unless it has custom
// colours or bright text. An accent fills only while hovered. A menu row lifts its fill on hover
// and lightens its caption when selected, toggled or bright, but when disabled it shows neither
// the hover nor the selection.
TEST (BarButtonPaint, FillsCaptionsAndRingPerStyleAndState)
{
    const PaintCase cases[] {
        { "plain", Style::plain, true, 0.0f, false, false, false, false, false, { 0xFF2D2D2D, 0xFFFFFFFF, false } },
        { "plain hovered",
          Style::plain,
          true,
          1.0f,
          false,
          false,
          false,
          false,
          false,
          { 0xFF2D2D2D, 0xFFFFFFFF, true } },
        { "plain ignores colours, selection, enablement",
          Style::plain,
          false,
          0.0f,
          true,
          true,
          true,
          false,
          false,
          { 0xFF2D2D2D, 0xFFFFFFFF, false } },
        { "plain hovered, accent ignored",
          Style::plain,
          true,
          1.0f,
          false,
          true,
          false,
          false,
          false,
          { 0xFF2D2D2D, 0xFFFFFFFF, true } },

        { "solid", Style::solid, true, 0.0f, false, false, false, false, false, { 0xFF2D2D2D, 0xFFFFFFFF, false } },
        { "solid hovered has no ring",
          Style::solid,
          true,
          1.0f,
          false,
          false,
          false,
          false,
          false,
          { 0xFF2D2D2D, 0xFFFFFFFF, false } },
        { "solid disabled",
          Style::solid,
          false,
          0.0f,
          false,
          false,
          false,
          false,
          false,
          { 0xFF2D2D2D, 0xFF6D6E71, false } },
        { "solid custom",
          Style::solid,
          true,
          0.0f,
          true,
          false,
          false,
          false,
          false,
          { 0xFFEA7993, 0xFF1C1C1C, false } },
        { "solid custom disabled keeps its caption",
          Style::solid,
          false,
          0.0f,
          true,
          false,
          false,
          false,
          false,
          { 0xFFEA7993, 0xFF1C1C1C, false } },
        { "solid custom bright",
          Style::solid,
          true,
          0.0f,
          true,
          false,
          false,
          true,
          false,
          { 0xFFEA7993, 0xFFFFFFFF, false } },
        { "solid disabled bright",
          Style::solid,
          false,
          0.0f,
          false,
          false,
          false,
          true,
          false,
          { 0xFF2D2D2D, 0xFFFFFFFF, false } },
        { "solid accent at rest",
          Style::solid,
          true,
          0.0f,
          false,
          true,
          false,
          false,
          false,
          { 0xFF2D2D2D, 0xFFFFFFFF, false } },
        { "solid accent hovered",
          Style::solid,
          true,
          1.0f,
          false,
          true,
          false,
          false,
          false,
          { 0xFFEA7993, 0xFFFFFFFF, false } },

        { "menu row",
          Style::menuRow,
          true,
          0.0f,
          false,
          false,
          false,
          false,
          false,
          { 0xFF383838, 0xFF1C1C1C, false } },
        { "menu row hovered",
          Style::menuRow,
          true,
          1.0f,
          false,
          false,
          false,
          false,
          false,
          { 0xFF4C4C4C, 0xFF1C1C1C, false } },
        { "menu row selected",
          Style::menuRow,
          true,
          0.0f,
          false,
          false,
          true,
          false,
          false,
          { 0xFF383838, 0xFFF2F0E9, false } },
        { "menu row toggled on",
          Style::menuRow,
          true,
          0.0f,
          false,
          false,
          false,
          false,
          true,
          { 0xFF383838, 0xFFF2F0E9, false } },
        { "menu row bright",
          Style::menuRow,
          true,
          1.0f,
          false,
          false,
          false,
          true,
          false,
          { 0xFF4C4C4C, 0xFFF2F0E9, false } },
        { "menu row disabled, selected and hovered",
          Style::menuRow,
          false,
          1.0f,
          false,
          false,
          true,
          false,
          false,
          { 0xFF383838, 0xFF1C1C1C, false } },
    };

    // Each case gets a fresh button, so no style, colour or fade carries over.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ClockedBarButton button;
        setUp (button, c);
        expectLook (button, c.look);
    }
}

// Menu row is set first and solid second. The solid custom look shows that solid takes precedence.
TEST (BarButtonPaint, SolidStyleWinsOverMenuRowStyle)
{
    ClockedBarButton button;
    button.setMenuRowStyle (true);
    button.setSolidStyle();
    button.setCustomColours (juce::Colour (0xFFEA7993), juce::Colour (0xFF1C1C1C));
    expectLook (button, { 0xFFEA7993, 0xFF1C1C1C, false });
}

// At half hover the ring's red is about 0x2D + (0xFF − 0x2D) / 2 = 45 + 105 = 150. After
// setHoverRing (false), the fade finishes at 1 with the edge showing only the fill.
TEST (BarButtonPaint, TheRingFollowsTheHoverLevel)
{
    ClockedBarButton button;
    button.animateHighlightTo (1.0f);
    button.after (125);
    ASSERT_NEAR (button.getHoverLevel(), 0.5f, 0.001f);

    const auto half = pixelAt (paintButton (button), 0, buttonH / 2);
    EXPECT_NEAR (half.getRed(), 0x2D + (0xFF - 0x2D) / 2, 2) << "white at alpha 128 over the fill";

    button.setHoverRing (false);
    button.after (125);
    EXPECT_EQ (pixelAt (paintButton (button), 0, buttonH / 2).getARGB(), 0xFF2D2D2Du);
}

// Pixel (0, 0) is fill only when the top-left corner is not rounded or the radius is 0, and the
// same holds for the bottom-left corner. The last check shows setCornerRadius (0) alone gives
// square corners.
TEST (BarButtonPaint, RoundsOnlyTheAskedCorners)
{
    struct Case
    {
        const char* what;
        float radius;
        bool tl, tr, bl, br;
        bool topLeftFilled, bottomLeftFilled;
    };
    for (const auto c : { Case { "rounded", 12.0f, true, true, true, true, false, false },
                          Case { "square", 0.0f, true, true, true, true, true, true },
                          Case { "top rounded", 12.0f, true, true, false, false, false, true },
                          Case { "no corner rounded", 12.0f, false, false, false, false, true, true } })
    {
        SCOPED_TRACE (c.what);
        ClockedBarButton button;
        button.setSolidStyle();
        button.setCorners (c.radius, c.tl, c.tr, c.bl, c.br);
        const auto image = paintButton (button);
        EXPECT_EQ (pixelAt (image, 0, 0).getARGB() == 0xFF2D2D2Du, c.topLeftFilled);
        EXPECT_EQ (pixelAt (image, 0, buttonH - 1).getARGB() == 0xFF2D2D2Du, c.bottomLeftFilled);
    }

    ClockedBarButton button;
    button.setCornerRadius (0.0f);
    EXPECT_EQ (pixelAt (paintButton (button), 0, 0).getARGB(), 0xFF2D2D2Du);
}

// The columns in which the caption has pixels (between the rounded corners).
juce::Range<int> captionColumns (const juce::Image& image, juce::Colour fill)
{
    // Columns count where the red channel differs from the fill by more than 40. Each column stops
    // at its first hit, and the result is half-open. With no caption pixel it returns {-1, 0}.
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        // Only rows 13 to 26 of a 40 px button are scanned.
        for (int y = 13; y < image.getHeight() - 13; ++y)
        {
            const auto c = image.getPixelAt (x, y);
            if (std::abs (c.getRed() - fill.getRed()) > 40)
            {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return { first, last + 1 };
}

// Left-justified with inset 20, the caption must start at column 20 to 23, allowing for the
// glyph's side bearing. Right-justified, it must end after column 116 and at or before 120. The
// preset display property overrides justification, so start plus end is about 140, within 3.
TEST (BarButtonPaint, PlacesTheCaptionByJustificationAndInset)
{
    ClockedBarButton button ("AB");
    button.setSolidStyle();
    button.setJustification (juce::Justification::centredLeft);
    button.setTextInset (20);
    const auto left = captionColumns (paintButton (button), juce::Colour (0xFF2D2D2D));
    EXPECT_GE (left.getStart(), 20);
    EXPECT_LT (left.getStart(), 24);

    button.setJustification (juce::Justification::centredRight);
    const auto right = captionColumns (paintButton (button), juce::Colour (0xFF2D2D2D));
    EXPECT_LE (right.getEnd(), buttonW - 20);
    EXPECT_GT (right.getEnd(), buttonW - 24);

    // A preset display always centres its caption.
    button.getProperties().set ("isPresetDisplay", true);
    const auto centred = captionColumns (paintButton (button), juce::Colour (0xFF2D2D2D));
    EXPECT_NEAR (centred.getStart() + centred.getEnd(), buttonW, 3);
}

// A caption wider than the button must stay 8 px clear of each side. It is also compared pixel by
// pixel with a reference drawn directly: a radius-12 fill, then white text centred in x 8 to 132.
TEST (BarButtonPaint, APresetDisplayTooWideForItsButtonKeeps8pxClearOnEachSide)
{
    const juce::String longName = "Factory/A Preset Name Far Too Long For Its Button";
    const juce::Colour fill (0xFF2D2D2D);

    ClockedBarButton button (longName);
    button.setSolidStyle();
    button.getProperties().set ("isPresetDisplay", true);
    const auto image = paintButton (button);

    const auto columns = captionColumns (image, fill);
    EXPECT_GE (columns.getStart(), 8);
    EXPECT_LE (columns.getEnd(), buttonW - 8);

    // Drawn as a centred, shortened caption in those 8 px insets.
    const auto expected = paintImage (buttonW, buttonH, 1.0f, [&] (juce::Graphics& g) {
        g.setColour (fill);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) buttonW, (float) buttonH, 12.0f);
        g.setColour (juce::Colours::white);
        g.setFont (button.getFont());
        g.drawText (longName, 8, 0, buttonW - 16, buttonH, juce::Justification::centred, true);
    });
    EXPECT_TRUE (matchesReference (image, "BarButtonLongPresetName"));
    // ASSERT_EQ stops at the first differing pixel instead of reporting thousands.
    for (int y = 0; y < buttonH; ++y)
        for (int x = 0; x < buttonW; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;

    // Without the property the same caption runs to the edges.
    button.getProperties().set ("isPresetDisplay", false);
    // Without the property, the same long caption starts left of 8, so the 8 px insets come only
    // from the preset display.
    EXPECT_LT (captionColumns (paintButton (button), fill).getStart(), 8);
}

// Six style rows by three state columns (enabled, hovered, disabled), plus one row of corner
// variants. With 10 px gaps, the image is 10 + 3 × 150 = 460 wide and 10 + 6 × 50 + 40 + 10 = 360
// high.
TEST (BarButtonPaint, SnapshotMatrixOfStylesAndStates)
{
    struct Row
    {
        const char* caption;
        Style style;
        bool custom, accent, selected;
    };
    const Row rows[] {
        { "PRESETS", Style::plain, false, false, false },       { "MANUAL", Style::solid, false, false, false },
        { "DELETE", Style::solid, true, false, false },         { "SAVE", Style::solid, false, true, false },
        { "Copy A to B", Style::menuRow, false, false, false }, { "Paste", Style::menuRow, false, false, true },
    };
    struct Column
    {
        bool enabled;
        float hover;
    };
    const Column columns[] { { true, 0.0f }, { true, 1.0f }, { false, 0.0f } };

    constexpr int gap = 10;
    const int width = gap + 3 * (buttonW + gap),
              height = gap + (int) std::size (rows) * (buttonH + gap) + buttonH + gap;

    const auto image = paintImage (width, height, 1.0f, [&] (juce::Graphics& g) {
        g.fillAll (juce::Colour (0xFF1C1C1C));

        for (size_t r = 0; r < std::size (rows); ++r)
        {
            for (size_t col = 0; col < std::size (columns); ++col)
            {
                const auto& row = rows[r];
                ClockedBarButton button (row.caption);
                // The matrix uses Montserrat Medium 15 in place of the constructor's Bold 20.
                button.setFont (VrkUI::montserratMediumFont (15.0f));
                button.setSize (buttonW, buttonH);
                // Aggregate initialisation leaves bright and toggled false and look empty, which
                // is unused here.
                PaintCase c { row.caption, row.style,  columns[col].enabled, columns[col].hover,
                              row.custom,  row.accent, row.selected };
                setUp (button, c);

                // setOrigin is relative to the current origin, so each button's offset is undone
                // by the saved state instead of adding up.
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (gap + (int) col * (buttonW + gap), gap + (int) r * (buttonH + gap));
                button.paintEntireComponent (g, false);
            }
        }

        // Corners: square, top only, bottom only.
        const std::array<std::array<bool, 4>, 3> corners {
            { { false, false, false, false }, { true, true, false, false }, { false, false, true, true } }
        };
        // The corner row holds square corners, top corners only, and bottom corners only, all at
        // radius 12 on solid buttons.
        for (size_t col = 0; col < corners.size(); ++col)
        {
            ClockedBarButton button ("A/B");
            button.setFont (VrkUI::montserratMediumFont (15.0f));
            button.setSize (buttonW, buttonH);
            button.setSolidStyle();
            button.setCorners (12.0f, corners[col][0], corners[col][1], corners[col][2], corners[col][3]);

            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (gap + (int) col * (buttonW + gap), gap + (int) std::size (rows) * (buttonH + gap));
            button.paintEntireComponent (g, false);
        }
    });

    // The whole composite is compared against the stored "BarButtonMatrix" snapshot.
    EXPECT_TRUE (matchesReference (image, "BarButtonMatrix"));
}
} // namespace
