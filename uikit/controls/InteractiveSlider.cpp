/*
 * A slider that shows its value in one of two ways, chosen by whether it has a name label. With a
 * label, a 16 ms timer runs a cross-fade through labelState: 0 idle, 1 name fading out, 2 value
 * fading in, 3 held while pressed, 4 hold after release, 5 value fading out, 6 name fading in.
 * Without a label, paint draws the value text itself, holds it 2.5 s, then fades it out over 500
 * ms on a 33 ms timer. valueShown carries the value's visibility to paint and valueChanged. A
 * double-click opens a capsule over the label, or an inline edit label without one;
 * inlineEditorOpen pauses the fades while either is open.
 */
#include "uikit/controls/InteractiveSlider.h"

#include "uikit/controls/SliderValueFont.h"

#include <cmath>

namespace
{
constexpr int fadeTimerMs = 16;
constexpr int ownHoldMs = 2500;
constexpr int ownFadeTimerMs = 33;
constexpr int ownFadeMs = 500;

// jmax guards against a zero duration. Example: 40 ms of an 80 ms fade gives 0.5, and anything
// past 80 gives 1.
float fadeFraction (float elapsedMs, int durationMs)
{
    return juce::jlimit (0.0f, 1.0f, elapsedMs / (float) juce::jmax (durationMs, 1));
}
} // namespace

// There is no built-in text box, because the value shows in the name label or is drawn by paint.
InteractiveSlider::InteractiveSlider() { setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0); }

InteractiveSlider::~InteractiveSlider()
{
    // Clearing the label first means the restoreNameLabel call inside dismissInlineEditors leaves
    // the label's text, alpha and visibility alone.
    nameLabel = nullptr;
    dismissInlineEditors();
}

//==============================================================================
void InteractiveSlider::setNameLabel (juce::Label* label)
{
    nameLabel = label;

    // Only the first non-empty label text is kept as the name; a later label does not replace it.
    if (label != nullptr && nameText.isEmpty())
        nameText = label->getText();
}

void InteractiveSlider::setValueFont (const juce::String& family, int styleFlags)
{
    valueFontFamily = family;
    valueFontStyle = styleFlags;
    repaint();
}

void InteractiveSlider::setValueFontHeight (float height)
{
    valueFontHeight = height;
    repaint();
}

void InteractiveSlider::setDecimals (int newDecimals)
{
    decimals = newDecimals;
    repaint();
}

void InteractiveSlider::setIntegerDisplay (bool shouldRoundToIntegers)
{
    integerDisplay = shouldRoundToIntegers;
    repaint();
}

void InteractiveSlider::setDrawsValueText (bool shouldDraw)
{
    drawsValueText = shouldDraw;
    repaint();
}

juce::uint32 InteractiveSlider::millisecondCounter() const { return juce::Time::getMillisecondCounter(); }
juce::int64 InteractiveSlider::wallClockMillis() const { return juce::Time::currentTimeMillis(); }

//==============================================================================
bool InteractiveSlider::dragFollowsSensitivity (const juce::ModifierKeys& mods) const
{
    // Only drags measured from the mouse-down point use the sensitivity; velocity drags (Ctrl, Alt
    // or Command swaps to them by default) and sliders that jump to the mouse do not.
    const auto velocity =
        getVelocityBasedMode()
        != (getVelocityModeIsSwappable() && mods.testFlags (juce::ModifierKeys::ctrlAltCommandModifiers));
    if (velocity)
        return false;

    // Rotary drag styles always measure from the mouse-down point, and linear ones do unless they
    // jump to the mouse. The velocity test above works as an exclusive-or. For example, velocity
    // mode off, swappable, with Ctrl held, counts as a velocity drag.
    switch (getSliderStyle())
    {
        case RotaryHorizontalDrag:
        case RotaryVerticalDrag:
        case RotaryHorizontalVerticalDrag:
            return true;

        case LinearHorizontal:
        case LinearVertical:
        case LinearBar:
        case LinearBarVertical:
            return ! getSliderSnapsToMousePosition();

        case Rotary:
        case IncDecButtons:
        case TwoValueHorizontal:
        case TwoValueVertical:
        case ThreeValueHorizontal:
        case ThreeValueVertical:
        default:
            return false;
    }
}

