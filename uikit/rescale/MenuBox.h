#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vrkRescale
{
class Surface;

// The callout box that shows the size menu. Escape and clicks outside fade the menu out through
// its Surface instead of JUCE's immediate dismissal.
class MenuBox : public juce::CallOutBox
{
public:
    MenuBox (Surface& owner, juce::Component& contentToShow, juce::Rectangle<int> areaToPointTo,
             juce::Component* parent);

    bool keyPressed (const juce::KeyPress&) override;
    void inputAttemptWhenModal() override;

private:
    Surface& surface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBox)
};
} // namespace vrkRescale
