// Normalisation of an accepted parameter tree: cleaning, clamping, snapping and defaults.

#include "PresetTestSupport.h"

#include "engine/state/StateTreeNormalisation.h"

#include <gtest/gtest.h>

using namespace presettest;

namespace
{
// Returns an invalid ValueTree when the XML does not parse, so a test can pass bad input straight
// to normaliseStateTree without a null check here.
juce::ValueTree treeFrom (const juce::String& xml)
{
    const auto element = juce::parseXML (xml);
    return element != nullptr ? juce::ValueTree::fromXml (*element) : juce::ValueTree();
}

// Collects the "id" property of each direct child in tree order, whatever the child's type; a
// child without an id adds an empty string.
juce::StringArray paramIds (const juce::ValueTree& tree)
{
    juce::StringArray ids;

    for (const auto& child : tree)
        ids.add (child.getProperty ("id").toString());

    return ids;
}

// Reads the first direct child whose id matches. If none matches, it records a non-fatal failure
// and returns 0.0, so the remaining checks in the test still run.
double valueOf (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
        if (child.getProperty ("id").toString() == id)
            return child.getProperty ("value");

    ADD_FAILURE() << "no " << id;
    return 0.0;
}

using Normalisation = PresetStoreTest;

// The input has "warm" twice (values "1" and "1.0"), the unknown "Oversampling" and "fx". The
// count check shows that the second warm and Oversampling are gone and that every other parameter
// was appended.
TEST_F (Normalisation, KeepsTheFirstOfRepeatedParamsAndDropsUnknownOnes)
{
    auto tree = treeFrom (R"(<MuRokParams><PARAM id="warm" value="1"/><PARAM id="Oversampling" value="2"/>)"
                          R"(<PARAM id="warm" value="1.0"/><PARAM id="fx" value="1"/></MuRokParams>)");

    // normaliseStateTree edits the tree in place and returns true when it accepts it; the empty
    // third argument excludes no parameter.
    ASSERT_TRUE (murok::normaliseStateTree (tree, apvts, {}));

    const auto ids = paramIds (tree);
    EXPECT_EQ (ids.size(), murok::ids::numParameters);
    EXPECT_EQ (ids[0], "warm");
    EXPECT_EQ (ids[1], "fx"); // the preset's own order first, missing parameters after it
    EXPECT_FALSE (ids.contains ("Oversampling"));
    EXPECT_EQ (valueOf (tree, "warm"), 1.0);
}

// Each expected value is what the parameter itself would hold after a range clamp or a snap to its
// steps. For example, releaseMs is held to 1..2000, safeLimiterMode rounds 1.7 up to step 2, and
// warm snaps 0.6 to 1.
TEST_F (Normalisation, ClampsAndSnapsEveryValueLikeTheParameterDoes)
{
    const std::tuple<const char*, const char*, double> cases[] = {
        { "clampCeilDb", "-100", -30.0 }, { "clampCeilDb", "5", 0.0 },
        { "inGainDb", "99", 30.0 },       { "releaseMs", "0", 1.0 },
        { "releaseMs", "1e9", 2000.0 },   { "safeLimiterMode", "1.7", 2.0 },
        { "safeLimiterMode", "-3", 0.0 }, { "warm", "0.6", 1.0 },
        { "inputHpf", "5", 0.0 }, // under 10 Hz the high-pass is off
        { "inputLpf", "30000", 20001.0 },
    };

    for (const auto& [id, text, expected] : cases)
    {
        // Each case is a tree with a single PARAM whose value is a text attribute, so
        // normalisation has to parse the text before it clamps.
        auto tree = treeFrom (juce::String (R"(<MuRokParams><PARAM id=")") + id + R"(" value=")" + text
                              + R"("/></MuRokParams>)");
        ASSERT_TRUE (murok::normaliseStateTree (tree, apvts, {})) << id << " " << text;
        // The tolerance of 1e-4 allows for the float precision of the parameter that produced the
        // value.
        EXPECT_NEAR (valueOf (tree, id), expected, 1.0e-4) << id << " " << text;
    }
}

// An empty root gains one child per parameter, each holding that parameter's default value.
TEST_F (Normalisation, MissingParametersGetTheirDefaults)
{
    auto tree = treeFrom (R"(<MuRokParams/>)");
    ASSERT_TRUE (murok::normaliseStateTree (tree, apvts, {}));

    EXPECT_EQ (tree.getNumChildren(), murok::ids::numParameters);
    EXPECT_EQ (valueOf (tree, "releaseMs"), 150.0);
    EXPECT_EQ (valueOf (tree, "inputLpf"), 20001.0);
    EXPECT_EQ (valueOf (tree, "safeLimiterMode"), 1.0);
    EXPECT_EQ (valueOf (tree, "bypassOn"), 0.0);
}

// An excluded id is removed from the preset and is not added back as a default, so the tree ends
// one short of numParameters.
TEST_F (Normalisation, ExcludedParametersAreRemovedAndNotDefaulted)
{
    auto tree = treeFrom (R"(<MuRokParams><PARAM id="bypassOn" value="1"/></MuRokParams>)");
    ASSERT_TRUE (murok::normaliseStateTree (tree, apvts, { "bypassOn" }));

    EXPECT_EQ (tree.getNumChildren(), murok::ids::numParameters - 1);
    EXPECT_FALSE (paramIds (tree).contains ("bypassOn"));
}

// Children that are not PARAM and properties on the root are kept. EXTRA stays at index 0, so the
// added PARAM children go after it.
TEST_F (Normalisation, OtherChildrenAndRootPropertiesStay)
{
    auto tree = treeFrom (R"(<MuRokParams presetName="x"><EXTRA id="y"/></MuRokParams>)");
    ASSERT_TRUE (murok::normaliseStateTree (tree, apvts, {}));

    EXPECT_EQ (tree.getProperty ("presetName").toString(), "x");
    EXPECT_EQ (tree.getChild (0).getType().toString(), "EXTRA");
}

// These inputs are refused: a non-numeric value, a root type with different case, and PARAM tags
// with other spellings. The first input also holds a valid warm, and the equivalence check shows
// that even that child is left untouched.
TEST_F (Normalisation, RefusalsLeaveTheCallersTreeAsItWas)
{
    for (const auto* xml : { R"(<MuRokParams><PARAM id="warm" value="1"/><PARAM id="fx" value="x"/></MuRokParams>)",
                             R"(<murokparams><PARAM id="warm" value="1"/></murokparams>)",
                             R"(<MuRokParams><param id="warm" value="1"/></MuRokParams>)",
                             R"(<MuRokParams><PARAM id="warm" value="1"/><Param id="fx" value="1"/></MuRokParams>)" })
    {
        auto tree = treeFrom (xml);
        const auto before = tree.createCopy();

        EXPECT_FALSE (murok::normaliseStateTree (tree, apvts, {})) << xml;
        EXPECT_TRUE (tree.isEquivalentTo (before)) << xml;
    }

    // A default-constructed, invalid tree is refused as well.
    juce::ValueTree invalid;
    EXPECT_FALSE (murok::normaliseStateTree (invalid, apvts, {}));
}

// The id alone decides the match. The OTHER child that comes first gets the value and the later
// PARAM "warm" stays without one. An id with no match, here "fx", is appended as a new PARAM
// child.
TEST (PresetTreeHelpers, SetParamValueUpdatesTheFirstChildWithThatIdOrAppendsOne)
{
    juce::ValueTree tree ("MuRokParams");
    tree.appendChild (juce::ValueTree ("OTHER").setProperty ("id", "warm", nullptr), nullptr);
    tree.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "warm", nullptr), nullptr);

    murok::setParamValueInTree (tree, "warm", 1.0);
    murok::setParamValueInTree (tree, "fx", 0.5);

    EXPECT_EQ (static_cast<double> (tree.getChild (0).getProperty ("value")), 1.0);
    EXPECT_FALSE (tree.getChild (1).hasProperty ("value"));
    ASSERT_EQ (tree.getNumChildren(), 3);
    EXPECT_EQ (tree.getChild (2).getType().toString(), "PARAM");
    EXPECT_EQ (static_cast<double> (tree.getChild (2).getProperty ("value")), 0.5);
}

