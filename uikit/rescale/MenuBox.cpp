/*
 * Routes Escape and clicks outside the callout to the Surface's closing fade instead of
 * CallOutBox's own dismissal.
 */
#include "uikit/rescale/MenuBox.h"

#include "uikit/rescale/Surface.h"

namespace vrkRescale
{
MenuBox::MenuBox (Surface& owner, juce::Component& contentToShow, juce::Rectangle<int> areaToPointTo,
                  juce::Component* parent)
    : juce::CallOutBox (contentToShow, areaToPointTo, parent), surface (owner)
{}

bool MenuBox::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false, so they pass on to other key listeners.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    surface.beginCloseMenu();
    return true;
}

void MenuBox::inputAttemptWhenModal() { surface.beginCloseMenu(); }
} // namespace vrkRescale
