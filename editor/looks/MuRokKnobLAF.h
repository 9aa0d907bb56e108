#pragma once

#include "editor/looks/MuRokLookAndFeel.h"

// The release knob: its picture turned to the value, fitted and centred in the slider.
class MuRokKnobLAF : public MuRokLookAndFeel
{
public:
    explicit MuRokKnobLAF (juce::Image knob);

    // Draws nothing when the picture did not load.
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // Where a knob picture pointing up at angle 0 lands for a slider at (x, y, width, height).
    static juce::AffineTransform knobTransform (const juce::Image& knob, int x, int y, int width, int height,
                                                float sliderPosProportional, float rotaryStartAngle,
                                                float rotaryEndAngle);

    // Whether a knob picture can be drawn at all.
    static bool isDrawable (const juce::Image& knob);

private:
    juce::Image knobImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuRokKnobLAF)
};
