// The checks a preset document must pass before it reaches the parameters.

#include "PresetTestSupport.h"

#include "engine/state/PresetXmlValidator.h"

#include <gtest/gtest.h>

using namespace presettest;

namespace
{
// One document and whether validation must accept it. The xml is a raw literal, so quotes need no
// escaping.
struct ValidationCase
{
    const char* name;
    const char* xml;
    bool valid;
};

// Lets gtest label each case by its short name rather than dumping the whole xml.
void PrintTo (const ValidationCase& c, std::ostream* os) { *os << c.name; }

// The fixture supplies the parameter state that ids are checked against.
class PresetValidation : public PresetStoreTest, public ::testing::WithParamInterface<ValidationCase>
{};

TEST_P (PresetValidation, AcceptsOnlyStrictPresetDocuments)
{
    const auto& c = GetParam();
    const auto xml = juce::parseXML (juce::String (c.xml));
    // A literal that fails to parse stops this case here instead of dereferencing null below.
    ASSERT_NE (xml, nullptr);

    // The three lists that follow the state are: ids accepted beyond the parameters
    // ("Oversampling"), alternative root tags, and tags to skip, as the tests below use them.
    EXPECT_EQ (murok::validatePresetXml (*xml, apvts, { "Oversampling" }, {}, {}), c.valid);
}

// Repeated ids pass only when their values are numerically equal ("1" and "1.0"). Ids must match
// exactly, with case, while root and PARAM tag names match ignoring case. A comma decimal such as
// "1,5" is rejected.
INSTANTIATE_TEST_SUITE_P (
    Documents, PresetValidation,
    ::testing::Values (
        ValidationCase { "empty root", R"(<MuRokParams/>)", true },
        ValidationCase { "one param", R"(<MuRokParams><PARAM id="warm" value="1"/></MuRokParams>)", true },
        ValidationCase { "root attributes kept out of the checks",
                         R"(<MuRokParams presetName="x"><PARAM id="warm" value="1"/></MuRokParams>)", true },
        ValidationCase { "same value twice",
                         R"(<MuRokParams><PARAM id="warm" value="1"/><PARAM id="warm" value="1.0"/></MuRokParams>)",
                         true },
        ValidationCase { "different values twice",
                         R"(<MuRokParams><PARAM id="warm" value="1"/><PARAM id="warm" value="0"/></MuRokParams>)",
                         false },
        ValidationCase { "legacy id", R"(<MuRokParams><PARAM id="Oversampling" value="2"/></MuRokParams>)", true },
        ValidationCase { "unknown id", R"(<MuRokParams><PARAM id="foo" value="1"/></MuRokParams>)", false },
        ValidationCase { "id in another case", R"(<MuRokParams><PARAM id="WARM" value="1"/></MuRokParams>)", false },
        ValidationCase { "empty id", R"(<MuRokParams><PARAM id="" value="1"/></MuRokParams>)", false },
        ValidationCase { "no id", R"(<MuRokParams><PARAM value="1"/></MuRokParams>)", false },
        ValidationCase { "no value", R"(<MuRokParams><PARAM id="warm"/></MuRokParams>)", false },
        ValidationCase { "bad number", R"(<MuRokParams><PARAM id="warm" value="1,5"/></MuRokParams>)", false },
        ValidationCase { "text inside a param", R"(<MuRokParams><PARAM id="warm" value="1">x</PARAM></MuRokParams>)",
                         false },
        ValidationCase { "element inside a param",
                         R"(<MuRokParams><PARAM id="warm" value="1"><X/></PARAM></MuRokParams>)", false },
        ValidationCase { "text beside the params", R"(<MuRokParams>x<PARAM id="warm" value="1"/></MuRokParams>)",
                         false },
        ValidationCase { "other element", R"(<MuRokParams><OTHER/></MuRokParams>)", false },
        ValidationCase { "nested state", R"(<MuRokParams><STATE><PARAM id="warm" value="1"/></STATE></MuRokParams>)",
                         false },
        ValidationCase { "wrong root", R"(<MuROKState><PARAM id="warm" value="1"/></MuROKState>)", false },
        ValidationCase { "state root", R"(<STATE><PARAM id="warm" value="1"/></STATE>)", false },
        ValidationCase { "root in lower case", R"(<murokparams><PARAM id="warm" value="1"/></murokparams>)", true },
        ValidationCase { "params in lower case", R"(<MuRokParams><param id="warm" value="1"/></MuRokParams>)", true }));

// Wraps the inner text in an opening and closing tag of the given root, without escaping either
// part.
juce::String paramDocument (const char* root, const juce::String& inner)
{
    return "<" + juce::String (root) + ">" + inner + "</" + juce::String (root) + ">";
}

TEST_F (PresetStoreTest, AlternativeRootAllowsStateElementsTwoLevelsDeep)
{
    const juce::String param (R"(<PARAM id="warm" value="1"/>)");
    // With "STATE" allowed as a root, two nested STATE elements under it must pass and a third
    // level must fail.
    const auto twoLevels = juce::parseXML (paramDocument ("STATE", "<STATE><STATE>" + param + "</STATE></STATE>"));
    const auto threeLevels =
        juce::parseXML (paramDocument ("STATE", "<STATE><STATE><STATE>" + param + "</STATE></STATE></STATE>"));

    EXPECT_TRUE (murok::validatePresetXml (*twoLevels, apvts, {}, { "STATE" }, {}));
    EXPECT_FALSE (murok::validatePresetXml (*threeLevels, apvts, {}, { "STATE" }, {}));
}

TEST_F (PresetStoreTest, RepeatedIdsAreComparedAcrossNestingLevels)
{
    // The second "warm" sits one level deeper, and its value differs, so it must still count as a
    // repeat.
    const auto xml = juce::parseXML (
        paramDocument ("STATE", R"(<PARAM id="warm" value="1"/><STATE><PARAM id="warm" value="0"/></STATE>)"));
    EXPECT_FALSE (murok::validatePresetXml (*xml, apvts, {}, { "STATE" }, {}));
}

TEST_F (PresetStoreTest, IgnoredTagsAreSkippedWhateverTheyHold)
{
    const auto xml =
        juce::parseXML (paramDocument ("MuRokParams", R"(<EXTRA><anything/></EXTRA><PARAM id="warm" value="1"/>)"));

    // When EXTRA is listed it is skipped along with its child. Unlisted, it fails like any other
    // unknown element.
    EXPECT_TRUE (murok::validatePresetXml (*xml, apvts, {}, {}, { "EXTRA" }));
    EXPECT_FALSE (murok::validatePresetXml (*xml, apvts, {}, {}, {}));
}

TEST_F (PresetStoreTest, LegacyIdsAreAcceptedOnlyWhenListed)
{
    const auto xml = juce::parseXML (paramDocument ("MuRokParams", R"(<PARAM id="Oversampling" value="1"/>)"));

    // The same document passes or fails depending only on whether "Oversampling" is in the
    // accepted-id list.
    EXPECT_TRUE (murok::validatePresetXml (*xml, apvts, { "Oversampling" }, {}, {}));
    EXPECT_FALSE (murok::validatePresetXml (*xml, apvts, {}, {}, {}));
}
} // namespace
