// Typed value entry on a real (Xvfb) window: the capsule over a slider's name label takes the keyboard
// focus, commits what is typed on Return, and closes without a change when the user clicks outside
// it or the focus moves elsewhere; the in-place label of a knob without a name label does the same.

#include "uikit/controls/InteractiveSlider.h"

#include "support/ComponentSnapshots.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

// A top-level desktop component with a vertical slider that has a separate name label, a knob with
// no name label, and a plain focusable component; the tests drive it only through its peer, so
// JUCE's own mouse and key dispatch decides what receives each event.
struct Window final : juce::Component
{
    Window()
    {
        setBounds (100, 100, 400, 480);

        slider.setSliderStyle (juce::Slider::LinearVertical);
        slider.setSliderSnapsToMousePosition (false);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.25, juce::dontSendNotification);
        // The slider spans x 41 to 113 and y 96 to 396, and the label sits under it at y 412 to
        // 444; the double click in openCapsule lands at (77, 250), inside the slider body.
        slider.setBounds (41, 96, 72, 300);
        label.setText ("IN", juce::dontSendNotification);
        label.setBounds (32, 412, 96, 32);
        // The label takes no clicks, so a press over it goes to whatever lies beneath rather than
        // to the label.
        label.setInterceptsMouseClicks (false, false);
        slider.setNameLabel (&label);

        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setRange (0.0, 1.0);
        knob.setValue (0.5, juce::dontSendNotification);
        knob.setBounds (200, 96, 96, 96);

        // Without this, grabKeyboardFocus on `other` in the focus-loss test could not pull the
        // focus away from the capsule's text field.
        other.setWantsKeyboardFocus (true);
        other.setBounds (200, 300, 100, 40);

        for (auto* c : std::initializer_list<juce::Component*> { &slider, &label, &knob, &other })
            addAndMakeVisible (c);

        // These counters let the tests tell a committed entry (exactly one change) from one closed
        // without a change (zero).
        slider.onValueChange = [this] { ++sliderChanges; };
        knob.onValueChange = [this] { ++knobChanges; };

        // A click on the background moves no focus: only the capsule's own watch on presses can
        // close it then.
        setMouseClickGrabsKeyboardFocus (false);

        // Being on the desktop gives the window a real peer; mouse, type and press all fail
        // without one.
        addToDesktop (0);
        setVisible (true);
    }

    ~Window() override
    {
        // Members are destroyed in reverse order, so `label` goes before `slider`; detaching it
        // here keeps the slider from holding a pointer to a destroyed label, and open editors are
        // dismissed while both controls still exist.
        slider.dismissInlineEditors();
        knob.dismissInlineEditors();
        slider.setNameLabel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
    void mouseDown (const juce::MouseEvent&) override { ++backgroundPresses; }

    // Sends one mouse event through the peer, with the left button held when `down` is true; each
    // event is stamped 30 ms after the last, so the four events of doubleClick fall close enough
    // together to count as a double click.
    void mouse (juce::Point<float> p, bool down)
    {
        getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                                     down ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys::noModifiers,
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, time);
        time += 30;
    }

    void click (juce::Point<float> p)
    {
        mouse (p, true);
        mouse (p, false);
        // An ASSERT inside a void helper only returns from the helper; the calling test still
        // needs HasFatalFailure to stop.
        ASSERT_TRUE (pumpPostedMessages());
    }

    void doubleClick (juce::Point<float> p)
    {
        mouse (p, true);
        mouse (p, false);
        mouse (p, true);
        mouse (p, false);
        ASSERT_TRUE (pumpPostedMessages());
    }

    void type (const juce::String& text)
    {
        // Each character is sent with itself as the key code, so '0', ',' and '.' arrive as typed
        // text, not as special keys.
        for (auto c : text)
            getPeer()->handleKeyPress (juce::KeyPress (c, juce::ModifierKeys(), c));

        ASSERT_TRUE (pumpPostedMessages()); // the field's posted key callbacks
    }

    void press (int keyCode)
    {
        getPeer()->handleKeyPress (juce::KeyPress (keyCode));
        ASSERT_TRUE (pumpPostedMessages()); // the field's posted key callbacks
    }

    InteractiveSlider slider, knob;
    juce::Label label;
    juce::Component other;
    int sliderChanges = 0, knobChanges = 0, backgroundPresses = 0;
    juce::int64 time = juce::Time::currentTimeMillis();
};

struct InlineEntryWindow : testing::Test
{
    void SetUp() override
    {
        window = std::make_unique<Window>();
        ASSERT_NE (window->getPeer(), nullptr);
        ASSERT_TRUE (pumpUntil ([this] { return window->isShowing(); }));
    }

    void TearDown() override
    {
        // The window goes first, then posted messages are pumped, so callbacks queued while it
        // closes run before the next test starts.
        window.reset();
        pumpPostedMessages();
    }

    InlineInputCapsule* openCapsule()
    {
        window->doubleClick ({ 77.0f, 250.0f });
        auto* capsule = window->slider.getCapsule();

        // The capsule takes the focus asynchronously, so this waits for it; the wait's result is
        // ignored here because each test checks the focus itself.
        if (capsule != nullptr)
            pumpUntil ([capsule] { return capsule->getTextEditor().hasKeyboardFocus (false); });

        return capsule;
    }

