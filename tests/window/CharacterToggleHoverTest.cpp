// A character toggle under a real pointer: hovering, clicking and leaving ease it through the
// colours of each state on the shared ticker.

#include "editor/looks/AnimatedMuRokTextButton.h"
#include "editor/looks/MuRokButtonLAF.h"
#include "support/ComponentSnapshots.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

// Parent window for the toggle. Once it is added to the desktop, the peer's mouse events reach the
// toggle through JUCE's normal hit testing.
struct Window final : juce::Component
{
    Window()
    {
        // The look is set here and cleared in the destructor, so the toggle never points at a look
        // that has already been destroyed.
        toggle.setLookAndFeel (&look);
        // Each click flips the toggle state, which is what turns the toggle on and lets the test
        // assert it.
        toggle.setClickingTogglesState (true);
        addAndMakeVisible (toggle);
        // The toggle covers x 40 to 104 and y 40 to 72 in the window. So (70, 55) lies on it, and
        // (180, 110) lies inside the window but off the toggle.
        toggle.setBounds (40, 40, 64, 32);
    }

    ~Window() override { toggle.setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFFF2F0EC)); }

    MuRokButtonLAF look;
    AnimatedMuRokTextButton toggle { "grit" };
};

// The pointer itself moves too: "pointed at" is judged from the pointer's real position.
void sendMouse (juce::ComponentPeer& peer, juce::Point<float> at, juce::ModifierKeys mods)
{
    juce::Desktop::setMousePosition (peer.localToGlobal (at).roundToInt());
    peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           juce::Time::currentTimeMillis());
}

// Pumps messages until the fade has ended and both colours equal the targets. A colour that only
// passes through the target mid-fade does not count.
bool settlesAt (AnimatedMuRokTextButton& toggle, juce::uint32 fill, juce::uint32 text)
{
    return pumpUntil ([&] {
        return ! toggle.isAnimating() && toggle.getCurrentFill() == juce::Colour (fill)
               && toggle.getCurrentText() == juce::Colour (text);
    });
}

TEST (CharacterToggleHover, EasesThroughTheColoursOfHoverClickAndLeave)
{
    Window window;
    window.setBounds (100, 100, 200, 120);
    // No style flags, so the window gets a real peer with no title bar.
    window.addToDesktop (0);
    window.setVisible (true);

    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return window.isShowing(); }));

    auto& toggle = window.toggle;
    EXPECT_TRUE (settlesAt (toggle, 0xFF2D2D2D, 0xFF6D6E71)) << "off";

    sendMouse (*peer, { 70.0f, 55.0f }, juce::ModifierKeys::noModifiers);
    EXPECT_TRUE (settlesAt (toggle, 0xFFFFFFFF, 0xFF1C1C1C)) << "off, pointed at";

    // A press followed by a release at the same point makes one click.
    sendMouse (*peer, { 70.0f, 55.0f }, juce::ModifierKeys::leftButtonModifier);
    sendMouse (*peer, { 70.0f, 55.0f }, juce::ModifierKeys::noModifiers);
    ASSERT_TRUE (toggle.getToggleState());
    EXPECT_TRUE (settlesAt (toggle, 0xFFFFFFFF, 0xFFEA7993)) << "on, pointed at";

    // The pointer stays inside the window, so the peer still gets the event, but the pointer is
    // now off the toggle and it counts as left.
    sendMouse (*peer, { 180.0f, 110.0f }, juce::ModifierKeys::noModifiers);
    EXPECT_TRUE (settlesAt (toggle, 0xFFEA7993, 0xFFFFFFFF)) << "on, pointer gone";
}
} // namespace
