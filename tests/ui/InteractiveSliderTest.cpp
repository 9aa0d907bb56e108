// The interactive slider: drag rates with and without Shift, the value shown while it is touched,
// the text/value rules (general and filter), and typed entry through the capsule over a name label
// or the in-place label inside a slider without one. Painted headless; the fades run on a clock
// the tests move by hand.

#include "uikit/controls/InteractiveSlider.h"
#include "uikit/controls/Typefaces.h"

#include "support/ComponentSnapshots.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A slider whose fade clocks the test sets.
class ClockedSlider : public InteractiveSlider
{
public:
    // Both clocks the slider asks for return this value, so hold and fade times are set only by
    // advance().
    juce::uint32 now = 100000;

    // Moves the clock and runs one tick directly, with no real timer needed.
    void advance (juce::uint32 ms)
    {
        now += ms;
        timerCallback();
    }

protected:
    juce::uint32 millisecondCounter() const override { return now; }
    juce::int64 wallClockMillis() const override { return now; }
};

// The press time and the event time are both now. The event counts as a drag whenever it is away
// from the press point.
juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                             juce::ModifierKeys mods, int clicks = 1)
{
    const auto time = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             mods,
             juce::MouseInputSource::defaultPressure,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &target,
             &target,
             time,
             downPosition,
             time,
             clicks,
             position != downPosition };
}

const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
const auto leftButtonShift =
    juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);

// Presses at from, drags through each point with its modifiers, and releases at the last point.
struct Drag
{
    juce::Component& target;
    juce::Point<float> from;

    // Each event carries from as its press position, so the slider measures every drag from the
    // same point.
    void down (juce::ModifierKeys mods = leftButton) { target.mouseDown (mouseEvent (target, from, from, mods)); }
    void to (juce::Point<float> p, juce::ModifierKeys mods = leftButton)
    {
        target.mouseDrag (mouseEvent (target, p, from, mods));
        last = p;
    }
    // The release carries no modifiers, at the last dragged point.
    void up() { target.mouseUp (mouseEvent (target, last, from, juce::ModifierKeys())); }

    // The press point is its starting value, so up() with no to() releases where it pressed, which
    // makes a plain click.
    juce::Point<float> last = from;
};

using murok::test::pumpPostedMessages;
using murok::test::pumpUntil;

void pressKey (juce::TextEditor& editor, int keyCode)
{
    editor.keyPressed (juce::KeyPress (keyCode));
    // The field posts its key handling as messages, so nothing is committed or cancelled until
    // these have run.
    ASSERT_TRUE (pumpPostedMessages()); // the field's posted key callbacks
}

void setUpLevelSlider (InteractiveSlider& slider)
{
    slider.setSliderStyle (juce::Slider::LinearVertical);
    // Without snapping, a press does not jump the value to the mouse, so only the drags move it.
    slider.setSliderSnapsToMousePosition (false);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);
    slider.setBounds (41, 96, 72, 336);
}

void setUpKnob (InteractiveSlider& slider)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);
    slider.setBounds (0, 0, 96, 96);
}

//==============================================================================
TEST (InteractiveSliderDrag, ShiftSelectsTheFineRateOnEveryEvent)
{
    InteractiveSlider slider;
    setUpKnob (slider);
    Drag drag { slider, { 48.0f, 48.0f } };

    // The fine rate is already in force on the press itself.
    drag.down (leftButtonShift);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 4000);

    drag.to ({ 148.0f, 48.0f }, leftButtonShift); // 100 px right with Shift: 100 / 4000 of the range
    EXPECT_EQ (slider.getMouseDragSensitivity(), 4000);
    // 100 px at 4000 px for the range adds 0.025 to 0.5.
    EXPECT_NEAR (slider.getValue(), 0.525, 1.0e-9);

    drag.to ({ 198.0f, 48.0f }); // Shift released: 50 px at 500 px for the range
    EXPECT_EQ (slider.getMouseDragSensitivity(), 500);
    // The 50 px since the last event move the value by 50 / 500 = 0.1, on top of the 0.525 already
    // reached.
    EXPECT_NEAR (slider.getValue(), 0.625, 1.0e-9);

    drag.to ({ 198.0f, 28.0f }); // up counts as much as right
    // 20 px up adds 20 / 500 = 0.04.
    EXPECT_NEAR (slider.getValue(), 0.665, 1.0e-9);
    drag.up();
}

