// The reading of numbers typed into a slider's entry field: what it accepts, what it refuses, and
// that a comma-decimal process locale changes nothing.

#include "uikit/controls/SliderEntryNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{
TEST (SliderEntryNumber, AcceptsPlainNumbersWithEitherDecimalSeparator)
{
    // Accepted: an optional sign, digits with at most one separator that may be a dot or a comma,
    // digits missing on either side of that separator, surrounding spaces, tabs or line feeds,
    // leading zeros, and values past the int range.
    const std::pair<const char*, double> cases[] = {
        { "1.5", 1.5 },
        { "1,5", 1.5 },
        { "+3", 3.0 },
        { " -2 ", -2.0 },
        { "\t-2\n", -2.0 },
        { "0", 0.0 },
        { "-0.25", -0.25 },
        { ",5", 0.5 },
        { "5.", 5.0 },
        { "20000", 20000.0 },
        { "007", 7.0 },
        { "-0,004", -0.004 },
        { "123456789012", 123456789012.0 },
    };

    for (const auto& [text, expected] : cases)
    {
        const auto value = VrkUI::parseSliderEntryNumber (text);
        // ASSERT stops at a missing value before it is dereferenced on the next line.
        ASSERT_TRUE (value.has_value()) << "'" << text << "'";
        EXPECT_DOUBLE_EQ (*value, expected) << "'" << text << "'";
    }
}

TEST (SliderEntryNumber, RefusesEverythingElse)
{
    // Refused: mixed or repeated separators, trailing or doubled signs, exponents, hex, inf and
    // nan, inner spaces, units, percent and grouping marks, the two multi-byte sequences, and a
    // digit string several hundred digits long. fromUTF8 hands the multi-byte sequences to the
    // parser as characters rather than loose bytes.
    for (const auto* text : { "",
                              "   ",
                              "1.5,0",
                              "1,5.0",
                              "1..5",
                              "1,,5",
                              "3+",
                              "1-",
                              "+-1",
                              "--1",
                              "1e3",
                              "1E3",
                              "0x10",
                              "inf",
                              "nan",
                              "1 2",
                              "- 2",
                              "-",
                              "+",
                              ".",
                              ",",
                              "5 dB",
                              "5%",
                              "1'000",
                              "\xc2\xbd",
                              "\xd9\xa3",
                              "1000000000000000000000000000000000000000000000000000000000000000000000000"
                              "0000000000000000000000000000000000000000000000000000000000000000000000000"
                              "0000000000000000000000000000000000000000000000000000000000000000000000000"
                              "0000000000000000000000000000000000000000000000000000000000000000000000000"
                              "00000000000000000000" })
        EXPECT_FALSE (VrkUI::parseSliderEntryNumber (juce::String::fromUTF8 (text)).has_value()) << "'" << text << "'";
}

// A host may switch the process to a locale whose decimal point is a comma; the C library's
// number reading then follows it, typed entries must not.
TEST (SliderEntryNumber, ReadsTheSameUnderACommaDecimalLocale)
{
    // The name is copied because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string previous = std::setlocale (LC_ALL, nullptr);

    const char* commaLocale = nullptr;

    // Tries common spellings of comma-decimal locales and keeps the first one installed.
    for (const auto* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8" })
    {
        if (std::setlocale (LC_ALL, name) != nullptr)
        {
            commaLocale = name;
            break;
        }
    }

    if (commaLocale == nullptr)
        GTEST_SKIP() << "no comma-decimal locale installed (scripts/setup.sh makes de_DE.UTF-8)";

    // Without a real comma decimal point in the C library, the checks below would prove nothing.
    ASSERT_STREQ (std::localeconv()->decimal_point, ",");

    const auto dot = VrkUI::parseSliderEntryNumber ("1.5");
    const auto comma = VrkUI::parseSliderEntryNumber ("1,5");
    const auto negative = VrkUI::parseSliderEntryNumber ("-12.25");

    // The old locale is restored before any ASSERT, because a failing ASSERT returns at once and
    // would leave the comma locale in place for later tests.
    std::setlocale (LC_ALL, previous.c_str());

    ASSERT_TRUE (dot.has_value());
    ASSERT_TRUE (comma.has_value());
    ASSERT_TRUE (negative.has_value());
    EXPECT_DOUBLE_EQ (*dot, 1.5);
    EXPECT_DOUBLE_EQ (*comma, 1.5);
    EXPECT_DOUBLE_EQ (*negative, -12.25);
}
} // namespace
