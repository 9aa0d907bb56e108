#include "editor/looks/MuRokThumbLAF.h"

#include "editor/layout/EditorLayout.h"

#include <cmath>

MuRokThumbLAF::MuRokThumbLAF (juce::Image thumb, juce::Rectangle<int> thumbRectangle)
    : thumbImage (std::move (thumb)), thumbBounds (thumbRectangle)
{}

int MuRokThumbLAF::getSliderThumbRadius (juce::Slider&) { return thumbBounds.getHeight() / 2; }

void MuRokThumbLAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                      juce::Slider::SliderStyle, juce::Slider& slider)
{
    const int thumbWidth = thumbBounds.getWidth();
    const int thumbHeight = thumbBounds.getHeight();
    const double half = thumbHeight / 2.0;

    // The value, not the position argument: a value set by the host moves the thumb at once.
    const double proportion = slider.valueToProportionOfLength (slider.getValue());

    // JUCE has already taken the thumb radius off both ends of the slider's bounds.
    const double bottom = y + height;
    const double top = y;
    const double centre = bottom + proportion * (top - bottom);

    const int imageX = x + EditorLayout::thumbOffsetX + (width - thumbWidth) / 2;
    const int imageY = (int) std::round (centre - half);

    if (thumbImage.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImageTransformed (thumbImage, juce::AffineTransform::translation ((float) imageX, (float) imageY));
}