// JUCE measures the drag from the mouse-down point at the current rate: without the per-event
// accumulation, pressing Shift after dragging 0.5 up to 0.7 would drop the value to about 0.525.
TEST (InteractiveSliderDrag, ChangingShiftMidDragChangesOnlyWhatFollows)
{
    struct Case
    {
        const char* name;
        void (*setUp) (InteractiveSlider&);
        // Both setups start at 0.5 and each step is one pixel. The level slider moves up and the
        // knob moves right, so both must reach the same values.
        juce::Point<float> from, step;
    };
    const Case cases[] {
        { "level slider", setUpLevelSlider, { 36.0f, 200.0f }, { 0.0f, -1.0f } },
        { "knob", setUpKnob, { 48.0f, 48.0f }, { 1.0f, 0.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        InteractiveSlider slider;
        c.setUp (slider);
        Drag drag { slider, c.from };

        drag.down();
        drag.to (c.from + c.step * 50.0f);
        drag.to (c.from + c.step * 100.0f);
        // 100 px at 500 px for the range: 0.5 + 0.2.
        EXPECT_NEAR (slider.getValue(), 0.7, 1.0e-9);

        drag.to (c.from + c.step * 101.0f, leftButtonShift);
        // One Shift pixel adds 1 / 4000 = 0.00025.
        EXPECT_NEAR (slider.getValue(), 0.70025, 1.0e-9);

        drag.to (c.from + c.step * 141.0f, leftButtonShift);
        // 40 more Shift pixels add 0.01.
        EXPECT_NEAR (slider.getValue(), 0.71025, 1.0e-9);

        drag.to (c.from + c.step * 142.0f);
        // One normal pixel adds 0.002.
        EXPECT_NEAR (slider.getValue(), 0.71225, 1.0e-9);

        drag.to (c.from + c.step * 42.0f, leftButtonShift); // back down 100 px with Shift
        // 100 px back with Shift takes off 0.025: 0.71225 − 0.025 = 0.68725.
        EXPECT_NEAR (slider.getValue(), 0.68725, 1.0e-9);
        drag.up();
    }
}

TEST (InteractiveSliderDrag, ADisabledSliderIgnoresDrags)
{
    InteractiveSlider slider;
    setUpKnob (slider);
    slider.setEnabled (false);
    Drag drag { slider, { 48.0f, 48.0f } };

    drag.down();
    drag.to ({ 148.0f, 48.0f });
    drag.up();
    // A disabled slider takes press, drag and release without moving from 0.5.
    EXPECT_EQ (slider.getValue(), 0.5);
}

//==============================================================================
TEST (InteractiveSliderText, GeneralValuesShowTheirDecimalsAndNeverMinusZero)
{
    InteractiveSlider slider;
    slider.setRange (-30.0, 30.0);

    // Values near zero, including −0.0 and −0.004, show as "0.00" and never as "-0.00". 12.345678
    // rounds to "12.35".
    const std::pair<double, const char*> twoDecimals[] {
        { 0.0, "0.00" },   { -0.0, "0.00" },       { -0.004, "0.00" },  { 0.004, "0.00" },
        { -3.5, "-3.50" }, { 12.345678, "12.35" }, { -30.0, "-30.00" },
    };

    for (const auto& [value, text] : twoDecimals)
        EXPECT_EQ (slider.getTextFromValue (value), text) << value;

    slider.setIntegerDisplay (true);

    // Whole-number display rounds half away from zero, so −2.5 shows as "-3", and −0.4 shows as
    // "0" with no sign.
    const std::pair<double, const char*> integers[] { { 149.6, "150" }, { -0.4, "0" }, { -0.0, "0" }, { -2.5, "-3" } };

    for (const auto& [value, text] : integers)
        EXPECT_EQ (slider.getTextFromValue (value), text) << value;
}

TEST (InteractiveSliderText, TypedGeneralValuesAreRoundedAndClampedOrIgnored)
{
    InteractiveSlider slider;
    slider.setRange (-30.0, 30.0);
    slider.setValue (1.25, juce::dontSendNotification);

    // A comma reads as the decimal point and surrounding spaces are ignored. Results round to two
    // decimals and are clamped to ±30, and a leading plus is accepted. Text that is not a plain
    // decimal number, such as one with an exponent, hex, a trailing sign or two separators, keeps
    // the current 1.25.
    const std::pair<const char*, double> cases[] {
        { "0.004", 0.0 },
        { "-0.004", 0.0 },
        { "1,5", 1.5 },
        { " -2 ", -2.0 },
        { "12.345", 12.35 },
        { "45", 30.0 },
        { "-100", -30.0 },
        { "+3", 3.0 },
        // Unreadable entries keep the current value.
        { "", 1.25 },
        { "   ", 1.25 },
        { "abc", 1.25 },
        { "1e3", 1.25 },
        { "1.5,0", 1.25 },
        { "1..5", 1.25 },
        { "3+", 1.25 },
        { "0x10", 1.25 },
        { "off", 1.25 },
    };

    for (const auto& [text, value] : cases)
    {
        const auto result = slider.getValueFromText (text);
        EXPECT_DOUBLE_EQ (result, value) << "'" << text << "'";
        // Rounding −0.004 to 0 must give +0, not −0.
        EXPECT_FALSE (std::signbit (result) && result == 0.0) << "'" << text << "' gave -0";
    }

    slider.setDecimals (0);
    // With no decimals, a typed 2.6 rounds to the whole 3.
    EXPECT_DOUBLE_EQ (slider.getValueFromText ("2.6"), 3.0);
}

TEST (InteractiveSliderText, FilterKnobsReadAndShowOffAtTheirEnds)
{
    struct Case
    {
        const char* filterParam;
        const char* text;
        double value;
    };
    // The "filterParam" property picks the filter rules. For inputHpf, "off" in any case or
    // spacing and anything below 10, even 9.99, read as 0; 10.4 rounds to 10, "150,5" rounds up to
    // 151, and 25000 clamps to 20000. For inputLpf, "off" and anything above 20000 read as 20001,
    // and 9 rises to 10. Unreadable text keeps 440.
    const Case entries[] {
        { "inputHpf", "off", 0.0 },     { "inputHpf", "OFF", 0.0 },       { "inputHpf", " Off ", 0.0 },
        { "inputHpf", "9.99", 0.0 },    { "inputHpf", "10.4", 10.0 },     { "inputHpf", "25000", 20000.0 },
        { "inputHpf", "150,5", 151.0 }, { "inputHpf", "-5", 0.0 },        { "inputHpf", "junk", 440.0 },
        { "inputLpf", "off", 20001.0 }, { "inputLpf", "20000", 20000.0 }, { "inputLpf", "20000.4", 20001.0 },
        { "inputLpf", "9", 10.0 },      { "inputLpf", "1e4", 440.0 },
    };

    for (const auto& e : entries)
    {
        InteractiveSlider knob;
        knob.getProperties().set ("filterParam", e.filterParam);
        knob.setRange (0.0, 20001.0);
        knob.setValue (440.0, juce::dontSendNotification);
        EXPECT_DOUBLE_EQ (knob.getValueFromText (e.text), e.value) << e.filterParam << " '" << e.text << "'";
    }

    struct Shown
    {
        const char* filterParam;
        double value;
        const char* text;
    };
    // The shown text rounds first. An input high-pass value below 9.5 shows "OFF" and 9.5 shows
    // "10". An input low-pass value of 20000.5 or more shows "OFF". Other sliders show plain
    // numbers.
    const Shown shown[] {
        { "inputHpf", 0.0, "OFF" },       { "inputHpf", 9.4, "OFF" },     { "inputHpf", 9.5, "10" },
        { "inputHpf", 20000.0, "20000" }, { "inputLpf", 20001.0, "OFF" }, { "inputLpf", 20000.5, "OFF" },
        { "inputLpf", 20000.4, "20000" }, { "inputLpf", 10.0, "10" },     { "somethingElse", 0.0, "0" },
    };

    for (const auto& s : shown)
    {
        InteractiveSlider knob;
        knob.getProperties().set ("filterParam", s.filterParam);
        knob.setDecimals (0);
        knob.setIntegerDisplay (true);
        EXPECT_EQ (knob.getTextFromValue (s.value), s.text) << s.filterParam << " " << s.value;
    }
}

//==============================================================================
struct LabelledSlider
{
    // The slider and its label are siblings in one parent, which is where the capsule is added.
    juce::Component parent;
    ClockedSlider slider;
    juce::Label label;
    int notifications = 0;

    LabelledSlider()
    {
        parent.setSize (300, 480);
        setUpLevelSlider (slider);
        slider.setValue (0.25, juce::dontSendNotification);
        label.setText ("IN", juce::dontSendNotification);
        label.setBounds (32, 412, 96, 32);
        parent.addAndMakeVisible (slider);
        parent.addAndMakeVisible (label);
        // From here the slider drives the label's text and alpha.
        slider.setNameLabel (&label);
        slider.onValueChange = [this] { ++notifications; };
    }

    // Members are destroyed in reverse order, so the label goes before the slider. Open editors
    // are closed and the label unlinked first, so the slider never reaches a deleted label.
    ~LabelledSlider()
    {
        slider.dismissInlineEditors();
        slider.setNameLabel (nullptr);
    }

    void click()
    {
        Drag drag { slider, { 36.0f, 200.0f } };
        drag.down();
        drag.up();
    }

    // Delivers a press, a release and then the double click with a click count of 2.
    void doubleClick()
    {
        click();
        slider.mouseDoubleClick (mouseEvent (slider, { 36.0f, 200.0f }, { 36.0f, 200.0f }, leftButton, 2));
    }
};

TEST (InteractiveSliderLabel, FadesFromNameToValueHoldsAndFadesBack)
{
    LabelledSlider s;
    Drag drag { s.slider, { 36.0f, 200.0f } };

    drag.down();
    // State 1: the name starts fading out, and the timer drives it.
    EXPECT_EQ (s.slider.getLabelState(), 1);
    EXPECT_TRUE (s.slider.isTimerRunning());

    s.slider.advance (50);
    // Halfway through a 100 ms fade.
    EXPECT_NEAR (s.label.getAlpha(), 0.5f, 1.0f / 255.0f); // a component keeps its alpha in 8 bits
    EXPECT_EQ (s.label.getText(), "IN");

    s.slider.advance (50); // name faded out: the value takes its place
    EXPECT_EQ (s.slider.getLabelState(), 2);
    EXPECT_EQ (s.label.getText(), "0.25");

    s.slider.advance (50);
    EXPECT_EQ (s.slider.getLabelState(), 3); // still held
    EXPECT_FLOAT_EQ (s.slider.getValueShown(), 1.0f);

    // 50 px up at 500 px for the range adds 0.1 to 0.25.
    drag.to ({ 36.0f, 150.0f }); // the label follows the value while it shows it
    EXPECT_EQ (s.label.getText(), "0.35");

    drag.up();
    // State 4: the release starts the hold.
    EXPECT_EQ (s.slider.getLabelState(), 4);

    s.slider.advance (2499);
    EXPECT_EQ (s.slider.getLabelState(), 4);
    // The hold ends exactly 2500 ms after the release, and state 5 fades the value out.
    s.slider.advance (1);
    EXPECT_EQ (s.slider.getLabelState(), 5);

    s.slider.advance (100);
    // After 100 ms the name is back in state 6, and the painted value is hidden.
    EXPECT_EQ (s.slider.getLabelState(), 6);
    EXPECT_EQ (s.label.getText(), "IN");
    EXPECT_FLOAT_EQ (s.slider.getValueShown(), 0.0f);

    s.slider.advance (50);
    EXPECT_EQ (s.slider.getLabelState(), 0);
    EXPECT_FLOAT_EQ (s.label.getAlpha(), 1.0f);
    // 50 ms later the slider is at rest, with the label opaque and the timer stopped.
    EXPECT_FALSE (s.slider.isTimerRunning());
}

TEST (InteractiveSliderLabel, PressingDuringTheHoldRestartsItWithoutANewFade)
{
    LabelledSlider s;
    s.click();

    // After the click, 200 ms in 50 ms steps bring the label through the fade to the value, and
    // into state 4 because the button is already up.
    for (int i = 0; i < 4; ++i)
        s.slider.advance (50);

    ASSERT_EQ (s.slider.getLabelState(), 4);
    s.slider.advance (2000);

    Drag drag { s.slider, { 36.0f, 200.0f } };
    // A press during the hold keeps the value shown without fading again. The timer stops while
    // the button is held.
    drag.down();
    EXPECT_EQ (s.slider.getLabelState(), 4);
    EXPECT_EQ (s.label.getText(), "0.25");
    EXPECT_FALSE (s.slider.isTimerRunning());

    drag.up();
    s.slider.advance (2000);
    EXPECT_EQ (s.slider.getLabelState(), 4); // 4000 ms after the first press, 2000 after the second
    // The hold is timed afresh from the second release: 2000 ms is not yet enough, and 2500 ms is.
    s.slider.advance (500);
    EXPECT_EQ (s.slider.getLabelState(), 5);
}

//==============================================================================
TEST (InteractiveSliderCapsule, SitsCentredOverTheNameLabel)
{
    LabelledSlider s;
    s.doubleClick();

    auto* capsule = s.slider.getCapsule();
    ASSERT_NE (capsule, nullptr);
    EXPECT_EQ (capsule->getParentComponent(), &s.parent);
    // The label spans 32 to 128, so its centre is at 80. A 64-wide capsule centred there starts at
    // 48, with the label's own y and height.
    EXPECT_EQ (capsule->getBounds(), juce::Rectangle<int> (48, 412, 64, 32));
    // The field is inset 8 px at each side and 2 px at top and bottom of the 64 × 32 capsule.
    EXPECT_EQ (capsule->getTextEditor().getBounds(), juce::Rectangle<int> (8, 2, 48, 28));
    EXPECT_TRUE (capsule->isVisible());
    EXPECT_TRUE (s.label.isVisible()); // kept for the layout, but not seen
    EXPECT_FLOAT_EQ (s.label.getAlpha(), 0.0f);
    EXPECT_TRUE (s.slider.isInlineEditorOpen());
    // The field opens empty, not holding the current value.
    EXPECT_TRUE (capsule->getTextEditor().getText().isEmpty());
}

TEST (InteractiveSliderCapsule, ReturnCommitsTheTypedValueWhichFadesIn)
{
    LabelledSlider s;
    s.doubleClick();
    auto* capsule = s.slider.getCapsule();
    ASSERT_NE (capsule, nullptr);

    capsule->getTextEditor().setText ("0,75", false);
    pressKey (capsule->getTextEditor(), juce::KeyPress::returnKey);

    EXPECT_DOUBLE_EQ (s.slider.getValue(), 0.75);
    EXPECT_EQ (s.notifications, 1);
    EXPECT_FALSE (s.slider.isInlineEditorOpen());
    EXPECT_EQ (s.label.getText(), "0.75");
    // A commit goes straight to showing the new value, in state 2, and sends exactly one
    // notification.
    EXPECT_EQ (s.slider.getLabelState(), 2);

    // The capsule fades out and deletes itself; the slider forgets it.
    EXPECT_TRUE (pumpUntil ([&] { return s.slider.getCapsule() == nullptr; }));
    // Only the slider and the label are left in the parent.
    EXPECT_EQ (s.parent.getNumChildComponents(), 2);
}

TEST (InteractiveSliderCapsule, CommittingTheCurrentValueOrJunkSendsNothing)
{
    // "0.254" rounds to the current 0.25. The empty entry and the unreadable ones keep 0.25, so
    // none of them may notify.
    for (const auto* typed : { "0.25", "0,25", "0.254", "", "abc", "1e3" })
    {
        LabelledSlider s;
        s.doubleClick();
        auto* capsule = s.slider.getCapsule();
        ASSERT_NE (capsule, nullptr);

        capsule->getTextEditor().setText (typed, false);
        pressKey (capsule->getTextEditor(), juce::KeyPress::returnKey);

        EXPECT_DOUBLE_EQ (s.slider.getValue(), 0.25) << "'" << typed << "'";
        EXPECT_EQ (s.notifications, 0) << "'" << typed << "'";
        EXPECT_FALSE (s.slider.isInlineEditorOpen());
    }
}

TEST (InteractiveSliderCapsule, EscapeLeavesTheValueAndTheNameFadesBackIn)
{
    LabelledSlider s;
    s.doubleClick();
    auto* capsule = s.slider.getCapsule();
    ASSERT_NE (capsule, nullptr);

    capsule->getTextEditor().setText ("0.9", false);
    pressKey (capsule->getTextEditor(), juce::KeyPress::escapeKey);

    EXPECT_DOUBLE_EQ (s.slider.getValue(), 0.25);
    EXPECT_EQ (s.notifications, 0);
    EXPECT_FALSE (s.slider.isInlineEditorOpen());
    // Escape goes straight to state 6, fading the name back in.
    EXPECT_EQ (s.slider.getLabelState(), 6);
    EXPECT_EQ (s.label.getText(), "IN");

    s.slider.advance (50);
    EXPECT_EQ (s.slider.getLabelState(), 0);
    EXPECT_FLOAT_EQ (s.label.getAlpha(), 1.0f);
}

TEST (InteractiveSliderCapsule, DoubleClickWhileOneFadesOutIsIgnored)
{
    LabelledSlider s;
    s.doubleClick();
    juce::Component::SafePointer<InlineInputCapsule> first (s.slider.getCapsule());
    ASSERT_NE (first, nullptr);

    // dismiss() starts a fade-out and leaves the capsule in the parent until the fade ends.
    first->dismiss(); // now fading out, still there
    ASSERT_TRUE (first->isClosing());

    s.doubleClick();
    EXPECT_EQ (s.slider.getCapsule(), first.getComponent());
    EXPECT_FALSE (s.slider.isInlineEditorOpen());
    // No second capsule is made: the parent holds the slider, the label and the closing capsule.
    EXPECT_EQ (s.parent.getNumChildComponents(), 3);
}

TEST (InteractiveSliderCapsule, DismissingInlineEditorsClosesItAtOnceWithoutCallbacks)
{
    LabelledSlider s;
    s.doubleClick();
    juce::Component::SafePointer<InlineInputCapsule> capsule (s.slider.getCapsule());
    ASSERT_NE (capsule, nullptr);
    capsule->getTextEditor().setText ("0.9", false);

    // The capsule is deleted within this call, with no onDismiss or commit.
    s.slider.dismissInlineEditors();

    EXPECT_EQ (capsule.getComponent(), nullptr);
    EXPECT_EQ (s.slider.getCapsule(), nullptr);
    EXPECT_FALSE (s.slider.isInlineEditorOpen());
    EXPECT_NE (s.slider.getLabelState(), 6); // onDismiss would have started the name fade
    EXPECT_EQ (s.label.getText(), "IN");
    EXPECT_FLOAT_EQ (s.label.getAlpha(), 1.0f);

    // Running whatever the field had posted must still leave 0.25 and no notification.
    ASSERT_TRUE (pumpPostedMessages()); // the field's posted callbacks, if any
    EXPECT_DOUBLE_EQ (s.slider.getValue(), 0.25);
    EXPECT_EQ (s.notifications, 0);
}

//==============================================================================
struct UnlabelledKnob
{
    ClockedSlider knob;
    int notifications = 0;

    UnlabelledKnob()
    {
        setUpKnob (knob);
        knob.setValue (0.25, juce::dontSendNotification);
        // The in-place field takes its typeface and colour from these value-text settings.
        knob.setValueFont ("Jost", juce::Font::bold);
        knob.setValueFontHeight (21.0f);
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff2d2d2d));
        knob.onValueChange = [this] { ++notifications; };
    }

    void doubleClick()
    {
        Drag drag { knob, { 48.0f, 48.0f } };
        drag.down();
        drag.up();
        knob.mouseDoubleClick (mouseEvent (knob, { 48.0f, 48.0f }, { 48.0f, 48.0f }, leftButton, 2));
    }
};