void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    // Shift picks the fine pixel count for the whole drag; mouseDrag re-checks it on every move,
    // so pressing or releasing Shift mid-drag takes effect.
    setMouseDragSensitivity (e.mods.isShiftDown() ? fineDragPixelCount : dragPixels);
    scaledDrag.begin (e.position);
    juce::Slider::mouseDown (e);

    // A new press cancels any hold or fade still running from an earlier one.
    stopTimer();
    ownFadeRunning = false;

    if (nameLabel != nullptr)
        startNameToValueFade();
    else
        showOwnValueText();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    const auto pixels = e.mods.isShiftDown() ? fineDragPixelCount : dragPixels;
    setMouseDragSensitivity (pixels);

    const auto position = scaledDrag.positionFor (e.position, pixels);

    // The remapped position is used only where the Slider measures from the press; otherwise the
    // event passes through unchanged.
    if (dragFollowsSensitivity (e.mods))
        juce::Slider::mouseDrag (e.withNewPosition (position));
    else
        juce::Slider::mouseDrag (e);
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    if (nameLabel == nullptr)
    {
        showOwnValueText();
        stopTimer();
        ownFadeRunning = false;
        // The first tick after the 2500 ms hold only starts the fade (see tickOwnValueFade).
        startTimer (ownHoldMs);
        return;
    }

    // A release that finds the label idle runs the name-to-value fade anyway, so every release
    // ends with the value shown.
    if (labelState == 0)
        startNameToValueFade();

    // released sends state 2 on to the hold (4) instead of to 3, and ends state 3.
    released = true;

    if (labelState == 3)
        enterLabelState (4);

    startTimer (fadeTimerMs);
}

//==============================================================================
void InteractiveSlider::enterLabelState (int newState)
{
    labelState = newState;
    // Every state's elapsed time is measured from this stamp.
    stateStart = millisecondCounter();
}

void InteractiveSlider::startNameToValueFade()
{
    if (nameLabel == nullptr)
        return;

    if (labelState == 4 && nameLabel->getAlpha() >= 0.99f && valueShown >= 0.99f)
    {
        // A press during the hold keeps the value up; the hold restarts when the press ends.
        stateStart = millisecondCounter();
        return;
    }

    if (nameText.isNotEmpty())
        nameLabel->setText (nameText, juce::dontSendNotification);

    nameLabel->setAlpha (1.0f);
    // Any other state, even mid fade-out, restarts from the full name: alpha 1, value hidden,
    // state 1.
    valueShown = 0.0f;
    released = false;
    enterLabelState (1);
    startTimer (fadeTimerMs);
}

void InteractiveSlider::showOwnValueText()
{
    // Callers start their own hold timer after this.
    stopTimer();
    ownFadeRunning = false;
    valueShown = 1.0f;

    if (nameLabel != nullptr)
    {
        nameLabel->setText (valueText(), juce::dontSendNotification);
        nameLabel->setAlpha (1.0f);
        nameLabel->setVisible (true);
    }

    repaint();
}

void InteractiveSlider::restoreNameLabel()
{
    // With valueShown at 0, paint draws no value text and valueChanged stops rewriting the label.
    valueShown = 0.0f;

    if (nameLabel != nullptr)
    {
        if (nameText.isNotEmpty())
            nameLabel->setText (nameText, juce::dontSendNotification);

        nameLabel->setAlpha (1.0f);
        nameLabel->setVisible (true);
    }

    repaint();
}

void InteractiveSlider::timerCallback()
{
    if (nameLabel != nullptr)
        tickLabelCrossFade();
    else
        tickOwnValueFade();
}