    std::unique_ptr<Window> window;
};

TEST_F (InlineEntryWindow, ADoubleClickOpensAFocusedCapsuleAndReturnCommitsTheTypedValue)
{
    auto* capsule = openCapsule();
    ASSERT_NE (capsule, nullptr);
    EXPECT_TRUE (capsule->getTextEditor().hasKeyboardFocus (false));

    // Typed with a comma: the expected value 0.75 and label text "0.75" show that the comma is
    // read as a decimal separator.
    window->type ("0,75");
    EXPECT_EQ (capsule->getTextEditor().getText(), "0,75");
    window->press (juce::KeyPress::returnKey);

    EXPECT_DOUBLE_EQ (window->slider.getValue(), 0.75);
    EXPECT_EQ (window->sliderChanges, 1);
    EXPECT_EQ (window->label.getText(), "0.75");
    EXPECT_TRUE (pumpUntil ([this] { return window->slider.getCapsule() == nullptr; }));
}

TEST_F (InlineEntryWindow, AClickOutsideTheCapsuleClosesItWithoutAChange)
{
    auto* capsule = openCapsule();
    ASSERT_NE (capsule, nullptr);
    window->type ("0.9");

    // (350, 20) lies outside every child, on the window background, which grabs no focus; the
    // focus is still on the field while the button is down, and the capsule closes only after the
    // release.
    window->mouse ({ 350.0f, 20.0f }, true);
    EXPECT_TRUE (capsule->getTextEditor().hasKeyboardFocus (false));
    window->mouse ({ 350.0f, 20.0f }, false);
    ASSERT_TRUE (pumpUntil ([this] { return ! window->slider.isInlineEditorOpen(); }));
    // Exactly one background press shows the capsule's watch on presses let the click through to
    // the window.
    EXPECT_EQ (window->backgroundPresses, 1);

    EXPECT_FALSE (window->slider.isInlineEditorOpen());
    EXPECT_EQ (window->slider.getLabelState(), 6); // the name fades back in
    EXPECT_EQ (window->label.getText(), "IN");
    EXPECT_TRUE (pumpUntil ([this] { return window->slider.getCapsule() == nullptr; }));
    EXPECT_TRUE (pumpUntil ([this] { return window->slider.getLabelState() == 0; }));
    EXPECT_FLOAT_EQ (window->label.getAlpha(), 1.0f);
    EXPECT_DOUBLE_EQ (window->slider.getValue(), 0.25);
    EXPECT_EQ (window->sliderChanges, 0);
}

TEST_F (InlineEntryWindow, AClickInsideTheCapsuleKeepsItOpen)
{
    auto* capsule = openCapsule();
    ASSERT_NE (capsule, nullptr);

    window->click (capsule->getBounds().getCentre().toFloat());

    EXPECT_EQ (window->slider.getCapsule(), capsule);
    EXPECT_FALSE (capsule->isClosing());
    EXPECT_TRUE (window->slider.isInlineEditorOpen());
}

TEST_F (InlineEntryWindow, LosingTheFocusClosesTheCapsuleWithoutAChange)
{
    auto* capsule = openCapsule();
    ASSERT_NE (capsule, nullptr);
    window->type ("0.9");

    window->other.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([this] { return ! window->slider.isInlineEditorOpen(); }));

    EXPECT_FALSE (window->slider.isInlineEditorOpen());
    EXPECT_TRUE (pumpUntil ([this] { return window->slider.getCapsule() == nullptr; }));
    EXPECT_DOUBLE_EQ (window->slider.getValue(), 0.25);
    EXPECT_EQ (window->sliderChanges, 0);
}

TEST_F (InlineEntryWindow, TheInPlaceLabelCommitsOnReturnAndClosesUnchangedOnAClickOutside)
{
    // (248, 144) is the centre of the knob, whose bounds are x 200 to 296 and y 96 to 192.
    window->doubleClick ({ 248.0f, 144.0f });
    auto* label = window->knob.getInlineEditLabel();
    ASSERT_NE (label, nullptr);
    ASSERT_NE (label->getCurrentTextEditor(), nullptr);
    EXPECT_TRUE (pumpUntil ([label] { return label->getCurrentTextEditor()->hasKeyboardFocus (false); }));

    window->type ("0.6");
    window->press (juce::KeyPress::returnKey);
    EXPECT_DOUBLE_EQ (window->knob.getValue(), 0.6);
    EXPECT_EQ (window->knobChanges, 1);
    EXPECT_EQ (window->knob.getInlineEditLabel(), nullptr);

    window->doubleClick ({ 248.0f, 144.0f });
    ASSERT_NE (window->knob.getInlineEditLabel(), nullptr);
    window->type ("0.1");
    // The click outside drops the typed 0.1: the value stays 0.6 and knobChanges stays at the 1
    // from the first entry.
    window->click ({ 350.0f, 20.0f });

    EXPECT_EQ (window->knob.getInlineEditLabel(), nullptr);
    EXPECT_FALSE (window->knob.isInlineEditorOpen());
    EXPECT_DOUBLE_EQ (window->knob.getValue(), 0.6);
    EXPECT_EQ (window->knobChanges, 1);
}
} // namespace