TEST (InteractiveSliderInPlaceLabel, SitsCentredInsideTheSliderWithAnEmptyField)
{
    UnlabelledKnob k;
    k.doubleClick();

    auto* label = k.knob.getInlineEditLabel();
    ASSERT_NE (label, nullptr);
    // Full width, and vertically centred: (96 − 23) / 2 = 36.5, truncated to 36.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 36, 96, 23));
    EXPECT_TRUE (k.knob.isInlineEditorOpen());
    // While the field is open the painted value is hidden.
    EXPECT_FLOAT_EQ (k.knob.getValueShown(), 0.0f);

    auto* editor = label->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->getText().isEmpty());
    EXPECT_FALSE (editor->isMultiLine());
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colour (0xff2d2d2d));
    EXPECT_EQ (editor->getFont().getTypefaceName(), "Jost");
}

TEST (InteractiveSliderInPlaceLabel, ReturnCommitsAndTheLabelIsDeletedLater)
{
    UnlabelledKnob k;
    k.doubleClick();
    juce::Component::SafePointer<InteractiveSlider::InlineEditLabel> label (k.knob.getInlineEditLabel());
    ASSERT_NE (label, nullptr);

    label->getCurrentTextEditor()->setText ("0.6", false);
    label->getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The label outlives the key press and is deleted only once posted messages run.
    ASSERT_TRUE (pumpUntil ([&label] { return label == nullptr; }));

    EXPECT_DOUBLE_EQ (k.knob.getValue(), 0.6);
    EXPECT_EQ (k.notifications, 1);
    EXPECT_FALSE (k.knob.isInlineEditorOpen());
    // After the commit the painted value shows again.
    EXPECT_FLOAT_EQ (k.knob.getValueShown(), 1.0f);
    EXPECT_EQ (k.knob.getInlineEditLabel(), nullptr);
    EXPECT_EQ (label.getComponent(), nullptr); // retired, then deleted on a later message
    // No retired label is left pending once the deletion has happened.
    EXPECT_EQ (k.knob.getRetiredEditorCount(), 0u);
}

