#pragma once

#include <juce_core/juce_core.h>

namespace VrkUI
{
// How a slider shows its value as text and reads a typed value back. The filter knobs carry the
// component property filterProperty, holding the identifier of their parameter; their ends read
// the filters' off text and take the off values of the parameter table. Every other slider shows
// its value with a fixed number of decimals.
struct SliderTextRules
{
    static constexpr const char* filterProperty = "filterParam";

    enum class Filter
    {
        none,
        highPass,
        lowPass
    };

    Filter filter = Filter::none;
    int decimals = 2;
    bool integerDisplay = false;

    static Filter filterFromProperty (const juce::var& filterParam);
};

juce::String sliderTextFromValue (double value, const SliderTextRules& rules);

// Typed text that does not read as a value gives currentValue back; general values are rounded to
// the shown decimals and kept within minimum..maximum.
double sliderValueFromText (const juce::String& text, double currentValue, double minimum, double maximum,
                            const SliderTextRules& rules);
} // namespace VrkUI
