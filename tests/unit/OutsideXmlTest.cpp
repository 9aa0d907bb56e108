// XML from outside (a host's chunk, the tree text inside it, a preset file): what the one reader
// accepts and how, what it refuses, and that a refused input changes nothing where it arrives.

#include "PresetTestSupport.h"

#include "engine/MemoryBlockText.h"
#include "engine/OutsideXml.h"

#include <gtest/gtest.h>

#include <string>

using namespace presettest;

namespace
{
std::unique_ptr<juce::XmlElement> parse (const std::string& text)
{
    return murok::parseOutsideXml (text.data(), text.size());
}

// What AudioProcessor::copyXmlToBinary makes of a text: magic, length, text, NUL.
juce::MemoryBlock chunkOf (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// A host chunk whose compare state A holds the given tree text (and B nothing).
juce::MemoryBlock hostChunkWithStateA (const std::string& treeText)
{
    const auto blob = murok::encodeMemoryBlockText (chunkOf (treeText));
    return chunkOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MuROKState isStateA=\"1\"><STATE_A>"
                    + blob.toStdString() + "</STATE_A></MuROKState>");
}

std::string nested (int levels)
{
    std::string text;

    for (int i = 0; i < levels; ++i)
        text += "<a>";

    for (int i = 0; i < levels; ++i)
        text += "</a>";

    return text;
}

struct RefusedCase
{
    const char* name;
    std::string text;
};

void PrintTo (const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Each froze, crashed or corrupted a state through JUCE's XmlDocument, or lies outside the shape
// of our documents.
const RefusedCase refusedCases[] = {
    { "ProcessingInstructionBeforeText", "<m><??>=" },
    { "ProcessingInstructionInsideRoot", "<MuRokParams><?x y?></MuRokParams>" },
    { "ProcessingInstructionBeforeRoot", "<?php x?><MuRokParams/>" },
    { "SelfReferringEntity", "<!DOCTYPE m [<!ENTITY e \"&&e;\">]><m>&e;</m>" },
    { "DoctypeWithoutEntities", "<!DOCTYPE MuRokParams><MuRokParams/>" },
    { "UnknownEntity", "<MuRokParams><PARAM id=\"warm\" value=\"&zero;\"/></MuRokParams>" },
    { "DeepNesting", nested (60000) },
    { "Base64AttributeOfSizeMax", "<MuRokParams base64:x=\"-1.\"/>" },
    { "Base64AttributeOfTwoGigabytes", "<MuRokParams base64:x=\"2000000000.\"/>" },
    { "Base64AttributeInOtherCase", "<MuRokParams><PARAM id=\"warm\" value=\"0\" BASE64:v=\"1.A\"/></MuRokParams>" },
    { "InvalidUtf8InAnAttribute", "<t A=\"\xff" },
    { "InvalidUtf8Closed", "<MuRokParams a=\"\xff\"/>" },
    { "OverlongUtf8", "<MuRokParams a=\"\xc0\xaf\"/>" },
    { "EncodedSurrogate", "<MuRokParams a=\"\xed\xa0\x80\"/>" },
    { "NulInsideTheText", std::string ("<MuRokParams a=\"x\0\"/>", 22) },
    { "UnterminatedCharacterReference", "<M>&#x" },
    { "UnterminatedReferenceInAnAttribute", "<MuRokParams a=\"&amp\"/>" },
    { "CharacterReferenceToNul", "<MuRokParams a=\"&#0;\"/>" },
    { "CharacterReferenceToASurrogate", "<MuRokParams a=\"&#xD800;\"/>" },
    { "CharacterReferenceBeyondUnicode", "<MuRokParams a=\"&#x110000;\"/>" },
    { "CharacterReferenceWithEndlessDigits", "<MuRokParams a=\"&#0000000000065;\"/>" },
    { "RepeatedAttribute", "<MuRokParams><PARAM id=\"outGainDb\" value=\"0\" value=\"nan\"/></MuRokParams>" },
    { "RepeatedAttributeInOtherCase", "<MuRokParams><PARAM id=\"outGainDb\" value=\"0\" VALUE=\"nan\"/></MuRokParams>" },
    { "NonAsciiName", "<MuRokParams><PAR\xc3\x84M id=\"warm\" value=\"0\"/></MuRokParams>" },
    { "TwoRoots", "<MuRokParams/><MuRokParams/>" },
    { "DeclarationAfterTheRoot", "<MuRokParams/><?xml version=\"1.0\"?>" },
    { "Unclosed", "<MuRokParams><PARAM id=\"warm\" value=\"0\"/>" },
    { "NoElement", "<?xml version=\"1.0\"?>" },
    { "LargerThanAnyState", "<MuRokParams>" + std::string (murok::maxOutsideXmlBytes, ' ') + "</MuRokParams>" },
};

class RefusedOutsideXml : public testing::TestWithParam<RefusedCase> {};

TEST_P (RefusedOutsideXml, IsRefusedByTheReader)
{
    EXPECT_EQ (parse (GetParam().text), nullptr);
}

class RefusedHostState : public PresetStoreTest, public testing::WithParamInterface<RefusedCase>
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 64);
        setRealValue (apvts, "outGainDb", -2.0f);
        setRealValue (apvts, "warm", 1.0f);
        processor.getStateInformation (before);
    }

    void expectNothingChanged()
    {
        juce::MemoryBlock after;
        processor.getStateInformation (after);
        EXPECT_EQ (after, before);
        EXPECT_FLOAT_EQ (realValue (apvts, "outGainDb"), -2.0f);
    }

    juce::MemoryBlock before;
};

