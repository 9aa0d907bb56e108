/*
 * Adds each mouse movement, divided by the drag rate in force for that event, to a running
 * fraction, and returns the mouse-down point offset by that fraction times the current rate; call
 * begin before positionFor.
 */
#include "uikit/controls/SensitivityScaledDrag.h"

#include <algorithm>

namespace VrkUI
{
void SensitivityScaledDrag::begin (juce::Point<float> mouseDownPosition) noexcept
{
    start = lastReal = mouseDownPosition;
    travelledFraction = {};
}

juce::Point<float> SensitivityScaledDrag::positionFor (juce::Point<float> realPosition, int pixelsForFullRange) noexcept
{
    // Clamped to 1 so a zero or negative rate never divides by zero.
    const auto pixels = (double) std::max (pixelsForFullRange, 1);
    const auto moved = (realPosition - lastReal).toDouble();

    travelledFraction += moved / pixels;
    lastReal = realPosition;

    return start + (travelledFraction * pixels).toFloat();
}
} // namespace VrkUI