TEST (InteractiveSliderInPlaceLabel, EscapeChangesNothing)
{
    UnlabelledKnob k;
    k.doubleClick();
    auto* label = k.knob.getInlineEditLabel();
    ASSERT_NE (label, nullptr);

    label->getCurrentTextEditor()->setText ("0.6", false);
    // The key press is followed by pumping the posted messages, so the label is gone by the checks
    // below.
    pressKey (*label->getCurrentTextEditor(), juce::KeyPress::escapeKey);

    EXPECT_DOUBLE_EQ (k.knob.getValue(), 0.25);
    EXPECT_EQ (k.notifications, 0);
    EXPECT_FALSE (k.knob.isInlineEditorOpen());
    EXPECT_EQ (k.knob.getInlineEditLabel(), nullptr);
}

TEST (InteractiveSliderInPlaceLabel, DismissingDeletesItWithoutCommitting)
{
    UnlabelledKnob k;
    k.doubleClick();
    juce::Component::SafePointer<InteractiveSlider::InlineEditLabel> label (k.knob.getInlineEditLabel());
    ASSERT_NE (label, nullptr);
    label->getCurrentTextEditor()->setText ("0.6", false);

    k.knob.dismissInlineEditors();

    EXPECT_EQ (label.getComponent(), nullptr);
    // Dismissing removes the label from the slider at once, not on a later message.
    EXPECT_EQ (k.knob.getNumChildComponents(), 0);
    EXPECT_FALSE (k.knob.isInlineEditorOpen());
    EXPECT_EQ (k.knob.getRetiredEditorCount(), 0u);

    ASSERT_TRUE (pumpPostedMessages()); // the field's posted callbacks, if any
    EXPECT_DOUBLE_EQ (k.knob.getValue(), 0.25);
    EXPECT_EQ (k.notifications, 0);
}

