#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vrkRescale
{
// The size menu's callout box shows only its menu: no bubble, no border.
class MenuLook : public juce::LookAndFeel_V4
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;
};
} // namespace vrkRescale
