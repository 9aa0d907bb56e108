// Loading preset files into the parameters: refusals change nothing, accepted files are clamped,
// completed and never touch bypass.

#include "PresetTestSupport.h"

#include "presets/PresetFileReading.h"
#include "presets/PresetStore.h"

#include <gtest/gtest.h>

using namespace presettest;

namespace
{
// Shared so that each refused case can differ from a valid file only in what follows the XML
// declaration.
const juce::String declaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n");

// Wraps the PARAM lines in the "MuRokParams" root that an accepted file must have.
juce::String presetWith (const juce::String& params)
{
    return declaration + "<MuRokParams>\n" + params + "</MuRokParams>\n";
}

// The value is written verbatim, so malformed numbers such as "-3 dB" or "0x10" reach the loader
// unchanged.
juce::String param (const char* id, const char* value)
{
    return "  <PARAM id=\"" + juce::String (id) + "\" value=\"" + juce::String (value) + "\"/>\n";
}

// Moves every parameter away from its default so that a load to defaults would show.
void setNonDefaultValues (juce::AudioProcessorValueTreeState& state)
{
    setRealValue (state, "clampCeilDb", -6.0f);
    setRealValue (state, "releaseMs", 300.0f);
    setRealValue (state, "inGainDb", 3.0f);
    setRealValue (state, "outGainDb", -2.0f);
    setRealValue (state, "inputHpf", 120.0f);
    setRealValue (state, "inputLpf", 8000.0f);
    setRealValue (state, "safeLimiterMode", 2.0f);
    setRealValue (state, "clampLinkMode", 1.0f);
    setRealValue (state, "mode", 1.0f);

    // bypassOn is set to 1 here too, so a refused load that reset bypass would also show in the
    // snapshot.
    for (auto* id : { "warm", "clara", "trafo", "tube", "grit", "fx", "bypassOn" })
        setRealValue (state, id, 1.0f);
}

// One refused file. name labels the instantiation through PrintTo, and content is written to disk
// as-is.
struct RefusedCase
{
    const char* name;
    juce::String content;
};

// GoogleTest calls this to print a parameter, so failures name the case instead of dumping the
// content.
void PrintTo (const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedPresetFile : public PresetStoreTest, public ::testing::WithParamInterface<RefusedCase>
{};

TEST_P (RefusedPresetFile, FailsAndLeavesEveryParameterUnchanged)
{
    // Values are moved off their defaults first, so a refusal that still reset parameters to
    // defaults would change the snapshot.
    setNonDefaultValues (apvts);
    const auto before = snapshot (apvts);
    const auto file = store.userFolder.getChildFile ("Refused.vrk");
    ASSERT_TRUE (writeText (file, GetParam().content));

    // The refusal is all or nothing: in "UnknownId" and "BadNumber" a valid "warm" entry comes
    // first, yet the snapshot must not change.
    EXPECT_FALSE (store.loadPresetFile (file));
    EXPECT_EQ (snapshot (apvts), before);
}

// The loader is strict. Root and PARAM names are case-sensitive, and every id must be known.
// Values must be plain numbers: no units, no hex, never missing. An id repeated with a different
// number is refused. Nested elements, text inside a PARAM, truncation, any DOCTYPE in either case
// and internal entities are all refused.
INSTANTIATE_TEST_SUITE_P (
    Files, RefusedPresetFile,
    ::testing::Values (
        RefusedCase { "NotXml", "this is not a preset" }, RefusedCase { "Empty", "" },
        RefusedCase { "OnlyDeclaration", declaration },
        RefusedCase { "WrongRoot", declaration + "<MuROKState>" + param ("warm", "0") + "</MuROKState>" },
        RefusedCase { "RootInLowerCase", declaration + "<murokparams>" + param ("warm", "0") + "</murokparams>" },
        RefusedCase { "ParamsInLowerCase",
                      declaration + "<MuRokParams><param id=\"warm\" value=\"0\"/></MuRokParams>" },
        RefusedCase { "UnknownId", presetWith (param ("warm", "0") + param ("foo", "1")) },
        RefusedCase { "BadNumber", presetWith (param ("warm", "0") + param ("clampCeilDb", "-3 dB")) },
        RefusedCase { "HexNumber", presetWith (param ("releaseMs", "0x10")) },
        RefusedCase { "MissingValue", presetWith (param ("warm", "0") + "  <PARAM id=\"fx\"/>\n") },
        RefusedCase { "ConflictingRepeat", presetWith (param ("warm", "0") + param ("warm", "1")) },
        RefusedCase { "NestedState", presetWith ("  <STATE>\n" + param ("warm", "0") + "  </STATE>\n") },
        RefusedCase { "TextInsideParam", presetWith ("  <PARAM id=\"warm\" value=\"0\">x</PARAM>\n") },
        RefusedCase { "TruncatedInsideAParam",
                      declaration + "<MuRokParams>\n" + param ("warm", "0") + "  <PARAM id=\"fx\" val" },
        RefusedCase { "DoctypeNamingADevice",
                      declaration + "<!DOCTYPE MuRokParams SYSTEM \"/dev/zero\">\n<MuRokParams/>\n" },
        RefusedCase { "DoctypeInLowerCase",
                      declaration + "<!doctype MuRokParams SYSTEM \"/dev/zero\">\n<MuRokParams/>\n" },
        RefusedCase { "InternalEntity", declaration
                                            + "<!DOCTYPE MuRokParams [<!ENTITY v \"0\">]>\n"
                                              "<MuRokParams><PARAM id=\"warm\" value=\"&v;\"/></MuRokParams>\n" }));

TEST_F (PresetStoreTest, MissingFoldersAndEmptyPathsFailWithoutChanges)
{
    setNonDefaultValues (apvts);
    const auto before = snapshot (apvts);

    // An empty path, a file that does not exist, and a directory each fail and change nothing.
    EXPECT_FALSE (store.loadPresetFile (juce::File()));
    EXPECT_FALSE (store.loadPresetFile (store.userFolder.getChildFile ("Missing.vrk")));
    EXPECT_FALSE (store.loadPresetFile (store.userFolder));
    EXPECT_EQ (snapshot (apvts), before);
}

TEST_F (PresetStoreTest, AFileLargerThanAnyPresetIsRefused)
{
    setNonDefaultValues (apvts);
    const auto before = snapshot (apvts);

    // Valid XML, padded past the cap with white space.
    const auto padding = juce::String::repeatedString (" ", static_cast<int> (maxPresetFileBytes));
    const auto file = store.userFolder.getChildFile ("Huge.vrk");
    ASSERT_TRUE (writeText (file, presetWith (param ("warm", "0") + padding)));

    EXPECT_FALSE (store.loadPresetFile (file));
    EXPECT_EQ (snapshot (apvts), before);
}

TEST_F (PresetStoreTest, ADeviceOfEndlessBytesIsRefused)
{
    const juce::File zero ("/dev/zero");

    // Skipped where the device does not exist as a file.
    if (! zero.existsAsFile())
        GTEST_SKIP() << "no /dev/zero here";

    // Both the document reader and loadPresetFile must refuse the device without reading it to the
    // end.
    EXPECT_EQ (readPresetDocument (zero), nullptr);
    EXPECT_FALSE (store.loadPresetFile (zero));
}

//==============================================================================
TEST_F (PresetStoreTest, LoadedValuesAreClampedAndSnapped)
{
    const auto file = store.userFolder.getChildFile ("Extreme.vrk");
    // Traced expectations: -100 and -31 are lifted to -30, and 1e9 ms is lowered to 2000. 1.7 for
    // the limiter mode snaps to 2, and 0.6 for "warm" snaps to 1. An HPF of 5 becomes 0.
    ASSERT_TRUE (writeText (file, presetWith (param ("clampCeilDb", "-100") + param ("safeLimiterMode", "1.7")
                                              + param ("inputHpf", "5") + param ("releaseMs", "1e9")
                                              + param ("inGainDb", "-31") + param ("warm", "0.6"))));

    ASSERT_TRUE (store.loadPresetFile (file));

    EXPECT_FLOAT_EQ (realValue (apvts, "clampCeilDb"), -30.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "safeLimiterMode"), 2.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "inputHpf"), 0.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "releaseMs"), 2000.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "inGainDb"), -30.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "warm"), 1.0f);
}

