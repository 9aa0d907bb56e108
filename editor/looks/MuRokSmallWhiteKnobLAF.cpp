/*
 * Draws a rotary slider by turning the knob picture to the slider's value through MuRokKnobLAF's
 * transform, and uses JUCE's V4 knob when the picture is not drawable.
 */
#include "editor/looks/MuRokSmallWhiteKnobLAF.h"

#include "editor/looks/MuRokKnobLAF.h"
#include "editor/pictures/SharedPictures.h"

MuRokSmallWhiteKnobLAF::MuRokSmallWhiteKnobLAF() : knobImage (SharedPictures::filterKnob()) {}

MuRokSmallWhiteKnobLAF::MuRokSmallWhiteKnobLAF (juce::Image knob) : knobImage (std::move (knob)) {}

void MuRokSmallWhiteKnobLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPosProportional, float rotaryStartAngle,
                                               float rotaryEndAngle, juce::Slider& slider)
{
    if (! MuRokKnobLAF::isDrawable (knobImage))
    {
        LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPosProportional, rotaryStartAngle,
                                          rotaryEndAngle, slider);
        return;
    }

    // With nothing visible in the clip, neither the transform nor the cache is worked out.
    if (g.getClipBounds().isEmpty())
        return;

    const auto transform = MuRokKnobLAF::knobTransform (knobImage, x, y, width, height, sliderPosProportional,
                                                        rotaryStartAngle, rotaryEndAngle);

    // When the cache does not draw the turned picture for this slider's bounds, the picture is
    // drawn turned directly.
    if (! pictures.draw (g, knobImage, transform, slider.getLocalBounds()))
        g.drawImageTransformed (knobImage, transform);
}
