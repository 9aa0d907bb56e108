/*
 * Draws the size button's icon and brightens it from 72% to full white over 250 ms while the menu
 * is open, the pointer is over it or it is held down. The mouse handlers and paint all call
 * updateAnimationTarget, which restarts the fade from the current level whenever the target
 * changes; the 16 ms timer repaints until the fade ends.
 */
#include "uikit/rescale/ResizeButton.h"

namespace vrkRescale
{
namespace
{
    constexpr double fadeMs = 250.0;
    constexpr float strokeWidth = 1.75f;
} // namespace

ResizeButton::ResizeButton() : juce::Button ("Interface size")
{
    // Drawn in a 24-unit square: two corner brackets with their diagonals pointing outwards.
    icon.startNewSubPath (4.0f, 10.0f);
    icon.lineTo (4.0f, 4.0f);
    icon.lineTo (10.0f, 4.0f);
    icon.startNewSubPath (4.0f, 4.0f);
    icon.lineTo (10.0f, 10.0f);
    icon.startNewSubPath (20.0f, 14.0f);
    icon.lineTo (20.0f, 20.0f);
    icon.lineTo (14.0f, 20.0f);
    icon.startNewSubPath (20.0f, 20.0f);
    icon.lineTo (14.0f, 14.0f);
}

void ResizeButton::setMenuOpen (bool open)
{
    menuOpen = open;
    updateAnimationTarget();
    repaint();
}

void ResizeButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    updateAnimationTarget();
}

void ResizeButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    updateAnimationTarget();
}

void ResizeButton::mouseDown (const juce::MouseEvent& e)
{
    pressSeen = true;
    juce::Button::mouseDown (e);
    updateAnimationTarget();
}

void ResizeButton::mouseDrag (const juce::MouseEvent& e)
{
    // A drag reaches Button only after a press was seen here, following the same rule as the
    // release.
    if (pressSeen)
        juce::Button::mouseDrag (e);

    updateAnimationTarget();
}

void ResizeButton::mouseUp (const juce::MouseEvent& e)
{
    // A release whose press went elsewhere (the menu closing under the pointer) never clicks.
    if (pressSeen)
    {
        pressSeen = false;
        juce::Button::mouseUp (e);
    }
    else
    {
        // No click; the visual state just goes back to over or normal.
        setState (isMouseOver (true) ? buttonOver : buttonNormal);
    }

    updateAnimationTarget();
}

void ResizeButton::updateAnimationLevel()
{
    // The fraction of the fade elapsed, clamped so that it is 0 before the start and 1 after 250
    // ms.
    const auto q = juce::jlimit (0.0, 1.0, (juce::Time::getMillisecondCounterHiRes() - animStartMs) / fadeMs);
    animLevel = animFrom + (animTarget - animFrom) * (float) q;
}

void ResizeButton::updateAnimationTarget()
{
    const float target = (menuOpen || isOver() || isDown()) ? 1.0f : 0.0f;
    updateAnimationLevel();

    // With the same target the running fade is kept; paint calls this every frame, so restarting
    // here would reset the start time each time and stall the fade.
    if (target == animTarget)
        return;

    animFrom = animLevel;
    animTarget = target;
    animStartMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (16);
}

void ResizeButton::timerCallback()
{
    updateAnimationLevel();
    repaint();

    if (juce::Time::getMillisecondCounterHiRes() - animStartMs >= fadeMs)
        stopTimer();
}

void ResizeButton::paintButton (juce::Graphics& g, bool, bool)
{
    // Called here too, so state changes that reach no mouse handler still start a fade.
    updateAnimationTarget();

    const auto area = juce::Rectangle<float> (6.0f, 6.0f, (float) juce::jmax (0, getWidth() - 12),
                                              (float) juce::jmax (0, getHeight() - 12));
    // The bounds grow by half the stroke width so that the stroke's outer edge fits, not just the
    // path.
    const auto iconBounds = icon.getBounds().expanded (strokeWidth * 0.5f);
    const auto placement =
        juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (iconBounds, area);

    // An animLevel of 0 gives alpha 0.72 (184 of 255) and 1 gives full white; halfway gives 0.86.
    const auto alpha = juce::jlimit (0.0f, 1.0f, 0.72f + 0.28f * animLevel);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f)));
    g.strokePath (icon, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt),
                  placement);
}
} // namespace vrkRescale
