#pragma once

#include <juce_core/juce_core.h>

namespace murok
{
// Reads a decimal number the way preset files write them: optional sign, digits with an optional
// fraction, optional exponent, nothing else but surrounding white space. Hex, "inf", "nan", commas
// and numbers out of a double's range (too large or too small) are refused; on false the result is
// left alone. The decimal point is "." whatever the locale.
bool parseStrictNumber (const juce::String& text, double& result);

// Reads the number at the start of the text (after white space) as String::getDoubleValue does,
// ignoring what follows it and reading 0 where there is none; but "." is the decimal point whatever
// the locale, and a number out of range reads 0 instead of overflowing JUCE's exponent.
double readLeadingNumber (const juce::String& text);
} // namespace murok
