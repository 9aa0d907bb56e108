#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VrkUI
{
// The font of a slider's value text and of its in-place entry: the embedded Jost Black for any
// "Jost" family, Montserrat Bold or Medium (by the bold style flag) for any "Montserrat" family,
// and a plain font of the given family for anything else.
juce::Font sliderValueFont (const juce::String& family, float height, int styleFlags);
} // namespace VrkUI
