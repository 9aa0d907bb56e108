/*
 * Turns slider entry text into a double in two stages. parseSliderEntryNumber checks each
 * character and rewrites the text as plain ASCII with "." as its only decimal point. readCNumber
 * then converts that with strtod_l under a "C" numeric locale made once per process. A refusal at
 * either stage gives an empty optional.
 */
#include "uikit/controls/SliderEntryNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace VrkUI
{
namespace
{
    // strtod reads the decimal point of the process locale, which a host may have set to ",". A
    // "C" locale object of our own keeps typed numbers independent of it.
    struct ClassicNumericLocale
    {
        // newlocale is given no base locale; if it fails, locale stays null and readCNumber
        // refuses every text.
        ClassicNumericLocale() : locale (newlocale (LC_NUMERIC_MASK, "C", static_cast<locale_t> (nullptr))) {}

        ~ClassicNumericLocale()
        {
            if (locale != static_cast<locale_t> (nullptr))
                freelocale (locale);
        }

        const locale_t locale;
    };

    locale_t classicNumericLocale()
    {
        // A function-local static, so the locale is made on first use and freed by the destructor
        // at exit.
        static const ClassicNumericLocale holder;
        return holder.locale;
    }

    std::optional<double> readCNumber (const std::string& text)
    {
        const auto locale = classicNumericLocale();

        if (locale == static_cast<locale_t> (nullptr))
            return std::nullopt;

        const auto* begin = text.c_str();
        char* end = nullptr;
        // errno is cleared first so that an ERANGE seen afterwards can only come from this call.
        errno = 0;
        const auto value = strtod_l (begin, &end, locale);

        if (errno == ERANGE || end == begin)
            return std::nullopt;

        // Trailing whitespace is allowed; any other leftover character refuses the text, as do
        // infinities and NaN.
        while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
            ++end;

        if (*end != '\0' || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }
} // namespace

std::optional<double> parseSliderEntryNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return std::nullopt;

    std::string ascii;
    ascii.reserve ((size_t) trimmed.length());
    auto points = 0;
    auto commas = 0;
    auto index = 0;

    for (auto p = trimmed.getCharPointer(); ! p.isEmpty(); ++index)
    {
        const auto c = p.getAndAdvance();

        if (c >= '0' && c <= '9')
            ascii.push_back ((char) c);
        else if (c == '.' && ++points == 1)
            ascii.push_back ('.');
        else if (c == ',' && ++commas == 1)
            ascii.push_back ('.');
        else if ((c == '+' || c == '-') && index == 0)
            ascii.push_back ((char) c);
        else
            return std::nullopt;
    }

    // The loop lets one "." and one "," through separately, so "1.2,3" is refused here. "-1,5"
    // passes and becomes "-1.5".
    if (points + commas > 1)
        return std::nullopt;

    return readCNumber (ascii);
}
} // namespace VrkUI
