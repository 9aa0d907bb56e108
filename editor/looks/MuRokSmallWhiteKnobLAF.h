#pragma once

#include "editor/pictures/KnobPictureCache.h"
#include "editor/looks/MuRokLookAndFeel.h"

// The filter knobs: the small white knob picture (the one every editor shares), turned to the
// value; JUCE's own knob when the picture is missing. They lie over the meters while the side
// panel is open, so each knob's turned picture is kept for the meters' repaints to copy.
class MuRokSmallWhiteKnobLAF : public MuRokLookAndFeel
{
public:
    MuRokSmallWhiteKnobLAF();

    // With another picture (an invalid one gives JUCE's knob).
    explicit MuRokSmallWhiteKnobLAF (juce::Image knob);

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    const juce::Image& getKnobImage() const noexcept { return knobImage; }

private:
    juce::Image knobImage;
    KnobPictureCache pictures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuRokSmallWhiteKnobLAF)
};
