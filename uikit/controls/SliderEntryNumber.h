#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace VrkUI
{
// Reads a number typed into a slider's entry field: digits with an optional leading sign and one
// decimal separator, which may be "." or "," (a comma is always a decimal point, never a thousands
// separator). Exponents, hex, inner spaces and any other character are refused, as are numbers too
// large for a double. The same text gives the same number whatever the process locale is.
std::optional<double> parseSliderEntryNumber (const juce::String& text);
} // namespace VrkUI
