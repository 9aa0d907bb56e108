/*
 * Converts slider values to text, and typed text back to values, under a SliderTextRules. Filter
 * knobs show values beyond the cutoff limits as the off text. They read that text, or a number
 * beyond the limits, back as the filter's off value. Every other slider rounds to its shown
 * decimals and clamps to its range.
 */
#include "uikit/controls/SliderValueText.h"

#include "uikit/controls/SliderEntryNumber.h"

#include "engine/parameters/ParameterIds.h"

#include <algorithm>
#include <cmath>

namespace VrkUI
{
namespace
{
    // The filters' off values and limits, as the parameter table gives their ranges.
    constexpr auto highPassRange = murok::parameterFacts (murok::ids::rawInputHpf).range;
    constexpr auto lowPassRange = murok::parameterFacts (murok::ids::rawInputLpf).range;
    // Each off value sits at an outer end: the start of the high-pass range and the end of the
    // low-pass range. Cutoffs lie between the low-pass start and the high-pass end.
    constexpr double hpfOffValue = highPassRange.start;
    constexpr double lpfOffValue = lowPassRange.end;
    constexpr double lowestCutoff = lowPassRange.start;
    constexpr double highestCutoff = highPassRange.end;

    // The knobs show the engine's off text in capitals.
    juce::String offText() { return juce::String (murok::filterOffText).toUpperCase(); }

    // Typed cutoffs become whole hertz within the shared limits.
    double clampedCutoff (double hz) { return std::clamp (std::round (hz), lowestCutoff, highestCutoff); }

    // A value that rounds to zero from below reads "0.00", never "-0.00".
    juce::String withoutNegativeZero (juce::String text)
    {
        // "-0.00" becomes "0.00", while "-0.01" is kept because it contains a 1.
        if (text.startsWithChar ('-') && text.substring (1).containsOnly ("0."))
            return text.substring (1);

        return text;
    }
} // namespace

SliderTextRules::Filter SliderTextRules::filterFromProperty (const juce::var& filterParam)
{
    const auto name = filterParam.toString();

    if (name == murok::ids::inputHpf)
        return Filter::highPass;

    if (name == murok::ids::inputLpf)
        return Filter::lowPass;

    return Filter::none;
}

juce::String sliderTextFromValue (double value, const SliderTextRules& rules)
{
    // The value is rounded first, as typed cutoffs are, so a value that rounds up to the lowest
    // cutoff still shows as a number.
    if (rules.filter == SliderTextRules::Filter::highPass && std::round (value) < lowestCutoff)
        return offText();

    if (rules.filter == SliderTextRules::Filter::lowPass && std::round (value) > highestCutoff)
        return offText();

    if (rules.integerDisplay)
        return withoutNegativeZero (juce::String ((juce::int64) std::round (value)));

    return withoutNegativeZero (juce::String (value, std::max (rules.decimals, 0)));
}

double sliderValueFromText (const juce::String& text, double currentValue, double minimum, double maximum,
                            const SliderTextRules& rules)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return currentValue;

    // The off text maps to a value only on a filter knob. Elsewhere it reaches the number parser,
    // which refuses it, so currentValue is returned.
    if (trimmed.equalsIgnoreCase (murok::filterOffText))
    {
        if (rules.filter == SliderTextRules::Filter::highPass)
            return hpfOffValue;

        if (rules.filter == SliderTextRules::Filter::lowPass)
            return lpfOffValue;
    }

    const auto number = parseSliderEntryNumber (trimmed);

    if (! number.has_value())
        return currentValue;

    const auto x = *number;

    switch (rules.filter)
    {
        case SliderTextRules::Filter::highPass:
            return x < lowestCutoff ? hpfOffValue : clampedCutoff (x);

        case SliderTextRules::Filter::lowPass:
            return x > highestCutoff ? lpfOffValue : clampedCutoff (x);

        case SliderTextRules::Filter::none:
            break;
    }

    // With 2 decimals, a typed 1.236 gives scale 100 and round (123.6) = 124, so 1.24 before
    // clamping.
    const auto places = rules.integerDisplay ? 0 : std::max (rules.decimals, 0);
    const auto scale = std::pow (10.0, places);
    const auto rounded = std::round (x * scale) / scale;

    // An inverted range keeps the minimum.
    const auto value = std::max (minimum, std::min (maximum, rounded));

    // "-0.004" gives +0, never -0.
    return value == 0.0 ? 0.0 : value;
}
} // namespace VrkUI