void InteractiveSlider::tickLabelCrossFade()
{
    // The label state is left where it was; closing the capsule, or committing into it, restarts
    // the timer.
    if (inlineEditorOpen)
    {
        stopTimer();
        return;
    }

    auto& label = *nameLabel;
    const auto elapsed = (float) (millisecondCounter() - stateStart);

    switch (labelState)
    {
        case 1:
        {
            const auto f = fadeFraction (elapsed, nameFadeOutMs);
            valueShown = 0.0f;
            label.setAlpha (1.0f - f);

            if (f >= 1.0f)
            {
                // The text changes to the value while the label is fully transparent, so the swap
                // is never seen.
                label.setText (valueText(), juce::dontSendNotification);
                label.setAlpha (0.0f);
                enterLabelState (2);
            }
            break;
        }

        case 2:
        {
            const auto f = fadeFraction (elapsed, valueFadeInMs);
            valueShown = f;
            label.setAlpha (f);

            // Still pressed, the value waits in state 3; already released, it goes straight to the
            // hold.
            if (f >= 1.0f)
                enterLabelState (released ? 4 : 3);
            break;
        }

        case 3:
            valueShown = 1.0f;
            label.setAlpha (1.0f);

            if (released)
                enterLabelState (4);
            break;

        case 4:
            valueShown = 1.0f;
            label.setAlpha (1.0f);

            // The hold lasts holdMs from entering state 4, or from the last press during the hold.
            if (elapsed >= (float) holdMs)
                enterLabelState (5);
            break;

        case 5:
        {
            const auto f = fadeFraction (elapsed, valueFadeOutMs);
            valueShown = 1.0f - f;
            label.setAlpha (1.0f - f);

            if (f >= 1.0f)
            {
                // The name comes back while the label is invisible, ready to fade in.
                if (nameText.isNotEmpty())
                    label.setText (nameText, juce::dontSendNotification);

                label.setAlpha (0.0f);
                valueShown = 0.0f;
                enterLabelState (6);
            }
            break;
        }

        case 6:
        {
            const auto f = fadeFraction (elapsed, nameFadeInMs);
            label.setAlpha (f);

            if (f >= 1.0f)
            {
                // Back to idle, so the timer stops until the next press.
                enterLabelState (0);
                stopTimer();
            }
            break;
        }

        case 0:
        default:
            stopTimer();
            break;
    }

    // A repaint on every tick keeps paint's value-text alpha in step with valueShown.
    repaint();
}

void InteractiveSlider::tickOwnValueFade()
{
    if (! ownFadeRunning)
    {
        ownFadeRunning = true;
        // The own-value fade is timed on the wall clock, and its first tick only stamps the start
        // and switches to the 33 ms interval.
        ownFadeStart = wallClockMillis();
        startTimer (ownFadeTimerMs);
        return;
    }

    const auto elapsed = wallClockMillis() - ownFadeStart;
    // Example: 250 ms into the fade gives valueShown 0.5.
    valueShown = juce::jlimit (0.0f, 1.0f, 1.0f - (float) elapsed / (float) ownFadeMs);
    repaint();

    // Ends once 500 ms have passed; restoreNameLabel then sets valueShown to 0.
    if (elapsed > ownFadeMs - 1)
    {
        stopTimer();
        restoreNameLabel();
    }
}

//==============================================================================
void InteractiveSlider::valueChanged()
{
    repaint();

    // The label text follows the value only while the value is at least partly showing and no
    // editor is open.
    if (! inlineEditorOpen && nameLabel != nullptr && valueShown > 0.0f)
        nameLabel->setText (valueText(), juce::dontSendNotification);
}

VrkUI::SliderTextRules InteractiveSlider::textRules() const
{
    VrkUI::SliderTextRules rules;
    // The filter is read from the component's properties on every call, so a changed property
    // applies to the next text.
    rules.filter = VrkUI::SliderTextRules::filterFromProperty (getProperties()[VrkUI::SliderTextRules::filterProperty]);
    rules.decimals = decimals;
    rules.integerDisplay = integerDisplay;
    return rules;
}

juce::String InteractiveSlider::getTextFromValue (double value)
{
    return VrkUI::sliderTextFromValue (value, textRules());
}

double InteractiveSlider::getValueFromText (const juce::String& text)
{
    // The current value and range are passed to sliderValueFromText together with the text.
    return VrkUI::sliderValueFromText (text, getValue(), getMinimum(), getMaximum(), textRules());
}

juce::String InteractiveSlider::valueText() { return getTextFromValue (getValue()); }

