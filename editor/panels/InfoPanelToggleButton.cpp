/*
 * Drives the button's hover shade as a timed fade: pointer events set a target and a start time,
 * the shared ticker calls tick, which eases the level toward the target over 250 ms through
 * smoothStep and repaints, and the button leaves the ticker once the fade ends.
 */
#include "editor/panels/InfoPanelToggleButton.h"

#include "uikit/controls/SmoothStep.h"

// Removes itself whether or not a fade is running; inTicker is not checked here.
InfoPanelToggleButton::~InfoPanelToggleButton() { VrkUiTicker::getInstance().removeClient (this); }

void InfoPanelToggleButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    fadeTo (1.0f);
}

void InfoPanelToggleButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    fadeTo (0.0f);
}

// A press brings the shade to full, as entering does, in case the pointer was already in.
void InfoPanelToggleButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    fadeTo (1.0f);
}

void InfoPanelToggleButton::mouseUp (const juce::MouseEvent& e) { juce::TextButton::mouseUp (e); }

void InfoPanelToggleButton::fadeTo (float target)
{
    // The fade starts from the level shown now, so reversing midway carries on from there instead
    // of jumping.
    hoverFrom = hoverLevel;
    hoverTo = target;
    hoverStartMs = millisecondClock();

    if (! inTicker)
    {
        inTicker = true;
        VrkUiTicker::getInstance().addClient (this);
    }
}

void InfoPanelToggleButton::tick()
{
    if (! inTicker)
        return;

    // Elapsed time over 250 ms, clamped to 0..1: 125 ms after fadeTo gives t = 0.5, before easing.
    const auto t = juce::jlimit (0.0f, 1.0f, (float) (millisecondClock() - hoverStartMs) / 250.0f);
    hoverLevel = hoverFrom + (hoverTo - hoverFrom) * smoothStep (t);

    // At t = 1 the level equals hoverTo exactly; the button leaves the ticker, but this last step
    // still repaints.
    if (t >= 1.0f)
    {
        inTicker = false;
        VrkUiTicker::getInstance().removeClient (this);
    }

    repaint();
}
