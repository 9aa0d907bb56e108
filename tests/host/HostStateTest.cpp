// The chunk a host saves with a project: what it holds, how it is restored, and how damaged or
// older chunks are read.

#include "support/HostedPlugin.h"
#include "support/HostedState.h"
#include "support/MessageLoopWaits.h"

#include <thread>

namespace
{
using namespace murok::testing;

const char* const trackedIds[] { "inGainDb", "clampCeilDb",     "outGainDb",    "releaseMs", "inputHpf", "inputLpf",
                                 "warm",     "trafo",           "tube",         "clara",     "grit",     "fx",
                                 "mode",     "safeLimiterMode", "clampLinkMode" };

std::vector<float> decodeBaselineText (const juce::String& text)
{
    juce::MemoryBlock block;
    block.fromBase64Encoding (text);
    std::vector<float> values;

    for (size_t i = 0; i + 4 <= block.getSize(); i += 4)
    {
        const auto bits = juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + i);
        float value;
        std::memcpy (&value, &bits, 4);
        values.push_back (value);
    }

    return values;
}

juce::String baselineText (const std::vector<float>& values, size_t bytes)
{
    juce::MemoryBlock block (bytes, true);

    for (size_t i = 0; i < values.size() && (i + 1) * 4 <= bytes; ++i)
    {
        const auto bits = juce::ByteOrder::swapIfBigEndian (*reinterpret_cast<const juce::uint32*> (&values[i]));
        block.copyFrom (&bits, (int) (i * 4), 4);
    }

    return block.toBase64Encoding();
}

class HostState : public HostedPlugin
{
protected:
    void SetUp() override
    {
        const auto made = juce::Time::getMillisecondCounter();
        HostedPlugin::SetUp();
        plugin->prepareToPlay (48000.0, 512); // as a host does before it saves: seeds an empty state B

        // A fresh instance loads its start-up preset inside a 250 ms window that ignores edits. No
        // host call shows the window, but its end is a time on the same clock, counted from before
        // the instance was made: the tests' edits count once it has passed.
        while (juce::Time::getMillisecondCounter() - made <= startUpWindowMs)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    static constexpr juce::uint32 startUpWindowMs = 250;

    void set (const char* id, const char* text) { ASSERT_TRUE (murok::host::setParameterFromText (*plugin, id, text)); }
    juce::String shown (const char* id) { return parameter (id).getCurrentValueAsText(); }

    std::unique_ptr<juce::XmlElement> chunk()
    {
        auto xml = chunkXmlOf (*plugin);
        EXPECT_NE (xml, nullptr);
        return xml;
    }

    // A dirty mask as the plug-in's message thread settles it: a recount it started before an edit
    // may store the old mask; the recount that the edit asks for follows within a tick.
    int settledMask (const char* attribute, int expected)
    {
        int mask = -1;
        murok::test::pumpUntil ([&] { return (mask = chunk()->getIntAttribute (attribute)) == expected; });
        return mask;
    }
};

TEST_F (HostState, AFreshChunkHoldsBothStatesWithCleanBaselines)
{
    const auto xml = chunk();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "MuROKState");

    const juce::StringArray expectedAttributes {
        "isStateA",    "uiShortcutsEnabled", "globalBypassOn", "presetAPath",
        "presetBPath", "dirtyMaskA",         "dirtyMaskB",     "pluginVersion"
    };
    const juce::StringArray expectedValues {
        "1", "1", "0", "Factory/Default", "Factory/Default", "0", "0", JucePlugin_VersionString
    };
    juce::StringArray names, values;

    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        names.add (xml->getAttributeName (i));
        values.add (xml->getAttributeValue (i));
    }

    EXPECT_EQ (names, expectedAttributes);
    EXPECT_EQ (values, expectedValues);

    juce::StringArray children;
    for (auto* child : xml->getChildIterator())
        children.add (child->getTagName());

    EXPECT_EQ (children, juce::StringArray ({ "STATE_A", "STATE_B", "BASELINE_A", "BASELINE_B" }));

    // Both baselines are the live values, normalised, in the tracked order.
    for (auto* tag : { "BASELINE_A", "BASELINE_B" })
    {
        const auto baseline = decodeBaselineText (xml->getChildByName (tag)->getAllSubText());
        ASSERT_EQ (baseline.size(), 15u) << tag;

        for (size_t i = 0; i < 15; ++i)
            EXPECT_FLOAT_EQ (baseline[i], parameter (trackedIds[i]).getValue()) << tag << " " << trackedIds[i];
    }

    // A stored state is a parameter tree without the global bypass.
    for (auto* tag : { "STATE_A", "STATE_B" })
    {
        juce::MemoryBlock blob;
        ASSERT_TRUE (blob.fromBase64Encoding (xml->getChildByName (tag)->getAllSubText())) << tag;
        const auto state = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        ASSERT_NE (state, nullptr) << tag;
        EXPECT_EQ (state->getTagName(), "MuRokParams");
        EXPECT_EQ (state->getNumChildElements(), 15) << tag;
        EXPECT_EQ (state->getChildByAttribute ("id", "bypassOn"), nullptr) << tag;
    }
}

