/*
 * Checks a number's shape by walking its characters, then leaves the conversion to
 * juce::String::getDoubleValue.
 */
#include "presets/StrictNumber.h"

#include <cmath>

namespace
{
bool isSign (juce::juce_wchar c) noexcept { return c == '+' || c == '-'; }
bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }
} // namespace

bool parseStrictNumber (const juce::String& text, double& result)
{
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();

    if (isSign (*p))
        ++p;

    int digits = 0;

    for (; isDigit (*p); ++p)
        ++digits;

    if (*p == '.')
        for (++p; isDigit (*p); ++p)
            ++digits;

    // Digits before and after the point count together, so ".5" and "5." pass while "." or "-"
    // fail.
    if (digits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (isSign (*p))
            ++p;

        if (! isDigit (*p))
            return false;

        while (isDigit (*p))
            ++p;
    }

    // Any text left over fails here: "-2.5e3" reaches the end and gives -2500, but "2x" stops at
    // the x.
    if (! p.isEmpty())
        return false;

    const auto value = trimmed.getDoubleValue();

    if (! std::isfinite (value))
        return false;

    result = value;
    return true;
}
