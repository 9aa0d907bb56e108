#include "engine/parameters/ParameterText.h"

#include "engine/parameters/ParameterMappings.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/StrictNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace murok
{
namespace
{
    enum class Unit
    {
        none,
        percent,
        decibels,
        milliseconds,
        kilohertz,
        hertz,
        seconds,
        times
    };

    struct ParsedValue
    {
        float value = 0.0f;
        Unit unit = Unit::none;
    };

    Unit removeUnitSuffix (juce::String& text)
    {
        if (text.endsWithChar ('%'))
        {
            text = text.dropLastCharacters (1);
            return Unit::percent;
        }

        // Longer suffixes first, so "kHz" is not read as "Hz" and "ms" not as "s".
        static constexpr std::pair<const char*, Unit> suffixes[] {
            { "db", Unit::decibels }, { "ms", Unit::milliseconds }, { "khz", Unit::kilohertz }, { "hz", Unit::hertz },
            { "sec", Unit::seconds }, { "s", Unit::seconds },       { "x", Unit::times }
        };

        for (const auto& [suffix, unit] : suffixes)
        {
            if (text.endsWithIgnoreCase (suffix))
            {
                text = text.dropLastCharacters ((int) std::strlen (suffix));
                return unit;
            }
        }

        return Unit::none;
    }

    bool isPlainDecimal (const juce::String& text, bool& sawDigit)
    {
        sawDigit = false;

        if (text.isEmpty())
            return false;

        auto sawPoint = false;
        auto index = 0;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++index)
        {
            const auto c = p.getAndAdvance();

            if (juce::CharacterFunctions::isDigit (c))
                sawDigit = true;
            else if ((c == '+' || c == '-') && index == 0)
                continue;
            else if (c == '.' && ! sawPoint)
                sawPoint = true;
            else
                return false;
        }

        return true;
    }

    // A finite number beyond a float's range reads as the largest float of its sign, which every
    // parameter's range then clamps to its nearest end.
    float toFloatClamped (double value)
    {
        constexpr auto largest = (double) std::numeric_limits<float>::max();
        return (float) juce::jlimit (-largest, largest, value);
    }

    // The text of a plain decimal number, however long, as a double: beyond a double's range it reads
    // as the largest double of its sign, below its smallest step as 0.
    double readPlainDecimal (const juce::String& text)
    {
        const auto utf8 = text.toStdString();
        const auto* begin = utf8.data() + (utf8.front() == '+' ? 1 : 0);
        const auto* end = utf8.data() + utf8.size();
        double value = 0.0;
        const auto [stop, error] = std::from_chars (begin, end, value);
        juce::ignoreUnused (stop);

        if (error == std::errc::result_out_of_range)
        {
            const auto* point = std::find (begin, end, '.');
            const auto atLeastOne = std::any_of (begin, point, [] (char c) { return c >= '1' && c <= '9'; });

            if (! atLeastOne)
                return 0.0;

            return utf8.front() == '-' ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
        }

        return error == std::errc() ? value : 0.0;
    }

    ParsedValue parseWithUnit (const juce::String& input)
    {
        auto text = input.trim();
        const auto unit = removeUnitSuffix (text);
        text = text.trim();

        // The product stays a number: as text it could take an exponent that the check below refuses.
        if (unit == Unit::kilohertz)
            return { toFloatClamped (murok::readLeadingNumber (text) * 1000.0), unit };

        auto sawDigit = false;

        if (! isPlainDecimal (text, sawDigit) || ! sawDigit)
            return { 0.0f, unit };

        return { toFloatClamped (readPlainDecimal (text)), unit };
    }

    bool isOff (const juce::String& text) { return text.trim().equalsIgnoreCase (filterOffText); }

    // The host's value reaches these unchecked through JUCE's wrappers. NaN shows as the default
    // (0 dB for the gains and the ceiling, 150 ms, both filters off, as the parameters take it), and a
    // value beyond the range, infinities included, as the nearest end.
    constexpr float widestDecibels = parameterFacts (ids::rawInGainDb).range.end;
    constexpr float defaultReleaseMs = parameterFacts (ids::rawReleaseMs).defaultValue;
    constexpr float shortestReleaseMs = parameterFacts (ids::rawReleaseMs).range.start;
    constexpr float longestReleaseMs = parameterFacts (ids::rawReleaseMs).range.end;

    float limitedOrDefault (float value, float lowest, float highest, float fallback)
    {
        return std::isnan (value) ? fallback : juce::jlimit (lowest, highest, value);
    }

    juce::String wholeHertzText (float value) { return juce::String ((int) std::round (value)) + " Hz"; }
} // namespace

juce::String decibelValueToText (float value, int)
{
    auto text = juce::String (limitedOrDefault (value, -widestDecibels, widestDecibels, 0.0f), 2);

    if (text == "-0.00")
        text = "0.00";

    return text + " dB";
}

juce::String millisecondValueToText (float value, int)
{
    // Halves go to the even neighbour: 612.5 ms reads "612 ms".
    const auto ms = limitedOrDefault (value, shortestReleaseMs, longestReleaseMs, defaultReleaseMs);
    return juce::String ((int) std::nearbyint (ms)) + " ms";
}

juce::String hpfValueToText (float value, int)
{
    const auto hz = limitedOrDefault (value, hpfOff, filterMaxHz, hpfOff);
    return std::round (hz) < filterMinHz ? juce::String (filterOffText) : wholeHertzText (hz);
}

juce::String lpfValueToText (float value, int)
{
    const auto hz = limitedOrDefault (value, filterMinHz, lpfOff, lpfOff);
    return std::round (hz) > filterMaxHz ? juce::String (filterOffText) : wholeHertzText (hz);
}

juce::String onOffValueToText (bool value, int) { return value ? "On" : "Off"; }

float parseValueWithUnits (const juce::String& text) { return parseWithUnit (text).value; }

float numberTextToValue (const juce::String& text) { return parseValueWithUnits (text); }

float releaseTextToValue (const juce::String& text)
{
    const auto parsed = parseWithUnit (text);
    return parsed.unit == Unit::seconds ? toFloatClamped (parsed.value * 1000.0) : parsed.value;
}

float hpfTextToValue (const juce::String& text)
{
    if (isOff (text))
        return hpfOff;

    const auto x = std::round (parseValueWithUnits (text));
    return x < filterMinHz ? hpfOff : std::min (x, filterMaxHz);
}

float lpfTextToValue (const juce::String& text)
{
    if (isOff (text))
        return lpfOff;

    const auto x = std::round (parseValueWithUnits (text));
    return x > filterMaxHz ? lpfOff : std::max (x, filterMinHz);
}

bool onOffTextToValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    return trimmed.equalsIgnoreCase ("on") || trimmed.equalsIgnoreCase ("true") || text == "1";
}
} // namespace murok
