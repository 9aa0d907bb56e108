// The window test harness: a component on the desktop of a real (Xvfb) display gets a window,
// takes the keyboard focus and receives a mouse click through JUCE's whole dispatch.

#include "support/ComponentSnapshots.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

// Counts mouse presses and keeps where the last one landed, in its own coordinates.
struct Probe final : juce::Component
{
    // Without this, grabKeyboardFocus would not give it the focus.
    Probe() { setWantsKeyboardFocus (true); }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
    void mouseDown (const juce::MouseEvent& e) override
    {
        ++presses;
        lastPress = e.getPosition();
    }

    int presses = 0;
    juce::Point<int> lastPress;
};

TEST (WindowHarness, ADesktopComponentGetsFocusAndRealClicks)
{
    Probe probe;
    probe.setBounds (100, 100, 200, 120);
    // A window of its own with no style flags, so it has a peer to send events to.
    probe.addToDesktop (0);
    probe.setVisible (true);

    auto* peer = probe.getPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return probe.isShowing(); }));

    probe.grabKeyboardFocus();
    EXPECT_TRUE (pumpUntil ([&] { return probe.hasKeyboardFocus (false); }));

    // A press, then a release 20 ms later at (40, 30), with no move before them; the peer passes
    // both on to the probe.
    const auto now = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 40.0f, 30.0f },
                            juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, now);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { 40.0f, 30.0f },
                            juce::ModifierKeys::noModifiers, juce::MouseInputSource::defaultPressure,
                            juce::MouseInputSource::defaultOrientation, now + 20);

    EXPECT_EQ (probe.presses, 1);
    // The probe is the window's own component, so peer coordinates equal its local ones: (40, 30)
    // in, (40, 30) out.
    EXPECT_EQ (probe.lastPress, juce::Point<int> (40, 30));
}
} // namespace
