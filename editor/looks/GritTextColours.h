#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The texts that sit on the background picture and must stay readable over the grit picture.
struct GritTextTargets
{
    juce::Label& inLabel;
    juce::Label& outLabel;
    juce::Label& clampLabel;
    juce::Slider& inGainSlider;
    juce::Slider& outGainSlider;
    juce::Slider& clampSlider;
};

// White over grit, dark grey without; the clamp value always takes the CLAMP label's colour.
void applyGritTextColours (bool on, const GritTextTargets& targets);
