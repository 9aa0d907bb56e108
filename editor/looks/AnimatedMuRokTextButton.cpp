/*
 * Runs the colour fades of a character toggle. Each hook that may change its look only registers
 * it with the shared ticker, and tick does the work. Each tick works out the wanted colours from
 * the toggle state and the pointer. A new target restarts the fade from the colours shown now, and
 * a finished fade leaves the ticker. The look-and-feel reads currentFill and currentText from here
 * while drawing.
 */
#include "editor/looks/AnimatedMuRokTextButton.h"

#include "editor/looks/CharacterToggleColours.h"

AnimatedMuRokTextButton::AnimatedMuRokTextButton (const juce::String& name) : juce::TextButton (name)
{
    // All three colour sets start equal, so the first tick finds no change and the button shows
    // its resting colours at once instead of fading in.
    const auto colours = characterToggleColours (getToggleState(), isActive());
    currentFill = targetFill = fromFill = colours.fill;
    currentText = targetText = fromText = colours.text;
}

// Leaves the ticker before the button is gone.
AnimatedMuRokTextButton::~AnimatedMuRokTextButton() { VrkUiTicker::getInstance().removeClient (this); }

bool AnimatedMuRokTextButton::isActive() const { return isMouseOver (true) || getState() == juce::Button::buttonDown; }

// A toggle state set by the host through an attachment also ends here (JUCE's setToggleState
// calls buttonStateChanged), so no change of state goes unseen.
void AnimatedMuRokTextButton::followState() { VrkUiTicker::getInstance().addClient (this); }

void AnimatedMuRokTextButton::buttonStateChanged()
{
    juce::TextButton::buttonStateChanged();
    followState();
}

void AnimatedMuRokTextButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    followState();
}

void AnimatedMuRokTextButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    followState();
}

void AnimatedMuRokTextButton::enablementChanged()
{
    juce::TextButton::enablementChanged();
    followState();
}

void AnimatedMuRokTextButton::tick()
{
    const auto colours = characterToggleColours (getToggleState(), isActive());

    if (colours.fill != targetFill || colours.text != targetText)
    {
        // From what is shown now, so a change halfway through a fade carries on from there.
        fromFill = currentFill;
        fromText = currentText;
        targetFill = colours.fill;
        targetText = colours.text;
        animStartMs = millisecondClock();
        animating = true;
    }

    // A tick that found no new target and no fade in progress leaves the ticker without
    // repainting.
    if (! animating)
    {
        VrkUiTicker::getInstance().removeClient (this);
        return;
    }

    const juce::uint32 elapsed = millisecondClock() - animStartMs;
    // Example: 125 ms after the start t is 0.5; from 250 ms on it stays at 1.
    const float t = juce::jlimit (0.0f, 1.0f, (float) elapsed / 250.0f);
    const float eased = smoothStep (t);

    currentFill = fromFill.interpolatedWith (targetFill, eased);
    currentText = fromText.interpolatedWith (targetText, eased);

    if (t >= 1.0f)
    {
        // Snaps to the exact target at the end, so the interpolation leaves no small error in the
        // resting colours.
        currentFill = targetFill;
        currentText = targetText;
        animating = false;
    }

    repaint();

    if (! animating)
        VrkUiTicker::getInstance().removeClient (this);
}
