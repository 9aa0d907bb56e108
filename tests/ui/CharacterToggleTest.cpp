// The character toggles: their colours per state, the 250 ms eased fade on the shared ticker, and
// how MuRokButtonLAF draws them.

#include "editor/looks/AnimatedMuRokTextButton.h"
#include "editor/looks/MuRokButtonLAF.h"
#include "support/ComponentSnapshots.h"
#include "ui/TestClock.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

// Expected colours as opaque ARGB; the tables below pair them as fill and caption for each
// combination of toggle state and press state.
const juce::Colour pink (0xFFEA7993), darkGrey (0xFF2D2D2D), midGrey (0xFF6D6E71), nearBlack (0xFF1C1C1C),
    white (0xFFFFFFFF);

struct ToggleTest : testing::Test
{
    ToggleTest()
    {
        // The button reads time only through millisecondClock, so pinning the test clock at 1000
        // makes every fade step below happen at an exact, known millisecond.
        testClockNow() = 1000;
        button.millisecondClock = testClock;
        button.setLookAndFeel (&look);
        button.setBounds (0, 0, 64, 32);
    }

    // Detaches the look before the members are destroyed, so the button holds no pointer to it
    // during teardown.
    ~ToggleTest() override { button.setLookAndFeel (nullptr); }

    // Ticks at the given time since the first tick of the test.
    void tickAt (juce::uint32 ms)
    {
        // Offsets are measured from the 1000 set in the constructor, so tickAt (0) is the same
        // instant the fixture started at.
        testClockNow() = 1000 + ms;
        button.tick();
    }

    // Declared before the button, so it is constructed first and destroyed last.
    MuRokButtonLAF look;
    AnimatedMuRokTextButton button { "warm" };
};

void expectColour (juce::Colour actual, juce::Colour expected, const char* what)
{
    // Comparing packed ARGB values fails on any one-channel difference; the message prints both
    // colours so a wrong state is easy to read.
    EXPECT_EQ (actual.getARGB(), expected.getARGB())
        << what << ": " << actual.toDisplayString (true) << " instead of " << expected.toDisplayString (true);
}

TEST_F (ToggleTest, StartsInTheColoursOfItsStateWithoutAnimating)
{
    EXPECT_EQ (button.getName(), "warm");
    EXPECT_EQ (button.getButtonText(), "warm");
    expectColour (button.getCurrentFill(), darkGrey, "fill");
    expectColour (button.getCurrentText(), midGrey, "caption");
    EXPECT_FALSE (button.isAnimating());

    // A tick with no state change starts no fade, so the button asks for no repaint.
    button.tick();
    EXPECT_FALSE (button.isAnimating()) << "nothing changed: no fade, no repaint";
}

TEST_F (ToggleTest, EasesToTheColoursOfEveryStateIn250Milliseconds)
{
    struct Row
    {
        bool on;
        bool down;
        juce::Colour fill, text;
    };
    // Rows run in order, and each one fades from where the previous row ended; the first starts
    // from the off colours, darkGrey and midGrey.
    const Row rows[] = {
        { true, false, pink, white },
        { true, true, white, pink },
        { false, true, white, nearBlack },
        { false, false, darkGrey, midGrey },
    };

    juce::uint32 t = 0;
    for (const auto& row : rows)
    {
        const auto fromFill = button.getCurrentFill();
        button.setToggleState (row.on, juce::dontSendNotification); // as the host's attachment does
        button.setState (row.down ? juce::Button::buttonDown : juce::Button::buttonNormal);

        // The first tick after a change starts the fade at that instant with progress 0, so the
        // fill still shows the colour it had before.
        tickAt (t);
        EXPECT_TRUE (button.isAnimating());
        expectColour (button.getCurrentFill(), fromFill, "at the start");

        tickAt (t + 125);
        // 125 of 250 ms gives t = 0.5, and the smooth step 0.5 * 0.5 * (3 - 1) is also 0.5, so the
        // blend sits exactly at the midpoint.
        expectColour (button.getCurrentFill(), fromFill.interpolatedWith (row.fill, 0.5f), "halfway (smooth step 0.5)");

        tickAt (t + 250);
        expectColour (button.getCurrentFill(), row.fill, "fill");
        expectColour (button.getCurrentText(), row.text, "caption");
        EXPECT_FALSE (button.isAnimating());
        // A full second between rows lets each fade finish before the next state change.
        t += 1000;
    }
}

TEST_F (ToggleTest, FollowsTheEasedCurveTickByTick)
{
    button.setToggleState (true, juce::dontSendNotification);
    tickAt (0);

    for (juce::uint32 ms = 16; ms <= 256; ms += 16)
    {
        tickAt (ms);
        // Progress is clamped at 1, so the tick at 256 ms lands on pink and white exactly.
        const float t = juce::jmin ((float) ms / 250.0f, 1.0f);
        // Smooth step: at 64 ms, t = 0.256 and e = 0.0655 * 2.488, about 0.163, so the fade starts
        // slowly and eases in at the end.
        const float e = t * t * (3.0f - 2.0f * t);
        expectColour (button.getCurrentFill(), darkGrey.interpolatedWith (pink, e), "fill");
        expectColour (button.getCurrentText(), midGrey.interpolatedWith (white, e), "caption");
    }
}

