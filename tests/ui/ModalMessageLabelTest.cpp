// The dialogs' message label: centred while the text fits, a slim scroll bar and wheel scrolling
// once it doesn't, and back at the top after a new text.

#include "support/ComponentSnapshots.h"
#include "uikit/controls/Typefaces.h"
#include "uikit/dialog/ModalMessageLabel.h"

#include <gtest/gtest.h>

namespace
{
using Varnok::ui::ModalMessageLabel;

// Joins numbered lines with "\n" and no trailing newline, so count lines give count text rows at
// any width wide enough not to wrap them.
juce::String linesOfText (int count)
{
    juce::StringArray lines;

    for (int i = 1; i <= count; ++i)
        lines.add ("Line " + juce::String (i) + " of the message");

    return lines.joinIntoString ("\n");
}

class MessageLabel : public testing::Test
{
protected:
    void SetUp() override
    {
        label.setFont (VrkUI::montserratMediumFont (15.0f));
        label.setColour (juce::Label::textColourId, juce::Colours::white);
        label.updateLayout();
        label.setBounds (0, 0, 452, 248);
    }

    // Builds a wheel event at the label's origin and hands it straight to mouseWheelMove, so no
    // desktop dispatch or hit testing is involved and the result depends only on deltaY and the
    // smooth flag.
    void wheel (float deltaY, bool smooth)
    {
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = smooth;
        details.isInertial = false;

        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent e (source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &label, &label,
                                  juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);
        label.mouseWheelMove (e, details);
    }

    double scrollStart() const { return label.getScrollBar().getCurrentRangeStart(); }

    ModalMessageLabel label;
};

TEST_F (MessageLabel, MeasuresItsTextWithRoomForTheScrollBar)
{
    label.setText ("One line", juce::dontSendNotification);
    // Measured at the label's own 452 px width, so the result is the height the scroll range is
    // built from.
    const int oneLine = label.getTextHeightForWidth (452);

    label.setText (linesOfText (3), juce::dontSendNotification);
    const int threeLines = label.getTextHeightForWidth (452);

    EXPECT_GT (oneLine, 4);
    // Allows a fixed 4 px beyond the line heights plus 3 px of rounding: if one line measures 22,
    // three lines are expected near 4 + 3 × 18 = 58.
    EXPECT_NEAR (threeLines - 4, 3 * (oneLine - 4), 3);

    // A narrow label wraps the same text onto more lines.
    label.setText ("A message long enough to need several lines in a narrow label", juce::dontSendNotification);
    EXPECT_GT (label.getTextHeightForWidth (120), label.getTextHeightForWidth (600));
}

TEST_F (MessageLabel, ShowsNoScrollBarAndIgnoresTheWheelWhileTheTextFits)
{
    label.setText ("Delete the preset?", juce::dontSendNotification);

    EXPECT_FALSE (label.getScrollBar().isVisible());
    wheel (-1.0f, false);
    // Any scrolling here would have moved the start away from 0; a text that fits keeps it there.
    EXPECT_EQ (scrollStart(), 0.0);
}

TEST_F (MessageLabel, ShowsASlimScrollBarAtTheRightWhenTheTextIsTaller)
{
    label.setText (linesOfText (30), juce::dontSendNotification);

    const auto& bar = label.getScrollBar();
    EXPECT_TRUE (bar.isVisible());
    // The bar takes the right 10 px over the full height: 452 − 10 = 442.
    EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (442, 0, 10, 248));
    // The visible range is the label's height and the range limit the text height, so the start
    // can run from 0 to text height − 248.
    EXPECT_EQ (bar.getCurrentRangeSize(), 248.0);
    EXPECT_NEAR (bar.getMaximumRangeLimit(), (double) label.getTextHeightForWidth (452), 1.0);
}

TEST_F (MessageLabel, ScrollsByAFixedDistancePerWheelStep)
{
    label.setText (linesOfText (60), juce::dontSendNotification);
    // More than 300 px of scroll room keeps the first steps from reaching the bottom limit.
    ASSERT_GT (label.getScrollBar().getMaximumRangeLimit() - 248.0, 300.0);

    struct Step
    {
        const char* what;
        float deltaY;
        bool smooth;
        double expectedStart;
    };
    // The steps run in order from 0, each starting where the last one stopped: 0 → 140 (a whole
    // step is 140 px), → 268 (a smooth −0.25 moves 128 px), → 128, and a 5-step move up stops at
    // 0.
    const Step steps[] {
        { "one step down", -1.0f, false, 140.0 },
        { "a smooth quarter down", -0.25f, true, 268.0 },
        { "one step up", 1.0f, false, 128.0 },
        { "far up stops at the top", 5.0f, false, 0.0 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.what);
        wheel (s.deltaY, s.smooth);
        EXPECT_DOUBLE_EQ (scrollStart(), s.expectedStart);
    }

    // Fifty steps down stop at the last start that still shows a full 248 px page.
    wheel (-50.0f, false);
    EXPECT_DOUBLE_EQ (scrollStart(), label.getScrollBar().getMaximumRangeLimit() - 248.0);
}

TEST_F (MessageLabel, StartsAgainAtTheTopWithANewText)
{
    label.setText (linesOfText (30), juce::dontSendNotification);
    wheel (-2.0f, false);
    ASSERT_GT (scrollStart(), 0.0);

    // A different text, still taller than the label, so the reset comes from the new text and not
    // from the bar being hidden.
    label.setText (linesOfText (31), juce::dontSendNotification);
    EXPECT_EQ (scrollStart(), 0.0);
}

TEST_F (MessageLabel, CentresAShortTextAndClipsALongOneAboveTheScrollBar)
{
    label.setText ("Short", juce::dontSendNotification);
    auto image = murok::test::paintComponent (label, 452, 248);

    // Some white near the middle row, none in the top and bottom bands.
    auto whiteInRows = [&image] (int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (murok::test::pixelAt (image, x, y).getAlpha() > 128)
                    return true;

        return false;
    };

    EXPECT_TRUE (whiteInRows (114, 134));
    EXPECT_FALSE (whiteInRows (0, 100));
    EXPECT_FALSE (whiteInRows (150, 248));

    // A long text never draws under the scroll bar's 14 px gutter.
    label.setText (juce::String::repeatedString ("W", 400), juce::dontSendNotification);
    image = murok::test::paintComponent (label, 452, 248);

    // Only columns 438 to 441 are checked: the gutter starts at 452 − 14 = 438 and the bar itself
    // at 442.
    for (int y = 0; y < 248; ++y)
        for (int x = 438; x < 442; ++x)
            ASSERT_EQ (murok::test::pixelAt (image, x, y).getAlpha(), 0) << x << "," << y;
}
} // namespace
