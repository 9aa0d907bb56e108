#include "engine/parameters/StrictNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
bool isSign (juce::juce_wchar c) noexcept { return c == '+' || c == '-'; }
bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }
} // namespace

namespace murok
{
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

    if (! p.isEmpty())
        return false;

    // The C library's conversion ignores the locale and reports overflow; JUCE's reader overflows
    // its exponent. A leading "+" is the one thing it does not take.
    const auto utf8 = trimmed.toRawUTF8();
    const auto* begin = utf8 + (*utf8 == '+' ? 1 : 0);
    const auto* end = utf8 + std::strlen (utf8);
    double value = 0.0;
    const auto [stop, error] = std::from_chars (begin, end, value);

    if (error != std::errc() || stop != end || ! std::isfinite (value))
        return false;

    result = value;
    return true;
}

double readLeadingNumber (const juce::String& text)
{
    // The trimmed copy must outlive the pointer into it.
    const auto trimmed = text.trimStart();
    const auto utf8 = trimmed.toRawUTF8();
    const auto* begin = utf8 + (*utf8 == '+' ? 1 : 0);
    double value = 0.0;
    const auto [stop, error] = std::from_chars (begin, utf8 + std::strlen (utf8), value);

    return error == std::errc() && std::isfinite (value) ? value : 0.0;
}
} // namespace murok
