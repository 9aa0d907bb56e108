/*
 * Draws the release knob by turning its picture about the picture's centre, scaling it to fit the
 * slider's box and centring it there.
 */
#include "editor/looks/MuRokKnobLAF.h"

MuRokKnobLAF::MuRokKnobLAF (juce::Image knob) : knobImage (std::move (knob)) {}

bool MuRokKnobLAF::isDrawable (const juce::Image& knob)
{
    // A picture with a zero side would make the fitting scale in knobTransform divide by zero.
    return knob.isValid() && knob.getWidth() >= 1 && knob.getHeight() >= 1;
}

juce::AffineTransform MuRokKnobLAF::knobTransform (const juce::Image& knob, int x, int y, int width, int height,
                                                   float sliderPosProportional, float rotaryStartAngle,
                                                   float rotaryEndAngle)
{
    const auto imageWidth = (float) knob.getWidth();
    const auto imageHeight = (float) knob.getHeight();

    // Example: with a start of 1.2π, an end of 2.8π and a value of 0.5, the angle is 2π, pointing
    // straight up.
    const float angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);
    // Example: a 192 x 192 picture in a 96 x 96 box scales by 0.5. The shorter side decides the
    // scale, and the translation splits the leftover space evenly on both sides.
    const float scale = juce::jmin ((float) height / imageHeight, (float) width / imageWidth);

    return juce::AffineTransform::rotation (angle, imageWidth / 2.0f, imageHeight / 2.0f)
        .scaled (scale)
        .translated ((float) x + ((float) width - scale * imageWidth) / 2.0f,
                     (float) y + ((float) height - scale * imageHeight) / 2.0f);
}

void MuRokKnobLAF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                     float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                     juce::Slider&)
{
    // When nothing is left inside the clip, the transform and image work are skipped.
    if (! isDrawable (knobImage) || g.getClipBounds().isEmpty())
        return;

    g.drawImageTransformed (knobImage, knobTransform (knobImage, x, y, width, height, sliderPosProportional,
                                                      rotaryStartAngle, rotaryEndAngle));
}