juce::Font InteractiveSlider::valueTextFont() const
{
    return VrkUI::sliderValueFont (valueFontFamily, valueFontHeight, valueFontStyle);
}

void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    if (! drawsValueText || inlineEditorOpen || valueShown <= 0.0f)
        return;

    const auto colour = findColour (juce::Slider::textBoxTextColourId);
    // Example: a colour alpha of 200 with valueShown 0.5 gives 100. jmin keeps the result within
    // 255.
    const auto alpha = juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * valueShown));
    g.setColour (colour.withAlpha ((juce::uint8) alpha));
    g.setFont (valueTextFont());

    // The box is the font height plus 6, centred vertically. Example: height 14 gives a 20-pixel
    // box at y = 10 in a 40-pixel slider.
    const auto boxHeight = juce::roundToInt (valueFontHeight + 6.0f);
    g.drawFittedText (valueText(), 0, (getHeight() - boxHeight) / 2, getWidth(), boxHeight,
                      juce::Justification::centred, 1);
}

//==============================================================================
void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // Ignored while an editor is already open or the slider is disabled.
    if (inlineEditorOpen || ! isEnabled())
        return;

    if (nameLabel != nullptr)
        openCapsule();
    else
        openInlineEditLabel();
}

void InteractiveSlider::openCapsule()
{
    // A capsule that is still fading out finishes first.
    if (capsule != nullptr)
        return;

    // The cross-fade is cancelled and reset to idle before the capsule opens.
    stopTimer();
    labelState = 0;
    released = false;
    valueShown = 0.0f;
    inlineEditorOpen = true;

    // Invisible but still shown, so the layout keeps the label's space.
    nameLabel->setAlpha (0.0f);

    // The capsule deletes itself at the end of its fade-out. capsule is cleared by onClosed, or by
    // dismissInlineEditors.
    auto* newCapsule = new InlineInputCapsule();
    capsule = newCapsule;

    juce::Component::SafePointer<InteractiveSlider> self (this);

    // Each callback captures a SafePointer, so a slider deleted while the capsule is fading is
    // never called.
    newCapsule->onCommit = [self] (const juce::String& text) {
        if (self != nullptr)
            self->commitCapsuleText (text);
    };

    newCapsule->onDismiss = [self] {
        if (self == nullptr)
            return;

        self->inlineEditorOpen = false;

        if (auto* label = self->nameLabel.getComponent())
        {
            if (self->nameText.isNotEmpty())
                label->setText (self->nameText, juce::dontSendNotification);

            label->setAlpha (0.0f);
        }

        // After a dismiss the label fades the name back in (state 6) from alpha 0.
        self->enterLabelState (6);
        self->startTimer (fadeTimerMs);
    };

    newCapsule->onClosed = [self] {
        if (self != nullptr)
            self->capsule = nullptr;
    };

    auto* parent = nameLabel->getParentComponent();
    // The capsule is centred on the label's bounds, which are in the label parent's coordinates.
    newCapsule->open (parent != nullptr ? parent : this, nameLabel->getBounds(),
                      findColour (juce::Slider::textBoxTextColourId));
}

void InteractiveSlider::setValueFromEntry (const juce::String& text)
{
    auto value = getValueFromText (text);

    // -0.0 compares equal to 0.0, so this stores +0.
    if (value == 0.0)
        value = 0.0; // never -0

    // Text that parses to the current value sends nothing. A changed value notifies listeners
    // synchronously, before this returns.
    if (value != getValue())
        setValue (value, juce::sendNotificationSync);
}

void InteractiveSlider::commitCapsuleText (const juce::String& text)
{
    setValueFromEntry (text);
    inlineEditorOpen = false;

    if (auto* label = nameLabel.getComponent())
    {
        // The new value fades in from state 2. Because released is set, it then goes to the hold
        // (4) and finally fades back to the name.
        label->setText (valueText(), juce::dontSendNotification);
        label->setAlpha (0.0f);
        valueShown = 0.0f;
        released = true;
        enterLabelState (2);
        startTimer (fadeTimerMs);
    }
}