TEST_F (HostState, EditsMarkTheActiveStateDirtyBitByBit)
{
    set ("inGainDb", "3"); // bit 0
    set ("releaseMs", "300"); // bit 3
    set ("bypassOn", "On"); // never tracked
    EXPECT_EQ (settledMask ("dirtyMaskA", 0b1001), 0b1001);

    set ("inGainDb", "0"); // back to the baseline
    EXPECT_EQ (settledMask ("dirtyMaskA", 0b1000), 0b1000);

    set ("releaseMs", "150.004"); // shows as the baseline's 150.00
    EXPECT_EQ (settledMask ("dirtyMaskA", 0), 0);
    EXPECT_EQ (chunk()->getIntAttribute ("dirtyMaskB"), 0);
    EXPECT_EQ (chunk()->getStringAttribute ("globalBypassOn"), "1");
}

TEST_F (HostState, ARoundTripIntoAFreshInstanceRestoresEverything)
{
    const std::pair<const char*, const char*> settings[] {
        { "inGainDb", "4.5" },
        { "outGainDb", "-2" },
        { "bypassOn", "On" },
        { "clampCeilDb", "-6.25" },
        { "releaseMs", "820" },
        { "inputHpf", "45" },
        { "inputLpf", "12000" },
        { "safeLimiterMode", "Aggro" },
        { "clampLinkMode", "Dual Mono" },
        { "warm", "On" },
        { "clara", "On" },
        { "mode", "Vintage" },
        { "trafo", "On" },
        { "tube", "On" },
        { "grit", "On" },
        { "fx", "On" },
    };

    for (const auto& [id, text] : settings)
        set (id, text);

    // Every tracked parameter moved; the chunk is taken once the recount has marked them all.
    ASSERT_EQ (settledMask ("dirtyMaskA", 0x7fff), 0x7fff);
    const auto saved = componentStateOf (*plugin);
    const auto savedXml = chunk();

    auto other = murok::host::loadPlugin (murok::host::defaultBundle());
    ASSERT_NE (other.instance, nullptr) << other.error;
    restoreComponentState (*other.instance, saved);

    for (const auto& [id, text] : settings)
        EXPECT_EQ (murok::host::findParameter (*other.instance, id)->getCurrentValueAsText(), shown (id)) << id;

    // The restored instance settles its own masks on its message thread.
    std::unique_ptr<juce::XmlElement> restoredXml;
    murok::test::pumpUntil ([&] {
        restoredXml = chunkXmlOf (*other.instance);
        return restoredXml != nullptr && restoredXml->isEquivalentTo (savedXml.get(), false);
    });
    ASSERT_NE (restoredXml, nullptr);
    EXPECT_TRUE (restoredXml->isEquivalentTo (savedXml.get(), false)) << restoredXml->toString() << "\n"
                                                                      << savedXml->toString();
}

//==============================================================================
// Damaged, older and hand-made chunks.

class CraftedChunk : public HostState
{
protected:
    // A chunk whose state A has inGainDb at 6 dB and state B at -6 dB, B active.
    std::unique_ptr<juce::XmlElement> twoStateChunk()
    {
        set ("inGainDb", "6");
        auto a = chunk();
        set ("inGainDb", "-6");
        auto b = chunk();

        a->getChildByName ("STATE_B")->deleteAllChildElements();
        a->getChildByName ("STATE_B")->addTextElement (b->getChildByName ("STATE_A")->getAllSubText());
        a->setAttribute ("isStateA", "0");
        a->setAttribute ("presetBPath", "User/Bee");
        set ("inGainDb", "0");
        return a;
    }