TEST_P (RefusedHostState, AsTheChunkChangesNothing)
{
    const auto chunk = chunkOf (GetParam().text);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    expectNothingChanged();
}

TEST_P (RefusedHostState, AsTheTreeOfACompareStateChangesNothing)
{
    const auto chunk = hostChunkWithStateA (GetParam().text);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    expectNothingChanged();
}

class RefusedPresetText : public PresetStoreTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P (RefusedPresetText, FailsToLoadAndChangesNothing)
{
    setRealValue (apvts, "outGainDb", -2.0f);
    const auto before = snapshot (apvts);
    const auto file = store.userFolder.getChildFile ("Outside.vrk");
    const auto& text = GetParam().text;
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));

    EXPECT_FALSE (store.loadPresetFile (file));
    EXPECT_EQ (snapshot (apvts), before);
}

INSTANTIATE_TEST_SUITE_P (Inputs, RefusedOutsideXml, testing::ValuesIn (refusedCases),
                          [] (const auto& info) { return std::string (info.param.name); });
INSTANTIATE_TEST_SUITE_P (Inputs, RefusedHostState, testing::ValuesIn (refusedCases),
                          [] (const auto& info) { return std::string (info.param.name); });
INSTANTIATE_TEST_SUITE_P (Inputs, RefusedPresetText, testing::ValuesIn (refusedCases),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (OutsideXml, ReadsWhatJuceWritesAsJuceReadsIt)
{
    juce::XmlElement root ("MuROKState");
    root.setAttribute ("presetAPath", juce::String::fromUTF8 ("User/Bass & \"Drums\" <2> 'x' \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb8"));
    root.setAttribute ("presetBPath", "line\nbreak\ttab\rreturn");
    root.setAttribute ("dirtyMaskA", 32767);
    root.createNewChildElement ("STATE_A")->addTextElement ("123.abc+/=");
    root.createNewChildElement ("STATE_B")->addTextElement ("a < b & c > d");
    auto* nestedState = root.createNewChildElement ("STATE");
    nestedState->createNewChildElement ("PARAM")->setAttribute ("value", -1.000000596046448);

    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
    {
        const auto text = root.toString (format).toStdString();
        const auto ours = parse (text);
        const auto juces = juce::parseXML (juce::String (text));

        ASSERT_NE (ours, nullptr) << text;
        ASSERT_NE (juces, nullptr);
        EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false)) << ours->toString() << "\n" << juces->toString();
        EXPECT_TRUE (ours->isEquivalentTo (&root, false));
    }
}

TEST (OutsideXml, AcceptsTheSmallLibertiesOfHandEditedFiles)
{
    const auto element = parse ("\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n<!-- mine -->\r\n<MuRokParams>\r\n"
                                "  <!-- the loud one -->\r\n  <PARAM id=\"warm\" value=\"&#49;\"/>\r\n"
                                "  <PARAM id=\"fx\" value='&#x30;'/>\r\n</MuRokParams>\r\n<!-- end -->\r\n");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getNumChildElements(), 2);
    EXPECT_EQ (element->getChildElement (0)->getStringAttribute ("value"), "1");
    EXPECT_EQ (element->getChildElement (1)->getStringAttribute ("value"), "0");
}

TEST (OutsideXml, ReadsTextAsJuceDoesWithLineEndsAsLineFeeds)
{
    const auto element = parse ("<a>one\r\ntwo\rthree<![CDATA[ <raw>\r\n ]]></a>");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getAllSubText(), "one\ntwo\nthree <raw>\r\n ");
}

TEST (OutsideXml, NestsUpToItsDepthAndNoFurther)
{
    EXPECT_NE (parse (nested (murok::maxOutsideXmlDepth)), nullptr);
    EXPECT_EQ (parse (nested (murok::maxOutsideXmlDepth + 1)), nullptr);
}

TEST (OutsideXml, ReadsAChunkOnlyWithItsMagicAndWithinItsLength)
{
    const std::string text = "<MuRokParams a=\"1\"/>";
    const auto chunk = chunkOf (text);

    EXPECT_NE (murok::parseXmlChunk (chunk.getData(), chunk.getSize()), nullptr);
    EXPECT_EQ (murok::parseXmlChunk (chunk.getData(), 8), nullptr);
    EXPECT_EQ (murok::parseXmlChunk (nullptr, 0), nullptr);

    auto wrongMagic = chunk;
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;
    EXPECT_EQ (murok::parseXmlChunk (wrongMagic.getData(), wrongMagic.getSize()), nullptr);

    // A length past the end reads what is there; a length short of the text cuts it.
    auto longer = chunk;
    static_cast<juce::uint32*> (longer.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 1000);
    EXPECT_NE (murok::parseXmlChunk (longer.getData(), longer.getSize()), nullptr);

    auto shorter = chunk;
    static_cast<juce::uint32*> (shorter.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size() - 2);
    EXPECT_EQ (murok::parseXmlChunk (shorter.getData(), shorter.getSize()), nullptr);

    auto negative = chunk;
    static_cast<juce::uint32*> (negative.getData())[1] = 0x80000000u;
    EXPECT_EQ (murok::parseXmlChunk (negative.getData(), negative.getSize()), nullptr);
}

TEST_F (PresetStoreTest, AHostChunkRoundTripsByteForByteThroughTheReader)
{
    processor.prepareToPlay (48000.0, 64);
    setRealValue (apvts, "outGainDb", -2.5f);
    processor.switchToStateB();
    setRealValue (apvts, "releaseMs", 321.0f);

    juce::MemoryBlock saved, again;
    processor.getStateInformation (saved);

    MuROKAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    restored.getStateInformation (again);

    EXPECT_EQ (again, saved);
}
} // namespace
