#pragma once

#include <juce_graphics/juce_graphics.h>

// Mario Klingemann's Stack Blur, in place: a horizontal pass over every row, then a vertical pass
// over every column, every channel of the format alike (in ARGB the alpha too, so premultiplied
// pixels stay consistent). Radii above maxStackBlurRadius blur with that radius; below 1 nothing
// happens. Each function leaves an image of another pixel format untouched.
namespace VrkUI
{
constexpr int maxStackBlurRadius = 254;

void stackBlurSingleChannel (juce::Image& image, int radius);
void stackBlurRgb (juce::Image& image, int radius);
void stackBlurArgb (juce::Image& image, int radius);
} // namespace VrkUI
