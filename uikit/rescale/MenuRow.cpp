/*
 * Draws one size row and fades its hover fill in and out over 250 ms on a 16 ms timer. Entering or
 * leaving restarts the fade from the level reached so far, so quick passes never jump.
 */
#include "uikit/rescale/MenuRow.h"

#include "uikit/ToolkitColours.h"

namespace vrkRescale
{
namespace
{
    constexpr float fadeMs = 250.0f;
    constexpr float cornerSize = 12.0f;
} // namespace

MenuRow::MenuRow (int percentToShow, bool current, bool first, bool last, const juce::Font& fontToUse)
    : juce::Button (juce::String (percentToShow) + "%"),
      percent (percentToShow),
      isCurrent (current),
      isFirst (first),
      isLast (last),
      font (fontToUse)
{
    // The caption is the same text as the name, for example "150%" for 150.
    setButtonText (getName());
}

void MenuRow::mouseEnter (const juce::MouseEvent& e)
{
    // Button's own handler runs first, so its hover state stays up to date.
    juce::Button::mouseEnter (e);
    fadeHoverTo (1.0f);
}

void MenuRow::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    fadeHoverTo (0.0f);
}

void MenuRow::fadeHoverTo (float target)
{
    hoverFrom = hoverLevel;
    hoverTarget = target;
    hoverStartMs = juce::Time::getMillisecondCounter();
    startTimer (16);
}

void MenuRow::timerCallback()
{
    // q is the fraction of the fade done, capped at 1: 125 ms into a fade from 0 to 1 gives a
    // level of 0.5.
    const auto q = juce::jmin ((float) (juce::Time::getMillisecondCounter() - hoverStartMs) / fadeMs, 1.0f);
    hoverLevel = hoverFrom + (hoverTarget - hoverFrom) * q;
    repaint();

    if (q >= 1.0f)
        stopTimer();
}

void MenuRow::paintButton (juce::Graphics& g, bool, bool)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    if (hoverLevel > 0.0f)
    {
        juce::Path hover;
        // Only the first row rounds its top corners and only the last row its bottom ones,
        // matching the menu panel's 12 px.
        hover.addRoundedRectangle (0.0f, 0.0f, width, height, cornerSize, cornerSize, isFirst, isFirst, isLast, isLast);
        g.setColour (juce::Colour (VrkUI::colours::hoverGrey).withAlpha (hoverLevel));
        g.fillPath (hover);
    }

    if (isCurrent)
    {
        g.setColour (juce::Colour (VrkUI::colours::sizeMenuMark));
        g.fillRoundedRectangle (10.0f, (height - 16.0f) / 2.0f, 2.0f, 16.0f, 1.0f);
    }

    g.setColour (juce::Colour (isCurrent ? VrkUI::colours::offWhite : VrkUI::colours::lightGrey));
    g.setFont (font);
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
} // namespace vrkRescale