// The search goes into nested children such as STATE. It accepts only elements of type exactly
// "PARAM" and compares ids case-sensitively.
TEST (PresetTreeHelpers, ContainsParamSearchesNestedChildrenForExactParamElements)
{
    const auto tree = treeFrom (
        R"(<MuRokParams><STATE><PARAM id="warm" value="1"/></STATE><param id="fx" value="1"/></MuRokParams>)");

    EXPECT_TRUE (murok::treeContainsParam (tree, "warm"));
    EXPECT_FALSE (murok::treeContainsParam (tree, "fx"));
    EXPECT_FALSE (murok::treeContainsParam (tree, "WARM"));
}

// The existing inputHpf keeps 120, the missing inputLpf gets its default of 20001, and an id the
// state does not know adds nothing, which leaves two children.
TEST_F (PresetStoreTest, DefaultParamIsAddedOnlyWhenMissing)
{
    auto tree = treeFrom (R"(<MuRokParams><PARAM id="inputHpf" value="120"/></MuRokParams>)");

    store.addDefaultParamIfMissing (tree, "inputHpf");
    store.addDefaultParamIfMissing (tree, "inputLpf");
    store.addDefaultParamIfMissing (tree, "noSuchParameter");

    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (valueOf (tree, "inputHpf"), 120.0);
    EXPECT_EQ (valueOf (tree, "inputLpf"), 20001.0);
}
} // namespace