    static void setChildText (juce::XmlElement& xml, const char* tag, const juce::String& text)
    {
        auto* child = xml.getChildByName (tag);
        child->deleteAllTextElements();
        child->addTextElement (text);
    }

    void restore (const juce::XmlElement& xml) { restoreChunkXml (*plugin, xml); }
};

TEST_F (CraftedChunk, AWellFormedChunkMakesTheNamedStateActive)
{
    restore (*twoStateChunk());
    EXPECT_EQ (shown ("inGainDb"), "-6.00 dB");

    const auto xml = chunk();
    EXPECT_EQ (xml->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (xml->getStringAttribute ("presetBPath"), "User/Bee");
}

TEST_F (CraftedChunk, RootTagIsReadInAnyLetterCase)
{
    auto xml = twoStateChunk();
    xml->setTagName ("murokSTATE");
    restore (*xml);
    EXPECT_EQ (shown ("inGainDb"), "-6.00 dB");
}

TEST_F (CraftedChunk, ABareParameterTreeIsAnOlderStateForBothSlots)
{
    set ("bypassOn", "On");
    juce::XmlElement legacy ("MuRokParams");

    for (auto* id : trackedIds)
    {
        auto* param = legacy.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", juce::String (juce::StringRef (id) == juce::StringRef ("inGainDb") ? "5" : "0"));
    }

    legacy.getChildByAttribute ("id", "releaseMs")->setAttribute ("value", "150");
    legacy.getChildByAttribute ("id", "inputLpf")->setAttribute ("value", "20001");
    legacy.getChildByAttribute ("id", "safeLimiterMode")->setAttribute ("value", "1");
    restore (legacy);

    EXPECT_EQ (shown ("inGainDb"), "5.00 dB");
    EXPECT_EQ (shown ("bypassOn"), "On"); // kept: the older form carries no bypass of its own

    const auto xml = chunk();
    EXPECT_EQ (xml->getStringAttribute ("isStateA"), "1");
    EXPECT_EQ (xml->getStringAttribute ("presetAPath"), "Factory/Default");
    EXPECT_EQ (xml->getStringAttribute ("presetBPath"), "Factory/Default");
    EXPECT_EQ (xml->getIntAttribute ("dirtyMaskA"), 0);
    EXPECT_EQ (xml->getIntAttribute ("dirtyMaskB"), 0);
    EXPECT_EQ (xml->getChildByName ("BASELINE_A")->getAllSubText(),
               xml->getChildByName ("BASELINE_B")->getAllSubText());
    EXPECT_FLOAT_EQ (decodeBaselineText (xml->getChildByName ("BASELINE_A")->getAllSubText())[0],
                     parameter ("inGainDb").getValue());
}

TEST_F (CraftedChunk, AMissingOrEmptyStateBecomesACopyOfTheOther)
{
    for (auto damage : { 0, 1, 2, 3 })
    {
        auto xml = twoStateChunk();
        auto* stateB = xml->getChildByName ("STATE_B");

        if (damage == 0)
            xml->removeChildElement (stateB, true);
        else if (damage == 1)
            setChildText (*xml, "STATE_B", "0."); // an empty blob
        else if (damage == 2)
            setChildText (*xml, "STATE_B", "-1."); // a negative byte count
        else
            setChildText (*xml, "STATE_B", "2000000000.AAAA"); // far more than the text holds

        restore (*xml);

        // B was wanted, but has no content: A becomes active and B a copy of A.
        EXPECT_EQ (shown ("inGainDb"), "6.00 dB") << damage;
        const auto after = chunk();
        EXPECT_EQ (after->getStringAttribute ("isStateA"), "1") << damage;
        EXPECT_EQ (after->getStringAttribute ("presetBPath"), after->getStringAttribute ("presetAPath")) << damage;
        EXPECT_EQ (after->getChildByName ("STATE_B")->getAllSubText(),
                   after->getChildByName ("STATE_A")->getAllSubText())
            << damage;
        set ("inGainDb", "0");
    }
}

TEST_F (CraftedChunk, AKeyLongerThanAnyPresetsBecomesTheDefaultKey)
{
    // Found by probing: a 900,000-character key stalled the delete question for 46 s.
    auto xml = twoStateChunk();
    const auto longest = "User/" + juce::String::repeatedString ("k", 1024 - 5);
    xml->setAttribute ("presetAPath", longest);
    xml->setAttribute ("presetBPath", longest + "k");
    restore (*xml);

    const auto after = chunk();
    EXPECT_EQ (after->getStringAttribute ("presetAPath"), longest);
    EXPECT_EQ (after->getStringAttribute ("presetBPath"), "Factory/Default");

    xml->setAttribute ("presetBPath", juce::String::repeatedString ("User/", 100000));
    restore (*xml);
    EXPECT_EQ (chunk()->getStringAttribute ("presetBPath"), "Factory/Default");
}

TEST_F (CraftedChunk, AMaskIsReadOnlyBesideAValidBaseline)
{
    // State A stays inactive, so nothing recomputes its mask after the restore.
    const struct
    {
        const char* mask;
        size_t baselineBytes;
        float poison;
        int expected;
    } cases[] {
        { "65535", 60, 0.5f, 32767 }, // only fifteen bits
        { "abc", 60, 0.5f, 0 },
        { " +5x", 60, 0.5f, 5 },
        { "65535", 64, 0.5f, 32767 }, // a 64-byte baseline is read too
        { "65535", 56, 0.5f, -1 }, // wrong size: baseline computed from the state, mask not read
        { "65535", 68, 0.5f, -1 },
        { "65535", 60, std::numeric_limits<float>::quiet_NaN(), -1 },
        { "65535", 60, std::numeric_limits<float>::infinity(), -1 },
    };

    for (const auto& c : cases)
    {
        auto xml = twoStateChunk();
        xml->setAttribute ("dirtyMaskA", c.mask);

        std::vector<float> baseline (15, 0.5f);
        baseline[14] = c.poison;
        setChildText (*xml, "BASELINE_A", baselineText (baseline, c.baselineBytes));
        restore (*xml);

        const auto after = chunk();
        const auto restoredBaseline = decodeBaselineText (after->getChildByName ("BASELINE_A")->getAllSubText());
        ASSERT_EQ (after->getStringAttribute ("isStateA"), "0");

        if (c.expected >= 0)
        {
            EXPECT_EQ (after->getIntAttribute ("dirtyMaskA"), c.expected) << c.mask << " " << c.baselineBytes;
            EXPECT_FLOAT_EQ (restoredBaseline[0], 0.5f);
        }
        else
        {
            EXPECT_EQ (after->getIntAttribute ("dirtyMaskA"), 0) << c.baselineBytes << " " << c.poison;
            EXPECT_FLOAT_EQ (restoredBaseline[0], 0.6f) << c.baselineBytes; // 6 dB of -30..30
        }
    }
}

TEST_F (CraftedChunk, UnreadableChunksChangeNothing)
{
    set ("outGainDb", "-7");
    ASSERT_EQ (settledMask ("dirtyMaskA", 0b100), 0b100);
    const auto before = componentStateOf (*plugin);

    juce::Random random (42);
    juce::MemoryBlock noise (512, false);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    juce::XmlElement foreign ("SomethingElse");
    juce::MemoryBlock foreignChunk;
    juce::AudioProcessor::copyXmlToBinary (foreign, foreignChunk);

    auto neither = twoStateChunk();
    setChildText (*neither, "STATE_A", "0.");
    setChildText (*neither, "STATE_B", "12.garbage");
    juce::MemoryBlock neitherChunk;
    juce::AudioProcessor::copyXmlToBinary (*neither, neitherChunk);

    for (const auto& damaged : { noise, foreignChunk, neitherChunk, juce::MemoryBlock() })
    {
        restoreComponentState (*plugin, damaged);
        EXPECT_EQ (shown ("outGainDb"), "-7.00 dB");
        EXPECT_EQ (componentStateOf (*plugin), before);
    }
}
} // namespace