TEST_F (ToggleTest, AChangeHalfwayContinuesFromTheColoursShown)
{
    button.setToggleState (true, juce::dontSendNotification);
    tickAt (0);
    tickAt (125);
    const auto halfFill = button.getCurrentFill();
    const auto halfText = button.getCurrentText();
    ASSERT_NE (halfFill, darkGrey);
    ASSERT_NE (halfFill, pink);

    button.setToggleState (false, juce::dontSendNotification);
    // A change in mid-fade restarts the 250 ms fade from the half-blended colours on screen, not
    // from pink or darkGrey; it ends at 130 + 250 = 380 ms, with its midpoint at 255.
    tickAt (130);
    expectColour (button.getCurrentFill(), halfFill, "restarts from the half-blended fill");
    expectColour (button.getCurrentText(), halfText, "and caption");

    tickAt (255);
    expectColour (button.getCurrentFill(), halfFill.interpolatedWith (darkGrey, 0.5f), "halfway back");

    tickAt (380);
    expectColour (button.getCurrentFill(), darkGrey, "fill");
    EXPECT_FALSE (button.isAnimating());
}

TEST_F (ToggleTest, TimesItsFadeAcrossTheCountersWrap)
{
    // The clock is set directly near the top of the unsigned 32-bit range, and the checks follow
    // 125 and 250 ms later.
    testClockNow() = 0xFFFFFF00u;
    button.setToggleState (true, juce::dontSendNotification);
    button.tick();

    testClockNow() = 0xFFFFFF00u + 125u; // wrapped past zero
    button.tick();
    expectColour (button.getCurrentFill(), darkGrey.interpolatedWith (pink, 0.5f), "halfway");

    testClockNow() = 0xFFFFFF00u + 250u;
    button.tick();
    expectColour (button.getCurrentFill(), pink, "done");
}

//==============================================================================
juce::Image paintToggle (juce::Button& b) { return paintComponent (b, 64, 32, 2.0f, juce::Colour (0xFFF2F0EC)); }

TEST_F (ToggleTest, DrawsItsCaptionInLowerCase)
{
    // Uses the same look and differs only in the case of its caption, so pixel-identical images
    // mean the caption is drawn in lower case.
    AnimatedMuRokTextButton shouting ("WARM");
    shouting.setLookAndFeel (&look);

    const auto quiet = paintToggle (button);
    const auto loud = paintToggle (shouting);
    shouting.setLookAndFeel (nullptr);

    // ASSERT stops at the first differing pixel instead of reporting thousands.
    for (int y = 0; y < quiet.getHeight(); ++y)
        for (int x = 0; x < quiet.getWidth(); ++x)
            ASSERT_EQ (quiet.getPixelAt (x, y), loud.getPixelAt (x, y)) << x << ", " << y;
}

TEST_F (ToggleTest, SnapshotsOfEveryState)
{
    // Off, off and pointed at, on, on and pointed at: one row of four toggles.
    struct State
    {
        bool on;
        bool down;
        const char* caption;
    };
    // Each toggle has its own caption, so the snapshot also covers how the text is drawn in every
    // state.
    const State states[] = {
        { false, false, "warm" }, { false, true, "trafo" }, { true, false, "grit" }, { true, true, "clara" }
    };

    std::vector<juce::Image> images;
    for (const auto& s : states)
    {
        AnimatedMuRokTextButton b (s.caption);
        b.millisecondClock = testClock;
        b.setLookAndFeel (&look);
        b.setToggleState (s.on, juce::dontSendNotification);
        b.setState (s.down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        // Ticking at 5000 and then at 5250 runs the whole 250 ms fade, so each toggle is painted
        // in its settled colours.
        testClockNow() = 5000;
        b.tick();
        testClockNow() = 5250;
        b.tick();
        images.push_back (paintToggle (b));
        b.setLookAndFeel (nullptr);
    }

    // Toggles sit on a 72-pixel pitch: 64 pixels of pill and an 8-pixel gap.
    const auto row = paintImage (4 * 72, 32, 2.0f, [&] (juce::Graphics& g) {
        for (size_t i = 0; i < images.size(); ++i)
            g.drawImage (images[i], juce::Rectangle<float> ((float) i * 72.0f, 0.0f, 64.0f, 32.0f));
    });

    EXPECT_TRUE (matchesReference (row, "CharacterToggles"));

    // The fill colours, sampled inside each pill away from the caption.
    const juce::Colour fills[] = { darkGrey, white, pink, white };
    // The fill is sampled at the same point in each image as in the test below; a pressed toggle
    // is white whether it is on or off.
    for (int i = 0; i < 4; ++i)
        expectColour (pixelAt (images[(size_t) i], 8, 32), fills[i], "fill");
}

// A plain TextButton gets the same state colours from the look, with no fade and no clock.
TEST (ButtonLook, DrawsOtherButtonsInTheColoursOfTheirState)
{
    MuRokButtonLAF look;
    juce::TextButton plain ("fx");
    plain.setLookAndFeel (&look);

    const auto off = paintToggle (plain);
    plain.setToggleState (true, juce::dontSendNotification);
    const auto on = paintToggle (plain);
    plain.setState (juce::Button::buttonDown);
    const auto down = paintToggle (plain);
    plain.setLookAndFeel (nullptr);

    EXPECT_EQ (pixelAt (off, 8, 32), darkGrey);
    EXPECT_EQ (pixelAt (on, 8, 32), pink);
    EXPECT_EQ (pixelAt (down, 8, 32), white);
    // The top-left pixel shows the background, so the pill does not reach the corner.
    EXPECT_EQ (pixelAt (on, 0, 0), juce::Colour (0xFFF2F0EC)) << "rounded corner, inset by one pixel";
}
} // namespace
