#pragma once

#include <juce_core/juce_core.h>

// Reads a decimal number the way preset files write them: optional sign, digits with an optional
// fraction, optional exponent, nothing else but surrounding white space. Hex, "inf", "nan", commas
// and non-finite results are refused; on false the result is left alone.
bool parseStrictNumber (const juce::String& text, double& result);
