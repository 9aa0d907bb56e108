#pragma once

#include <juce_core/juce_core.h>

// The texts the host and the editor show for parameter values, and the parsing of typed text.
// The maximum-length argument of the value-to-text functions is part of JUCE's signature and ignored.
// They show NaN as the parameter's default and a value beyond the range as its nearest end.
namespace murok
{
// What an input filter shows at its off end, and what a typed entry may say to switch it off.
inline constexpr const char* filterOffText = "Off";

juce::String decibelValueToText (float value, int maximumLength);
juce::String millisecondValueToText (float value, int maximumLength);
juce::String hpfValueToText (float value, int maximumLength);
juce::String lpfValueToText (float value, int maximumLength);
juce::String onOffValueToText (bool value, int maximumLength);

// Reads a number with an optional unit suffix ("%", "dB", "ms", "kHz", "Hz", "sec", "s", "x");
// "kHz" scales by 1000. Anything that is not a plain decimal number gives 0; a number beyond a
// float's range gives the largest float of its sign, which the parameter's range clamps.
float parseValueWithUnits (const juce::String& text);

float numberTextToValue (const juce::String& text);
float releaseTextToValue (const juce::String& text); // like numberTextToValue, but "s" and "sec" mean seconds
float hpfTextToValue (const juce::String& text);
float lpfTextToValue (const juce::String& text);
bool onOffTextToValue (const juce::String& text);
} // namespace murok