TEST_F (PresetStoreTest, MissingParametersLoadAtTheirDefaults)
{
    setNonDefaultValues (apvts);
    const auto file = store.userFolder.getChildFile ("Sparse.vrk");
    // The file names only "warm"; every other parameter was moved off its default, so each check
    // below shows that a parameter absent from the file loads its default rather than keeping its
    // current value.
    ASSERT_TRUE (writeText (file, presetWith (param ("warm", "1"))));

    ASSERT_TRUE (store.loadPresetFile (file));

    EXPECT_FLOAT_EQ (realValue (apvts, "warm"), 1.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "inputHpf"), 0.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "inputLpf"), 20001.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "clampCeilDb"), 0.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "releaseMs"), 150.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "safeLimiterMode"), 1.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "fx"), 0.0f);
}

TEST_F (PresetStoreTest, LoadingNeverChangesBypass)
{
    const auto bypassOn = store.userFolder.getChildFile ("BypassOn.vrk");
    const auto bypassOff = store.userFolder.getChildFile ("BypassOff.vrk");
    // The two files carry opposite bypass values and opposite "warm" values, so one run shows that
    // "warm" is applied while bypass is not.
    ASSERT_TRUE (writeText (bypassOn, presetWith (param ("bypassOn", "1") + param ("warm", "1"))));
    ASSERT_TRUE (writeText (bypassOff, presetWith (param ("bypassOn", "0") + param ("warm", "0"))));

    ASSERT_TRUE (store.loadPresetFile (bypassOn));
    EXPECT_FLOAT_EQ (realValue (apvts, "bypassOn"), 0.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "warm"), 1.0f);

    // Bypass is turned on by hand before loading a file that says 0, so the ignore rule is checked
    // in both directions.
    setRealValue (apvts, "bypassOn", 1.0f);
    ASSERT_TRUE (store.loadPresetFile (bypassOff));
    EXPECT_FLOAT_EQ (realValue (apvts, "bypassOn"), 1.0f);
    EXPECT_FLOAT_EQ (realValue (apvts, "warm"), 0.0f);
}

