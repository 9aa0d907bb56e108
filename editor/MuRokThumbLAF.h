#pragma once

#include "editor/MuRokLookAndFeel.h"

// The level sliders: only the thumb picture, placed by the slider's value (the background picture
// carries the scale, so no track is drawn).
class MuRokThumbLAF : public MuRokLookAndFeel
{
public:
    // Only the rectangle's width and height count: the thumb's size in the slider.
    MuRokThumbLAF (juce::Image thumb, juce::Rectangle<int> thumbRectangle);

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle style, juce::Slider& slider) override;

private:
    juce::Image thumbImage;
    juce::Rectangle<int> thumbBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuRokThumbLAF)
};
