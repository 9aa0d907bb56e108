#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vrkRescale
{
// Fills the seam between pairs of controls that touch edge to edge with a 2 px strip, so joined
// buttons read as one bar. Its owner fills in the pairs and the colour, places it behind the
// paired controls (in the same parent) and keeps the paired components alive longer than it.
class JoinedUnderlay : public juce::Component
{
public:
    struct Joint
    {
        juce::Component* left = nullptr;
        juce::Component* right = nullptr;
    };

    std::array<Joint, 3> joints;
    juce::Colour colour; // transparent black until the owner sets it

    void paint (juce::Graphics& g) override;
};
} // namespace vrkRescale
