#pragma once

#include <juce_graphics/juce_graphics.h>

// For a control that covers several parameters: tells the AAX automation clicks which parameter
// lies under a point of the control.
namespace vrkAaxAutomation
{
class ParameterHitTest
{
public:
    virtual ~ParameterHitTest() = default;

    // The parameter's index in the processor's list, or -1; the point is in the control's own
    // coordinates.
    virtual int getParameterIndexAt (juce::Point<int> point) = 0;
};
} // namespace vrkAaxAutomation
