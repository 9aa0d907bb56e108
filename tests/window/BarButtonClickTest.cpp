// Bar buttons under JUCE's real mouse dispatch, in a window: right clicks go to their callback
// and never click, and a right press whose release was lost does not swallow the next click.

#include "support/ComponentSnapshots.h"
#include "uikit/controls/BarButton.h"
#include "uikit/controls/Typefaces.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

class BarButtonInAWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        button.setBounds (20, 20, 140, 40);
        button.setClickingTogglesState (true);
        button.onClick = [this] { ++clicks; };
        button.onRightClick = [this] (const juce::MouseEvent&) { ++rightClicks; };

        window.setSize (200, 100);
        window.addAndMakeVisible (button);
        window.addToDesktop (0);
        window.setTopLeftPosition (100, 100);
        window.setVisible (true);

        peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (pumpUntil ([this] { return window.isShowing(); }));
    }

    // A press and release at a point of the window, through the window's peer.
    void click (juce::ModifierKeys::Flags buttonFlag, juce::Point<float> at = { 60.0f, 40.0f })
    {
        send (at, buttonFlag);
        send (at, juce::ModifierKeys::noModifiers);
    }

    void send (juce::Point<float> at, int flags)
    {
        // The X pointer goes there too: JUCE checks it now and then and would see the pointer
        // leave if it stayed elsewhere.
        juce::Desktop::setMousePosition (peer->localToGlobal (at).roundToInt());
        time += 50;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (flags),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
        ASSERT_TRUE (pumpPostedMessages());
    }

    juce::Component window;
    BarButton button { "A", VrkUI::montserratMediumFont (15.0f) };
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
    int clicks = 0, rightClicks = 0;
};

TEST_F (BarButtonInAWindow, ARightClickCallsItsCallbackWithoutClickingOrToggling)
{
    click (juce::ModifierKeys::rightButtonModifier);

    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_TRUE (button.isFadingHover() || button.getHoverLevel() > 0.0f) << "it lights up";

    click (juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (rightClicks, 1);
}

TEST_F (BarButtonInAWindow, ARightPressWhoseReleaseWasLostDoesNotSwallowTheNextClick)
{
    // The press reaches the button, its release never does (a menu took the mouse meanwhile).
    const auto when = juce::Time::getCurrentTime();
    button.mouseDown (juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f },
        juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), juce::MouseInputSource::defaultPressure,
        juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
        juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &button, &button, when,
        { 10.0f, 10.0f }, when, 1, false));
    EXPECT_EQ (rightClicks, 1);

    click (juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (button.getToggleState());
}

TEST_F (BarButtonInAWindow, ThePointerArrivingStartsTheHoverFadeAndLeavingFadesItOut)
{
    send ({ 5.0f, 5.0f }, juce::ModifierKeys::noModifiers);
    send ({ 60.0f, 40.0f }, juce::ModifierKeys::noModifiers);
    EXPECT_TRUE (button.isMouseOver());
    EXPECT_TRUE (pumpUntil ([this] { return button.getHoverLevel() == 1.0f; }));
    EXPECT_FALSE (button.isFadingHover());

    send ({ 5.0f, 5.0f }, juce::ModifierKeys::noModifiers);
    EXPECT_TRUE (pumpUntil ([this] { return button.getHoverLevel() == 0.0f; }));
    EXPECT_FALSE (VrkUiTicker::getInstance().isRunning());
}
} // namespace