TEST (InteractiveSliderInPlaceLabel, ASliderDeletedWhileEditingTakesItsLabelWithIt)
{
    auto k = std::make_unique<UnlabelledKnob>();
    k->doubleClick();
    juce::Component::SafePointer<InteractiveSlider::InlineEditLabel> label (k->knob.getInlineEditLabel());
    ASSERT_NE (label, nullptr);

    // Deleting the slider must delete its open label with it.
    k.reset();
    EXPECT_EQ (label.getComponent(), nullptr);
    ASSERT_TRUE (pumpPostedMessages()); // nothing posted may reach the gone slider
}

TEST (InteractiveSliderPaintedValue, ShowsAfterReleaseHoldsAndFadesOver500Ms)
{
    UnlabelledKnob k;
    Drag drag { k.knob, { 48.0f, 48.0f } };
    drag.down();
    // The value is painted at full strength from the press.
    EXPECT_FLOAT_EQ (k.knob.getValueShown(), 1.0f);
    drag.up();
    // After the release the whole 2500 ms hold is one timer interval.
    EXPECT_EQ (k.knob.getTimerInterval(), 2500);

    k.knob.advance (2500); // the hold ends: the fade starts
    // The fade then ticks every 33 ms. Its first tick still shows the value in full.
    EXPECT_EQ (k.knob.getTimerInterval(), 33);
    EXPECT_FLOAT_EQ (k.knob.getValueShown(), 1.0f);

    k.knob.advance (250);
    EXPECT_FLOAT_EQ (k.knob.getValueShown(), 0.5f);

    k.knob.advance (250);
    // The 500 ms fade is linear, at 0.5 after 250 ms. At its end the value is hidden and the timer
    // stops.
    EXPECT_FLOAT_EQ (k.knob.getValueShown(), 0.0f);
    EXPECT_FALSE (k.knob.isTimerRunning());
}
} // namespace

