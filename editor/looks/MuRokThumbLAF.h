#pragma once

#include "editor/looks/MuRokLookAndFeel.h"

// The level sliders: only the thumb picture, placed by the slider's value (the background picture
// carries the scale, so no track is drawn). The thumb's centre travels from half a thumb above the
// slider's bottom to half a thumb below its top, where the printed scale's end ticks are, and sits
// EditorLayout::thumbOffsetX right of the slider's middle.
class MuRokThumbLAF : public MuRokLookAndFeel
{
public:
    // Only the rectangle's width and height count: the thumb's size in the slider.
    MuRokThumbLAF (juce::Image thumb, juce::Rectangle<int> thumbRectangle);

    // Half the thumb's height instead of JUCE's 12 px: JUCE lays the slider out, maps the mouse and
    // passes drawLinearSlider the rows over which the thumb's centre travels.
    int getSliderThumbRadius (juce::Slider&) override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

private:
    juce::Image thumbImage;
    juce::Rectangle<int> thumbBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuRokThumbLAF)
};
