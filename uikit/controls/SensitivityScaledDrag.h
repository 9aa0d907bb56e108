#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VrkUI
{
// juce::Slider measures a drag from the mouse-down point and divides the whole distance by the
// current drag sensitivity, so changing the sensitivity mid-drag (Shift for fine steps) rescales
// everything dragged so far and the value jumps. This keeps the distance travelled as a fraction of
// the full range, adding each movement at the sensitivity in force when it happened, and gives the
// slider a position whose distance from the mouse-down point, divided by the current sensitivity,
// is exactly that fraction. Changing the sensitivity then changes only what follows.
class SensitivityScaledDrag
{
public:
    void begin (juce::Point<float> mouseDownPosition) noexcept;

    // The position to hand to the slider for a mouse event at realPosition, with
    // pixelsForFullRange the drag sensitivity for this event.
    juce::Point<float> positionFor (juce::Point<float> realPosition, int pixelsForFullRange) noexcept;

private:
    juce::Point<float> start, lastReal;
    juce::Point<double> travelledFraction;
};
} // namespace VrkUI