//==============================================================================
// What the user sees: the value painted over a knob without a name label (fully shown and half
// faded), the capsule with a typed entry over a name label, and the in-place field of a knob.
namespace snapshots
{
using murok::test::matchesReference;
using murok::test::paintComponent;

// A light page colour, so the painted snapshots have a background.
const auto page = juce::Colour (0xfff2f2f2);

TEST (InteractiveSliderSnapshots, ValuePaintedOverAKnob)
{
    UnlabelledKnob k;
    Drag drag { k.knob, { 48.0f, 48.0f } };
    drag.down();
    drag.to ({ 48.0f, 30.0f });
    drag.up();
    // 18 px up at 500 px for the range adds 0.036 to 0.25.
    ASSERT_NEAR (k.knob.getValue(), 0.286, 1.0e-9);
    EXPECT_TRUE (matchesReference (paintComponent (k.knob, 96, 96, 2.0f, page), "InteractiveSliderValueOverKnob"));

    // The 2500 ms hold and then half of the 500 ms fade.
    k.knob.advance (2500);
    k.knob.advance (250);
    ASSERT_FLOAT_EQ (k.knob.getValueShown(), 0.5f);
    EXPECT_TRUE (
        matchesReference (paintComponent (k.knob, 96, 96, 2.0f, page), "InteractiveSliderValueOverKnobHalfFaded"));

    k.knob.advance (250);
    EXPECT_TRUE (matchesReference (paintComponent (k.knob, 96, 96, 2.0f, page), "InteractiveSliderKnobAtRest"));
}

TEST (InteractiveSliderSnapshots, CapsuleOverTheNameLabel)
{
    juce::Component panel;
    panel.setSize (160, 64);
    InteractiveSlider slider;
    slider.setRange (0.0, 1.0);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff1c1c1c));
    juce::Label label;
    label.setFont (juce::Font (VrkUI::jostBlackTypeface()).withHeight (26.0f));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colour (0xff2d2d2d));
    label.setText ("CLAMP", juce::dontSendNotification);
    label.setBounds (32, 16, 96, 32);
    panel.addAndMakeVisible (label);
    panel.addAndMakeVisible (slider);
    // A 1 × 1 slider is enough, because the capsule is placed by the label's bounds, not the
    // slider's.
    slider.setBounds (0, 0, 1, 1);
    slider.setNameLabel (&label);

    slider.mouseDoubleClick (mouseEvent (slider, {}, {}, leftButton, 2));
    auto* capsule = slider.getCapsule();
    ASSERT_NE (capsule, nullptr);
    // The snapshot is taken only once the capsule has finished fading in.
    ASSERT_TRUE (pumpUntil ([capsule] { return capsule->getAlpha() >= 1.0f; }));
    // This text is only typed into the field and never committed.
    capsule->getTextEditor().setText ("-1,5", false);

    EXPECT_TRUE (matchesReference (paintComponent (panel, 160, 64, 2.0f, page), "InteractiveSliderCapsule"));

    // Locals are destroyed in reverse order, so the label goes before the slider. The capsule is
    // closed and the label unlinked first.
    slider.dismissInlineEditors();
    slider.setNameLabel (nullptr);
}

TEST (InteractiveSliderSnapshots, InPlaceFieldInsideAKnob)
{
    UnlabelledKnob k;
    k.doubleClick();
    auto* label = k.knob.getInlineEditLabel();
    ASSERT_NE (label, nullptr);
    // The snapshot shows the field holding "0.6" before any commit.
    label->getCurrentTextEditor()->setText ("0.6", false);

    EXPECT_TRUE (matchesReference (paintComponent (k.knob, 96, 96, 2.0f, page), "InteractiveSliderInPlaceField"));
}
} // namespace snapshots
