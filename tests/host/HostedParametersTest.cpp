// The sixteen parameters as a VST3 host lists, shows and sets them.

#include "support/HostedPlugin.h"

#include <limits>

namespace
{
// The fixture adds nothing. `plugin` and the `parameter (id)` lookup used below come from
// HostedPlugin.
class HostedParameters : public HostedPlugin
{};

TEST_F (HostedParameters, ListsSixteenParametersThenTheHostsBypass)
{
    // Rows are in the order the host lists the parameters, so row i is checked against
    // parameters[i].
    const struct
    {
        const char* id;
        const char* name;
        const char* group;
        const char* defaultText;
        const char* label;
    } expected[] {
        { "inGainDb", "Input", "General", "0.00 dB", "dB" },
        { "outGainDb", "Output", "General", "0.00 dB", "dB" },
        { "bypassOn", "Bypass", "General", "Off", "" },
        { "clampCeilDb", "Clamp", "Main Limiter", "0.00 dB", "dB" },
        { "releaseMs", "Release", "Main Limiter", "150 ms", "ms" },
        { "inputHpf", "HPF", "Advanced", "Off", "Hz" },
        { "inputLpf", "LPF", "Advanced", "Off", "Hz" },
        { "safeLimiterMode", "Limiter Mode", "Advanced", "Safe", "" },
        { "clampLinkMode", "Channel Mode (ignored in mono)", "Advanced", "Stereo", "" },
        { "warm", "Warm", "Character", "Off", "" },
        { "clara", "Clara", "Character", "Off", "" },
        { "mode", "Mode", "Character", "Modern", "" },
        { "trafo", "Trafo", "Character", "Off", "" },
        { "tube", "Tube", "Character", "Off", "" },
        { "grit", "Grit", "Character", "Off", "" },
        { "fx", "FX", "Character", "Off", "" },
    };

    const auto& parameters = plugin->getParameters();
    // The count is asserted first because the loop and the later check read indices 0 to 16.
    ASSERT_EQ (parameters.size(), 17);

    for (int i = 0; i < 16; ++i)
    {
        const auto& e = expected[i];
        auto& p = *parameters[i];
        EXPECT_EQ (murok::host::parameterIdOf (p), e.id) << i;
        EXPECT_EQ (p.getName (100), e.name) << e.id;
        EXPECT_EQ (murok::host::groupOf (*plugin, p), e.group) << e.id;
        // The default text is produced by formatting the parameter's own default normalised value,
        // not by reading a stored string.
        EXPECT_EQ (p.getText (p.getDefaultValue(), 100), e.defaultText) << e.id;
        EXPECT_EQ (p.getLabel(), e.label) << e.id;
        EXPECT_TRUE (p.isAutomatable()) << e.id;
    }

    // JUCE's wrapper adds the host's bypass because "bypassOn" is an ordinary parameter.
    EXPECT_EQ (murok::host::parameterIdOf (*parameters[16]), "");
    EXPECT_EQ (parameters[16]->getName (100), "Bypass");
}

TEST_F (HostedParameters, ShowTheirValuesAtChosenPositions)
{
    // Each row maps a normalised host position to its display text. Worked numbers: inGainDb spans
    // −30 to +30 dB linearly, so 0.25 gives −30 + 0.25 × 60 = −15. clampCeilDb spans −30 to 0 dB,
    // so 0.5 gives −15. releaseMs is not linear: 0.5 gives 150 ms rather than the midpoint of 1 to
    // 2000. The filters keep an end of their range for Off: the bottom for the HPF (0.01 is Off,
    // 0.02 is 10 Hz) and the top for the LPF (0.99 is Off).
    const struct
    {
        const char* id;
        float normalised;
        const char* text;
    } cases[] {
        { "inGainDb", 0.0f, "-30.00 dB" },
        { "inGainDb", 0.25f, "-15.00 dB" },
        { "inGainDb", 1.0f, "30.00 dB" },
        { "outGainDb", 0.5f, "0.00 dB" },
        { "clampCeilDb", 0.0f, "-30.00 dB" },
        { "clampCeilDb", 0.5f, "-15.00 dB" },
        { "releaseMs", 0.0f, "1 ms" },
        { "releaseMs", 0.5f, "150 ms" },
        { "releaseMs", 0.75f, "612 ms" },
        { "releaseMs", 1.0f, "2000 ms" },
        { "inputHpf", 0.01f, "Off" },
        { "inputHpf", 0.02f, "10 Hz" },
        { "inputHpf", 0.51f, "200 Hz" },
        { "inputHpf", 1.0f, "20000 Hz" },
        { "inputLpf", 0.0f, "10 Hz" },
        { "inputLpf", 0.49f, "2000 Hz" },
        { "inputLpf", 0.98f, "20000 Hz" },
        { "inputLpf", 0.99f, "Off" },
        { "safeLimiterMode", 0.0f, "Off" },
        { "safeLimiterMode", 0.5f, "Safe" },
        { "safeLimiterMode", 1.0f, "Aggro" },
        { "clampLinkMode", 0.0f, "Stereo" },
        { "clampLinkMode", 1.0f, "Dual Mono" },
        { "mode", 0.0f, "Modern" },
        { "mode", 1.0f, "Vintage" },
        { "bypassOn", 0.0f, "Off" },
        { "bypassOn", 1.0f, "On" },
        { "grit", 0.0f, "Off" },
        { "grit", 1.0f, "On" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parameter (c.id).getText (c.normalised, 100), c.text) << c.id << " at " << c.normalised;
}

TEST_F (HostedParameters, ReadTypedTextAsTheirOwnUnits)
{
    // Typed text is parsed to a normalised value, then shown again. Out-of-range numbers clamp:
    // "99" gives 30 dB and "0" gives 1 ms. "12 5" and "1e3" end at 0.00 dB, the default shown in
    // the first test. "2 s" and "0.5 sec" are scaled to milliseconds. For the HPF, "5" lies below
    // 10 Hz and becomes Off, while the LPF raises "5" to 10 Hz and turns "25000" into Off.
    // Switches take "TRUE", "1" and " on " regardless of case or surrounding spaces, but "yes"
    // reads as Off.
    const struct
    {
        const char* id;
        const char* typed;
        const char* shown;
    } cases[] {
        { "inGainDb", "-3 dB", "-3.00 dB" },
        { "inGainDb", "+6", "6.00 dB" },
        { "inGainDb", "99", "30.00 dB" },
        { "inGainDb", "12 5", "0.00 dB" },
        { "inGainDb", "1e3", "0.00 dB" },
        { "outGainDb", "-4.567", "-4.57 dB" },
        { "clampCeilDb", "-100", "-30.00 dB" },
        { "clampCeilDb", "3", "0.00 dB" },
        { "releaseMs", "250ms", "250 ms" },
        { "releaseMs", "2 s", "2000 ms" },
        { "releaseMs", "0.5 sec", "500 ms" },
        { "releaseMs", "0", "1 ms" },
        { "releaseMs", "5000", "2000 ms" },
        { "inputHpf", "OFF", "Off" },
        { "inputHpf", "5", "Off" },
        { "inputHpf", "120", "120 Hz" },
        { "inputHpf", "1.5 kHz", "1500 Hz" },
        { "inputHpf", "99999", "20000 Hz" },
        { "inputLpf", "OFF", "Off" },
        { "inputLpf", "5", "10 Hz" },
        { "inputLpf", "8 kHz", "8000 Hz" },
        { "inputLpf", "25000", "Off" },
        // Numbers too large for the range clamp to its nearest end, however many digits they have.
        { "inGainDb", "9999999999999999999999999999999999999999", "30.00 dB" },
        { "clampCeilDb", "-9999999999999999999999999999999999999999 dB", "-30.00 dB" },
        { "releaseMs", "9999999999999999999999999999999999999999", "2000 ms" },
        { "releaseMs", "9999999999999999999999999999999999999 s", "2000 ms" },
        { "inputHpf", "9999999999999999999999999999999999999999", "20000 Hz" },
        { "inputLpf", "9999999999999999999999999999999999999999", "Off" },
        { "inputHpf", "1000 kHz", "20000 Hz" },
        { "inputLpf", "1000 kHz", "Off" },
        { "warm", "yes", "Off" },
        { "warm", "TRUE", "On" },
        { "warm", "1", "On" },
        { "fx", " on ", "On" },
        { "fx", "off", "Off" },
        { "safeLimiterMode", "Aggro", "Aggro" },
        { "mode", "Vintage", "Vintage" },
    };

    for (const auto& c : cases)
    {
        auto& p = parameter (c.id);
        // The round trip through getValueForText and getText checks what a host would display
        // after a user types, not just the parser's raw result.
        EXPECT_EQ (p.getText (p.getValueForText (c.typed), 100), c.shown) << c.id << " typed '" << c.typed << "'";
    }
}

TEST_F (HostedParameters, ShowANormalTextForValuesThatAreNotFinite)
{
    // JUCE's VST3 wrapper hands the host's value to the parameter as it comes: NaN reads as the
    // default, an infinity as the nearest end.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // Only the first sixteen are checked. Index 16 is the host's bypass, which JUCE adds.
    for (int i = 0; i < 16; ++i)
    {
        auto& p = *plugin->getParameters()[i];
        const auto id = murok::host::parameterIdOf (p);

        EXPECT_EQ (p.getText (nan, 100), p.getText (p.getDefaultValue(), 100)) << id;
        EXPECT_EQ (p.getText (inf, 100), p.getText (1.0f, 100)) << id;
        EXPECT_EQ (p.getText (-inf, 100), p.getText (0.0f, 100)) << id;
    }
}

TEST_F (HostedParameters, KeepValuesSetByTheHost)
{
    // Round trip through the plug-in: a value the host sets is what it reads back, snapped.
    ASSERT_TRUE (murok::host::setParameterFromText (*plugin, "releaseMs", "612.5"));
    // getCurrentValueAsText reads the stored value, so this shows the set took effect. The value
    // 612.5 is shown as 612 ms, the same text as position 0.75 in the table above.
    EXPECT_EQ (parameter ("releaseMs").getCurrentValueAsText(), "612 ms");

    ASSERT_TRUE (murok::host::setParameterFromText (*plugin, "inputHpf", "80"));
    EXPECT_EQ (parameter ("inputHpf").getCurrentValueAsText(), "80 Hz");
}
} // namespace