TEST_F (PresetStoreTest, AcceptsWhatOlderAndHandWrittenPresetsContain)
{
    // "\n" and "\r\n" mixed, "0" beside "0.0", a legacy parameter, a repeat with the same number,
    // no input filters, "isStateA" on the root.
    const auto text =
        juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\n<MuRokParams isStateA=\"1\" presetName=\"x\">\n")
        + "  <PARAM id=\"warm\" value=\"1\"/>\r\n  <PARAM id=\"Oversampling\" value=\"2\"/>\n"
        + "  <PARAM id=\"trafo\" value=\"0\"/>\n  <PARAM id=\"warm\" value=\"1.0\"/>\n"
        + "  <PARAM id=\"clampCeilDb\" value=\"-3.210000514984131\"/>\n</MuRokParams>\n";
    const auto file = store.userFolder.getChildFile ("Old.vrk");
    ASSERT_TRUE (writeText (file, text));
    // The file has no input filters, so an HPF set to 120 beforehand must return to its default 0.
    setRealValue (apvts, "inputHpf", 120.0f);

    ASSERT_TRUE (store.loadPresetFile (file));

    EXPECT_FLOAT_EQ (realValue (apvts, "warm"), 1.0f);
    EXPECT_NEAR (realValue (apvts, "clampCeilDb"), -3.21f, 1.0e-4f);
    EXPECT_FLOAT_EQ (realValue (apvts, "inputHpf"), 0.0f);
    // "isStateA" on the root is not copied onto the state, while "presetName" is.
    EXPECT_FALSE (apvts.state.hasProperty ("isStateA"));
    EXPECT_EQ (apvts.state.getProperty ("presetName").toString(), "x");
}
} // namespace
