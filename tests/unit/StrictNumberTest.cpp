// The number reader of preset files: what it accepts, what it refuses, and that a refusal leaves
// the result alone.

#include "engine/parameters/StrictNumber.h"

#include "engine/parameters/ParameterText.h"

#include <gtest/gtest.h>

namespace
{
// The accepted forms include leading and trailing whitespace (spaces, a tab, CR LF), a point with
// digits on only one side ("1." and ".5"), an exponent of either case with an optional sign, and
// leading zeros, which read as decimal: "007" gives 7, not an octal value.
TEST (StrictNumber, AcceptsPlainDecimalsWithOptionalSignFractionAndExponent)
{
    const std::pair<const char*, double> cases[] = {
        { "1", 1.0 },           { " 2.5 ", 2.5 },
        { "-0", 0.0 },          { "+3", 3.0 },
        { "1.", 1.0 },          { ".5", 0.5 },
        { "1e5", 1.0e5 },       { "1E-3", 1.0e-3 },
        { "2.5e+10", 2.5e10 },  { "-1.000000596046448", -1.000000596046448 },
        { "20001.0", 20001.0 }, { "\t0.0\r\n", 0.0 },
        { "007", 7.0 },
    };

    for (const auto& [text, expected] : cases)
    {
        // Every case starts from -123, which no case expects, so a parse that reports success
        // without writing the result fails the equality below.
        double value = -123.0;
        EXPECT_TRUE (murok::parseStrictNumber (text, value)) << "'" << text << "'";
        EXPECT_DOUBLE_EQ (value, expected) << "'" << text << "'";
    }
}

// Refused are empty or blank text, a sign or exponent with no digits, doubled signs, a comma, hex,
// inf and nan, anything after the number, and any value that overflows or underflows a double,
// including exponents past the 32-bit range, which must not wrap into a small number.
TEST (StrictNumber, RefusesAnythingElseAndLeavesTheResultAlone)
{
    for (const auto* text : { "",
                              " ",
                              ".",
                              "-",
                              "+",
                              "+-1",
                              "--1",
                              "1e",
                              "1e+",
                              "e5",
                              ".e1",
                              "1,5",
                              "0x10",
                              "inf",
                              "-inf",
                              "nan",
                              "1 2",
                              "1e400",
                              "-1e400",
                              "1e-400",
                              "1.2.3",
                              "1e5.5",
                              "1e4294967297",
                              "-1e4294967297",
                              "1e-4294967297",
                              "1e99999999999999999999",
                              "5 dB",
                              "\xc2\xbd" })
    {
        double value = -123.0;
        EXPECT_FALSE (murok::parseStrictNumber (juce::String::fromUTF8 (text), value)) << "'" << text << "'";
        // The check is exact, so a refusal must leave value untouched, not set it to 0 or to a
        // partial result.
        EXPECT_EQ (value, -123.0) << "'" << text << "'";
    }
}
// The lenient reader takes the number at the start and stops at the first character that can't
// continue it, so "1,5" gives 1; text with no number at its start, and a number out of range such
// as 1e400, give 0.
TEST (LeadingNumber, ReadsTheNumberAtTheStartAndIgnoresTheRest)
{
    const std::pair<const char*, double> cases[] = {
        { "1.5", 1.5 }, { " 2.5 kHz", 2.5 }, { "+3x", 3.0 },          { "-.5", -0.5 },          { "1e3", 1000.0 },
        { "1,5", 1.0 }, { "", 0.0 },         { "abc", 0.0 },          { "0x10", 0.0 },          { "inf", 0.0 },
        { "nan", 0.0 }, { "1e400", 0.0 },    { "1e4294967297", 0.0 }, { "-1e4294967297", 0.0 },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ (murok::readLeadingNumber (text), expected) << "'" << text << "'";
}

TEST (LeadingNumber, AnExponentBeyondIntRangeTypedInKilohertzIsNotReadAsAnotherNumber)
{
    // JUCE's reader wrapped the exponent and read 1e4294967297 as 10.
    EXPECT_FLOAT_EQ (murok::parseValueWithUnits ("1e4294967297 kHz"), murok::parseValueWithUnits ("1e400 kHz"));
    // The out-of-range exponent reads as 0, not as any scaled number.
    EXPECT_FLOAT_EQ (murok::parseValueWithUnits ("1e4294967297 kHz"), 0.0f);
    // An exponent in range is scaled by the unit: 1e1 is 10, times 1000 for kHz gives 10000.
    EXPECT_FLOAT_EQ (murok::parseValueWithUnits ("1e1 kHz"), 10000.0f);
}
} // namespace
