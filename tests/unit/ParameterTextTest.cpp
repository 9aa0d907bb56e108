// What the host and the editor show for parameter values, and how typed text is read back.

#include "engine/parameters/ParameterText.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace murok;

struct ParseCase
{
    const char* text;
    float expected;
};

class ParseValueWithUnits : public testing::TestWithParam<ParseCase>
{};

TEST_P (ParseValueWithUnits, ReadsPlainNumbersWithOneUnit)
{
    EXPECT_FLOAT_EQ (parseValueWithUnits (GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P (
    Table, ParseValueWithUnits,
    testing::Values (
        ParseCase { "1.5 kHz", 1500.0f }, ParseCase { "2KHZ", 2000.0f }, ParseCase { "-3 dB", -3.0f },
        ParseCase { "250ms", 250.0f }, ParseCase { " 7 Hz ", 7.0f }, ParseCase { "+6", 6.0f },
        ParseCase { "50%", 50.0f }, ParseCase { "2x", 2.0f }, ParseCase { "10 sec", 10.0f }, ParseCase { "3s", 3.0f },
        ParseCase { "-.5", -0.5f }, ParseCase { "12.", 12.0f },
        // Anything but a plain decimal number reads as 0.
        ParseCase { "1e3", 0.0f }, ParseCase { "12 5", 0.0f }, ParseCase { "", 0.0f }, ParseCase { "dB", 0.0f },
        ParseCase { "abc", 0.0f }, ParseCase { "1.2.3", 0.0f }, ParseCase { "-", 0.0f }, ParseCase { ".", 0.0f },
        ParseCase { "5-", 0.0f }, ParseCase { "--5", 0.0f }, ParseCase { "6 dB dB", 0.0f }, ParseCase { "0x10", 0.0f },
        // Finite as a double but not as a float: the largest float of its sign, so that no infinity
        // reaches a parameter and its range clamps the number to the nearest end.
        ParseCase { "9999999999999999999999999999999999999999", std::numeric_limits<float>::max() },
        ParseCase { "-340282356779733661637539395458142568448 dB", std::numeric_limits<float>::lowest() },
        ParseCase { "340282346638528859811704183484516925440", std::numeric_limits<float>::max() },
        // kHz reads the leading number first; a huge exponent there once overflowed an int (found by fuzzing).
        ParseCase { "+2.5kHz", 2500.0f }, ParseCase { "-1 kHz", -1000.0f },
        ParseCase { "1e959999999999999%0skHz", 0.0f }, ParseCase { "inf kHz", 0.0f }, ParseCase { "1e400 kHz", 0.0f }));

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

struct TextCase
{
    juce::String (*toText) (float, int);
    float value;
    const char* expected;
};

class ValueToText : public testing::TestWithParam<TextCase>
{};

TEST_P (ValueToText, ShowsTheValueAsTheEditorDoes)
{
    EXPECT_EQ (GetParam().toText (GetParam().value, 3), juce::String (GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P (
    Table, ValueToText,
    testing::Values (
        TextCase { decibelValueToText, -3.5f, "-3.50 dB" }, TextCase { decibelValueToText, 0.0f, "0.00 dB" },
        TextCase { decibelValueToText, -0.004f, "0.00 dB" }, TextCase { decibelValueToText, 30.0f, "30.00 dB" },
        TextCase { decibelValueToText, -29.999f, "-30.00 dB" },
        // Milliseconds round halves to the even neighbour.
        TextCase { millisecondValueToText, 612.5f, "612 ms" }, TextCase { millisecondValueToText, 613.5f, "614 ms" },
        TextCase { millisecondValueToText, 150.0f, "150 ms" }, TextCase { millisecondValueToText, 75.5f, "76 ms" },
        // Hertz round halves away from zero.
        TextCase { hpfValueToText, 0.0f, "Off" }, TextCase { hpfValueToText, 9.4f, "Off" },
        TextCase { hpfValueToText, 9.5f, "10 Hz" }, TextCase { hpfValueToText, 120.5f, "121 Hz" },
        TextCase { lpfValueToText, 20001.0f, "Off" }, TextCase { lpfValueToText, 20000.5f, "Off" },
        TextCase { lpfValueToText, 20000.4f, "20000 Hz" }, TextCase { lpfValueToText, 10.0f, "10 Hz" },
        // A host's value that is not finite: NaN shows the default, an infinity the nearest end.
        TextCase { decibelValueToText, nan, "0.00 dB" }, TextCase { decibelValueToText, inf, "30.00 dB" },
        TextCase { decibelValueToText, -inf, "-30.00 dB" }, TextCase { millisecondValueToText, nan, "150 ms" },
        TextCase { millisecondValueToText, inf, "2000 ms" }, TextCase { millisecondValueToText, -inf, "1 ms" },
        TextCase { millisecondValueToText, 3.0e9f, "2000 ms" }, TextCase { hpfValueToText, nan, "Off" },
        TextCase { hpfValueToText, inf, "20000 Hz" }, TextCase { hpfValueToText, -inf, "Off" },
        TextCase { hpfValueToText, 3.0e9f, "20000 Hz" }, TextCase { lpfValueToText, nan, "Off" },
        TextCase { lpfValueToText, inf, "Off" }, TextCase { lpfValueToText, -inf, "10 Hz" },
        TextCase { lpfValueToText, -3.0e9f, "10 Hz" }));

TEST (ValueToText, SwitchesReadOnAndOff)
{
    EXPECT_EQ (onOffValueToText (true, 0), "On");
    EXPECT_EQ (onOffValueToText (false, 0), "Off");
}

struct TypedCase
{
    float (*toValue) (const juce::String&);
    std::string text;
    float expected;
};

constexpr float largest = std::numeric_limits<float>::max();

class TextToValue : public testing::TestWithParam<TypedCase>
{};

TEST_P (TextToValue, ReadsWhatAUserTypes)
{
    EXPECT_FLOAT_EQ (GetParam().toValue (GetParam().text), GetParam().expected)
        << '"' << GetParam().text.substr (0, 60) << '"';
}

INSTANTIATE_TEST_SUITE_P (
    Table, TextToValue,
    testing::Values (
        TypedCase { numberTextToValue, "-3 dB", -3.0f }, TypedCase { numberTextToValue, "2 s", 2.0f },
        // Seconds typed into the release are seconds, not milliseconds.
        TypedCase { releaseTextToValue, "2 s", 2000.0f }, TypedCase { releaseTextToValue, "0.5sec", 500.0f },
        TypedCase { releaseTextToValue, "250 ms", 250.0f }, TypedCase { releaseTextToValue, "250", 250.0f },
        TypedCase { hpfTextToValue, "OFF", 0.0f }, TypedCase { hpfTextToValue, " off ", 0.0f },
        TypedCase { hpfTextToValue, "5", 0.0f }, TypedCase { hpfTextToValue, "9.5", 10.0f },
        TypedCase { hpfTextToValue, "1.5 kHz", 1500.0f }, TypedCase { hpfTextToValue, "30000", 20000.0f },
        TypedCase { hpfTextToValue, "junk", 0.0f }, TypedCase { lpfTextToValue, "OFF", 20001.0f },
        TypedCase { lpfTextToValue, "5", 10.0f }, TypedCase { lpfTextToValue, "20000.4", 20000.0f },
        TypedCase { lpfTextToValue, "20000.5", 20001.0f }, TypedCase { lpfTextToValue, "2k", 10.0f },
        // A number too large for a float is still a number: it reads as the largest one, which the
        // parameter's range clamps to its nearest end; only text that is no number reads 0.
        TypedCase { numberTextToValue, "9999999999999999999999999999999999999999 dB", largest },
        TypedCase { numberTextToValue, "-9999999999999999999999999999999999999999", -largest },
        TypedCase { numberTextToValue, "1" + std::string (400, '0'), largest },
        TypedCase { numberTextToValue, "0." + std::string (400, '0') + "1", 0.0f },
        TypedCase { releaseTextToValue, "9999999999999999999999999999999999999999", largest },
        TypedCase { releaseTextToValue, "9999999999999999999999999999999999999 s", largest }, // finite, but not in ms
        TypedCase { hpfTextToValue, "9999999999999999999999999999999999999999", 20000.0f },
        TypedCase { hpfTextToValue, "-9999999999999999999999999999999999999999", 0.0f },
        TypedCase { lpfTextToValue, "9999999999999999999999999999999999999999", 20001.0f },
        TypedCase { lpfTextToValue, "-9999999999999999999999999999999999999999", 10.0f },
        // The product of "kHz" is read as a number, not as text with an exponent.
        TypedCase { hpfTextToValue, "1000 kHz", 20000.0f }, TypedCase { lpfTextToValue, "1000 kHz", 20001.0f },
        TypedCase { numberTextToValue, "1000 kHz", 1.0e6f }, TypedCase { numberTextToValue, "1e300 kHz", largest }));

TEST (TextToValue, SwitchesAcceptOnTrueAndOne)
{
    for (auto* text : { "on", "ON", " On ", "true", "TRUE", "1" })
        EXPECT_TRUE (onOffTextToValue (text)) << '"' << text << '"';

    for (auto* text : { "off", "yes", "0", " 1", "2", "", "onn" })
        EXPECT_FALSE (onOffTextToValue (text)) << '"' << text << '"';
}
} // namespace
