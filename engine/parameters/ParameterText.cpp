#include "engine/parameters/ParameterText.h"

#include "engine/parameters/ParameterMappings.h"
#include "engine/parameters/StrictNumber.h"

#include <cmath>
#include <cstring>

namespace murok
{
namespace
{
enum class Unit { none, percent, decibels, milliseconds, kilohertz, hertz, seconds, times };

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
        { "db", Unit::decibels }, { "ms", Unit::milliseconds }, { "khz", Unit::kilohertz },
        { "hz", Unit::hertz },    { "sec", Unit::seconds },     { "s", Unit::seconds },
        { "x", Unit::times }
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

ParsedValue parseWithUnit (const juce::String& input)
{
    auto text = input.trim();
    const auto unit = removeUnitSuffix (text);
    text = text.trim();

    if (unit == Unit::kilohertz)
        text = juce::String (murok::readLeadingNumber (text) * 1000.0);

    auto sawDigit = false;

    if (! isPlainDecimal (text, sawDigit) || ! sawDigit)
        return { 0.0f, unit };

    auto p = text.getCharPointer();
    // Finite as a double is not enough: forty nines overflow the float.
    const auto value = (float) juce::CharacterFunctions::readDoubleValue (p);

    if (! std::isfinite (value))
        return { 0.0f, unit };

    return { value, unit };
}

bool isOff (const juce::String& text) { return text.trim().equalsIgnoreCase ("off"); }

juce::String wholeHertzText (float value)
{
    return juce::String ((int) std::round (value)) + " Hz";
}
} // namespace

juce::String decibelValueToText (float value, int)
{
    auto text = juce::String (value, 2);

    if (text == "-0.00")
        text = "0.00";

    return text + " dB";
}

juce::String millisecondValueToText (float value, int)
{
    // Halves go to the even neighbour: 612.5 ms reads "612 ms".
    return juce::String ((int) std::nearbyint (value)) + " ms";
}

juce::String hpfValueToText (float value, int)
{
    return std::round (value) < filterMinHz ? juce::String ("Off") : wholeHertzText (value);
}

juce::String lpfValueToText (float value, int)
{
    return std::round (value) > filterMaxHz ? juce::String ("Off") : wholeHertzText (value);
}

juce::String onOffValueToText (bool value, int)
{
    return value ? "On" : "Off";
}

float parseValueWithUnits (const juce::String& text)
{
    return parseWithUnit (text).value;
}

float numberTextToValue (const juce::String& text)
{
    return parseValueWithUnits (text);
}

float releaseTextToValue (const juce::String& text)
{
    const auto parsed = parseWithUnit (text);
    const auto milliseconds = parsed.unit == Unit::seconds ? parsed.value * 1000.0f : parsed.value;
    return std::isfinite (milliseconds) ? milliseconds : 0.0f;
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