void InteractiveSlider::openInlineEditLabel()
{
    inlineEditorOpen = true;
    // valueShown drops to 0, so paint stops drawing the value text under the editor.
    restoreNameLabel();

    const auto colour = findColour (juce::Slider::textBoxTextColourId);
    auto* label = new InlineEditLabel (colour, valueFontHeight, valueFontFamily, valueFontStyle);
    addAndMakeVisible (label);

    const auto fontHeight = juce::roundToInt (valueFontHeight);
    // Example: slider height 40 and font height 14 give y = (40 - 14 - 2) / 2 = 12 and a label 16
    // tall.
    label->setBounds (0, juce::jmax ((getHeight() - fontHeight - 2) / 2, 0), getWidth(), fontHeight + 2);
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, colour);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (juce::Font (valueFontFamily, valueFontHeight, valueFontStyle));
    label->setText ({}, juce::dontSendNotification);
    // Editing opens on a single or double click, and losing focus discards the typed text, leaving
    // the label empty.
    label->setEditable (true, true, true);

    juce::Component::SafePointer<InteractiveSlider> self (this);
    juce::Component::SafePointer<InlineEditLabel> safeLabel (label);

    label->onEditorHide = [self, safeLabel] {
        if (self != nullptr && safeLabel != nullptr)
            self->commitInlineLabelText (safeLabel.getComponent());
    };

    // showEditor builds the field through InlineEditLabel::createEditorComponent; the lines below
    // then adjust it.
    label->showEditor();

    if (auto* editor = label->getCurrentTextEditor())
    {
        editor->setText ({}, false);
        editor->setMultiLine (false);
        editor->setCaretPosition (0);
        editor->setJustification (juce::Justification::centred);
        // The top indent centres the text. Example: a label 16 tall with font height 14 gives an
        // indent of 1.
        editor->setIndents (0,
                            juce::jmax (juce::roundToInt (((float) label->getHeight() - valueFontHeight) / 2.0f), 0));
        editor->setColour (juce::CaretComponent::caretColourId, colour);

        if (editor->isShowing())
            editor->grabKeyboardFocus();
        editor->setCaretVisible (true);
    }
}

void InteractiveSlider::commitInlineLabelText (InlineEditLabel* label)
{
    // Return has stored the typed text in the label; Escape and focus loss left it empty, which
    // reads as the current value and so changes nothing.
    setValueFromEntry (label->getText().trim());

    inlineEditorOpen = false;
    // After an entry the value shows at full for ownHoldMs, then fades as after a drag.
    showOwnValueText();
    stopTimer();
    ownFadeRunning = false;
    startTimer (ownHoldMs);

    // The label is still inside its own editor-closing code: it is deleted on the next message.
    removeChildComponent (label);
    label->setVisible (false);
    retiredEditors.retire (std::unique_ptr<juce::Component> (label));
}

// Returns the first child of that type, or nullptr if there is none.
InteractiveSlider::InlineEditLabel* InteractiveSlider::getInlineEditLabel() const noexcept
{
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<InlineEditLabel*> (child))
            return label;

    return nullptr;
}

void InteractiveSlider::dismissInlineEditors()
{
    if (auto* open = capsule.getComponent())
    {
        open->stopTimer();
        // The callbacks are cleared first, so deleting the capsule now, without its fade, runs
        // none of them.
        open->onCommit = nullptr;
        open->onDismiss = nullptr;
        open->onClosed = nullptr;
        open->setVisible (false);
        delete open;
        capsule = nullptr;
    }

    // Walked backwards because removing a child shifts the indices of those after it.
    for (auto i = getNumChildComponents(); --i >= 0;)
    {
        if (auto* label = dynamic_cast<InlineEditLabel*> (getChildComponent (i)))
        {
            // Nothing that hiding or deleting the label sets off may commit it or retire it again.
            label->onEditorShow = nullptr;
            label->onEditorHide = nullptr;
            label->setVisible (false);
            removeChildComponent (label);
            delete label;
        }
    }

    // Afterwards no editor is open, the name is back, and no fade is running.
    inlineEditorOpen = false;
    restoreNameLabel();
    stopTimer();
}
