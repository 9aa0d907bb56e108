// XML from outside (a host's chunk, the tree text inside it, a preset file): what the one reader
// accepts and how, what it refuses, and that a refused input changes nothing where it arrives.

#include "PresetTestSupport.h"

#include "engine/state/MemoryBlockText.h"
#include "engine/state/OutsideXml.h"
#include "engine/state/PresetStoreAccess.h"
#include "engine/state/StateTreeNormalisation.h"

#include <gtest/gtest.h>

#include <string>

using namespace presettest;

namespace
{
std::unique_ptr<juce::XmlElement> parse (const std::string& text)
{
    // The length is passed with the data, so an embedded NUL reaches the reader instead of ending
    // the text early.
    return murok::parseOutsideXml (text.data(), text.size());
}

// What AudioProcessor::copyXmlToBinary makes of a text: magic, length, text, NUL.
juce::MemoryBlock chunkOf (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    // The length counts only the text. The NUL written after it lies outside that length.
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

// A host chunk whose compare state A holds the given tree text (and B nothing).
juce::MemoryBlock hostChunkWithStateA (const std::string& treeText)
{
    // The tree text is wrapped as a chunk and then encoded as memory-block text, the form a
    // compare state's blob takes. The outer document is then wrapped as a chunk again.
    const auto blob = murok::encodeMemoryBlockText (chunkOf (treeText));
    return chunkOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MuROKState isStateA=\"1\"><STATE_A>"
                    + blob.toStdString() + "</STATE_A></MuROKState>");
}

// Balanced nesting: for 60000 levels this is 60000 opening and 60000 closing tags, 420000 bytes.
std::string nested (int levels)
{
    std::string text;

    for (int i = 0; i < levels; ++i)
        text += "<a>";

    for (int i = 0; i < levels; ++i)
        text += "</a>";

    return text;
}

// A tree of the given number of "PARAM" elements (all alike, so that validation alone would take
// them), each with the given number of attributes besides "id" and "value".
std::string manyParams (int params, int extraAttributes = 0)
{
    // Each PARAM carries id and value, so it has 2 + extraAttributes attributes. The root adds one
    // element, so manyParams (n) holds n + 1 elements.
    std::string text = "<MuRokParams>";

    for (int i = 0; i < params; ++i)
    {
        text += "<PARAM id=\"warm\" value=\"0\"";

        for (int a = 0; a < extraAttributes; ++a)
            text += " x" + std::to_string (a) + "=\"\"";

        text += "/>";
    }

    return text + "</MuRokParams>";
}

// A tree whose root carries the given number of distinct attributes.
std::string manyRootAttributes (int count)
{
    // The root carries count attributes and one PARAM child with two more, so the per-element
    // bound is met only at the root.
    std::string text = "<MuRokParams";

    for (int a = 0; a < count; ++a)
        text += " a" + std::to_string (a) + "=\"1\"";

    return text + "><PARAM id=\"warm\" value=\"1\"/></MuRokParams>";
}

struct RefusedCase
{
    const char* name;
    std::string text;
};

// GoogleTest prints a parameter through this, so failures show the case name instead of texts that
// run to hundreds of thousands of bytes.
void PrintTo (const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Each froze, crashed or corrupted a state through JUCE's XmlDocument, or lies outside the shape
// of our documents.
const RefusedCase refusedCases[] = {
    { "ProcessingInstructionBeforeText", "<m><?\?>=" },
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
    { "RepeatedAttributeInOtherCase",
      "<MuRokParams><PARAM id=\"outGainDb\" value=\"0\" VALUE=\"nan\"/></MuRokParams>" },
    { "NonAsciiName", "<MuRokParams><PAR\xc3\x84M id=\"warm\" value=\"0\"/></MuRokParams>" },
    { "TwoRoots", "<MuRokParams/><MuRokParams/>" },
    { "DeclarationAfterTheRoot", "<MuRokParams/><?xml version=\"1.0\"?>" },
    { "Unclosed", "<MuRokParams><PARAM id=\"warm\" value=\"0\"/>" },
    { "NoElement", "<?xml version=\"1.0\"?>" },
    { "LargerThanAnyState", "<MuRokParams>" + std::string (murok::maxOutsideXmlBytes, ' ') + "</MuRokParams>" },
    // Once built in quadratic time (53 s for 200,000 elements, 66 s for 60,000 attributes).
    { "MoreElementsThanAnyDocument", manyParams (murok::maxOutsideXmlElements) },
    { "TwoHundredThousandElements", "<MuRokParams>" +
                                        [] {
                                            // 200000 empty <a/> elements make 800000 bytes before
                                            // the root tags are added.
                                            std::string t;
                                            for (int i = 0; i < 200000; ++i)
                                                t += "<a/>";
                                            return t;
                                        }()
                                        + "</MuRokParams>" },
    { "MoreAttributesThanAnyElement", manyRootAttributes (murok::maxOutsideXmlAttributesPerElement + 1) },
    { "SixtyThousandAttributes", manyRootAttributes (60000) },
    { "MoreAttributesThanAnyDocument", manyParams (murok::maxOutsideXmlAttributes / 40 + 1, 38) },
};

class RefusedOutsideXml : public testing::TestWithParam<RefusedCase>
{};

// A null result is the reader's only sign of refusal.
TEST_P (RefusedOutsideXml, IsRefusedByTheReader) { EXPECT_EQ (parse (GetParam().text), nullptr); }

class RefusedHostState : public PresetStoreTest, public testing::WithParamInterface<RefusedCase>
{
protected:
    // Two parameters are moved off their defaults and saved first, so any change a refused input
    // made would show in the saved bytes.
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 64);
        setRealValue (apvts, "outGainDb", -2.0f);
        setRealValue (apvts, "warm", 1.0f);
        processor.getStateInformation (before);
    }

    // The byte comparison covers the whole saved state, and outGainDb is also read directly from
    // the live parameter.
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
    // Here the refused text is the whole chunk, so the outer reader is the one that sees it.
    const auto chunk = chunkOf (GetParam().text);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    expectNothingChanged();
}

TEST_P (RefusedHostState, AsTheTreeOfACompareStateChangesNothing)
{
    // Here the text sits inside compare state A of a well-formed outer document. The outer read
    // succeeds and only the inner tree meets the bad text.
    const auto chunk = hostChunkWithStateA (GetParam().text);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    expectNothingChanged();
}

class RefusedPresetText : public PresetStoreTest, public testing::WithParamInterface<RefusedCase>
{};

TEST_P (RefusedPresetText, FailsToLoadAndChangesNothing)
{
    setRealValue (apvts, "outGainDb", -2.0f);
    const auto before = snapshot (apvts);
    const auto file = store.userFolder.getChildFile ("Outside.vrk");
    const auto& text = GetParam().text;
    // The raw bytes go to disk as they are, so the preset loader reads exactly the case's text.
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));

    EXPECT_FALSE (store.loadPresetFile (file));
    // The snapshot taken before the load must equal the one after it, so a failed load changes no
    // parameter.
    EXPECT_EQ (snapshot (apvts), before);
}

// The case names become test names, which is why they are single words without spaces.
INSTANTIATE_TEST_SUITE_P (Inputs, RefusedOutsideXml, testing::ValuesIn (refusedCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });
INSTANTIATE_TEST_SUITE_P (Inputs, RefusedHostState, testing::ValuesIn (refusedCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });
INSTANTIATE_TEST_SUITE_P (Inputs, RefusedPresetText, testing::ValuesIn (refusedCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST (OutsideXml, ReadsWhatJuceWritesAsJuceReadsIt)
{
    juce::XmlElement root ("MuROKState");
    // The value mixes characters the writer must escape with bytes beyond ASCII.
    root.setAttribute ("presetAPath",
                       juce::String::fromUTF8 ("User/Bass & \"Drums\" <2> 'x' \xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb8"));
    // Line feeds, tabs and returns inside an attribute must come back unchanged, so the writer has
    // to escape them and the reader has to restore them.
    root.setAttribute ("presetBPath", "line\nbreak\ttab\rreturn");
    root.setAttribute ("dirtyMaskA", 32767);
    root.createNewChildElement ("STATE_A")->addTextElement ("123.abc+/=");
    root.createNewChildElement ("STATE_B")->addTextElement ("a < b & c > d");
    auto* nestedState = root.createNewChildElement ("STATE");
    // This double needs many digits, so the text JUCE wrote for it must be kept exactly.
    nestedState->createNewChildElement ("PARAM")->setAttribute ("value", -1.000000596046448);

    // Both JUCE's default multi-line layout and its single-line layout are read.
    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
    {
        const auto text = root.toString (format).toStdString();
        const auto ours = parse (text);
        const auto juces = juce::parseXML (juce::String (text));

        ASSERT_NE (ours, nullptr) << text;
        ASSERT_NE (juces, nullptr);
        // Passing false means attribute order counts too. The reader must match JUCE's own parse
        // and the tree that was written.
        EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false)) << ours->toString() << "\n" << juces->toString();
        EXPECT_TRUE (ours->isEquivalentTo (&root, false));
    }
}

TEST (OutsideXml, AcceptsTheSmallLibertiesOfHandEditedFiles)
{
    // The hand-edited liberties are comments before, inside and after the root, CRLF line ends, a
    // single-quoted value, and decimal and hex character references.
    const auto element = parse ("\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n<!-- mine -->\r\n<MuRokParams>\r\n"
                                "  <!-- the loud one -->\r\n  <PARAM id=\"warm\" value=\"&#49;\"/>\r\n"
                                "  <PARAM id=\"fx\" value='&#x30;'/>\r\n</MuRokParams>\r\n<!-- end -->\r\n");
    ASSERT_NE (element, nullptr);
    // There are only two children, because the comments and the whitespace between elements leave
    // none.
    EXPECT_EQ (element->getNumChildElements(), 2);
    EXPECT_EQ (element->getChildElement (0)->getStringAttribute ("value"), "1");
    EXPECT_EQ (element->getChildElement (1)->getStringAttribute ("value"), "0");
}

TEST (OutsideXml, ReadsTextAsJuceDoesWithLineEndsAsLineFeeds)
{
    // Outside CDATA, "one\r\ntwo\rthree" becomes "one\ntwo\nthree". The CDATA section keeps its
    // "\r\n" as written.
    const auto element = parse ("<a>one\r\ntwo\rthree<![CDATA[ <raw>\r\n ]]></a>");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getAllSubText(), "one\ntwo\nthree <raw>\r\n ");
}

TEST (OutsideXml, NestsUpToItsDepthAndNoFurther)
{
    // Exactly maxOutsideXmlDepth levels pass, and one level more is refused.
    EXPECT_NE (parse (nested (murok::maxOutsideXmlDepth)), nullptr);
    EXPECT_EQ (parse (nested (murok::maxOutsideXmlDepth + 1)), nullptr);
}

TEST (OutsideXml, CountsElementsAndAttributesUpToItsBoundsAndNoFurther)
{
    // The root counts as an element.
    EXPECT_NE (parse (manyParams (murok::maxOutsideXmlElements - 1)), nullptr);
    // With the root, this makes maxOutsideXmlElements + 1 elements, one past the bound.
    EXPECT_EQ (parse (manyParams (murok::maxOutsideXmlElements)), nullptr);

    // Text counts as an element too, as in JUCE's tree.
    EXPECT_EQ (parse ("<a>x" + manyParams (murok::maxOutsideXmlElements - 2) + "</a>"), nullptr);

    // The root alone carries the attributes here, so the per-element bound is tested apart from
    // the document-wide one.
    EXPECT_NE (parse (manyRootAttributes (murok::maxOutsideXmlAttributesPerElement)), nullptr);
    EXPECT_EQ (parse (manyRootAttributes (murok::maxOutsideXmlAttributesPerElement + 1)), nullptr);

    // Each PARAM holds id and value plus 30 more, 32 in all, and the root holds none. params × 32
    // stays within the bound and one more PARAM passes it: were the bound 1000, 31 PARAMs make 992
    // attributes and 32 make 1024.
    const auto perParam = 2 + 30;
    const auto params = murok::maxOutsideXmlAttributes / perParam;
    EXPECT_NE (parse (manyParams (params, 30)), nullptr);
    EXPECT_EQ (parse (manyParams (params + 1, 30)), nullptr);
}

TEST (OutsideXml, KeepsTheOrderOfManyChildren)
{
    std::string text = "<a>";

    for (int i = 0; i < 500; ++i)
        text += "<b n=\"" + std::to_string (i) + "\"/>";

    const auto element = parse (text + "<c/>tail</a>");
    ASSERT_NE (element, nullptr);
    // There are 500 <b>, one <c> and the trailing text, and each counts as a child.
    ASSERT_EQ (element->getNumChildElements(), 502);

    for (int i = 0; i < 500; ++i)
        EXPECT_EQ (element->getChildElement (i)->getIntAttribute ("n", -1), i);

    EXPECT_TRUE (element->getChildElement (500)->hasTagName ("c"));
    // The trailing text is a child element of its own, read with getText.
    EXPECT_EQ (element->getChildElement (501)->getText(), "tail");
}

TEST (OutsideXml, ReadsAChunkOnlyWithItsMagicAndWithinItsLength)
{
    const std::string text = "<MuRokParams a=\"1\"/>";
    const auto chunk = chunkOf (text);

    EXPECT_NE (murok::parseXmlChunk (chunk.getData(), chunk.getSize()), nullptr);
    // Eight bytes hold only the magic and the length, with no text after them.
    EXPECT_EQ (murok::parseXmlChunk (chunk.getData(), 8), nullptr);
    EXPECT_EQ (murok::parseXmlChunk (nullptr, 0), nullptr);

    auto wrongMagic = chunk;
    // Flipping one bit of the first byte is enough for the magic to be refused.
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;
    EXPECT_EQ (murok::parseXmlChunk (wrongMagic.getData(), wrongMagic.getSize()), nullptr);

    // A length past the end reads what is there; a length short of the text cuts it.
    auto longer = chunk;
    // The length is the second 32-bit word, stored little-endian, hence the swap. 1000 runs past
    // the block, yet the chunk is read up to the block's end.
    static_cast<juce::uint32*> (longer.getData())[1] = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 1000);
    EXPECT_NE (murok::parseXmlChunk (longer.getData(), longer.getSize()), nullptr);

    auto shorter = chunk;
    // Two bytes short cuts off the closing "/>", leaving an unclosed element.
    static_cast<juce::uint32*> (shorter.getData())[1] =
        juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size() - 2);
    EXPECT_EQ (murok::parseXmlChunk (shorter.getData(), shorter.getSize()), nullptr);

    auto negative = chunk;
    // With its top bit set, the length is negative as a signed 32-bit value and is refused.
    static_cast<juce::uint32*> (negative.getData())[1] = 0x80000000u;
    EXPECT_EQ (murok::parseXmlChunk (negative.getData(), negative.getSize()), nullptr);
}

TEST_F (PresetStoreTest, AHostChunkRoundTripsByteForByteThroughTheReader)
{
    processor.prepareToPlay (48000.0, 64);
    setRealValue (apvts, "outGainDb", -2.5f);
    // Switching to B before changing releaseMs makes the two compare states differ, so both must
    // survive the round trip.
    processor.switchToStateB();
    setRealValue (apvts, "releaseMs", 321.0f);

    juce::MemoryBlock saved, again;
    processor.getStateInformation (saved);

    MuROKAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    restored.getStateInformation (again);

    // Saving, restoring and saving again must give the same bytes, so nothing the reader takes is
    // changed on the way through.
    EXPECT_EQ (again, saved);
}
} // namespace

//==============================================================================
// What the reader takes, the writer must save in a form the reader takes again: a state once
// accepted and then refused at the next project load loses the session's settings.
namespace
{
std::string repeated (const std::string& piece, size_t times)
{
    std::string text;
    text.reserve (piece.size() * times);

    for (size_t i = 0; i < times; ++i)
        text += piece;

    return text;
}

std::string treeWithRootAttribute (size_t bytes)
{
    // The tree is bytes + 62 long: the fixed markup around the attribute takes 62 bytes.
    return "<MuRokParams big=\"" + std::string (bytes, 'x') + "\"><PARAM id=\"warm\" value=\"1\"/></MuRokParams>";
}

// The attributes are spliced into the root tag. An empty treeB leaves STATE_B out entirely.
juce::MemoryBlock hostChunk (const std::string& attributes, const std::string& treeA, const std::string& treeB)
{
    auto text = "<MuROKState isStateA=\"1\" " + attributes + "><STATE_A>"
                + murok::encodeMemoryBlockText (chunkOf (treeA)).toStdString() + "</STATE_A>";

    if (! treeB.empty())
        text += "<STATE_B>" + murok::encodeMemoryBlockText (chunkOf (treeB)).toStdString() + "</STATE_B>";

    return chunkOf (text + "</MuROKState>");
}

class SavedStateReadsBack : public PresetStoreTest
{
protected:
    void SetUp() override { processor.prepareToPlay (48000.0, 64); }

    // The chunk the processor saves now is taken by the reader and by another processor, which
    // saves it again unchanged.
    void expectTheSavedChunkReadsBack()
    {
        juce::MemoryBlock saved, again;
        processor.getStateInformation (saved);
        // The 9 is the 4-byte magic, the 4-byte length and the closing NUL around the text, laid
        // out as in chunkOf.
        ASSERT_LE (saved.getSize(), murok::maxOutsideXmlBytes + 9);
        ASSERT_NE (murok::parseXmlChunk (saved.getData(), saved.getSize()), nullptr) << saved.getSize() << " bytes";

        MuROKAudioProcessor restored;
        restored.setStateInformation (saved.getData(), (int) saved.getSize());
        restored.getStateInformation (again);
        // Only the sizes are compared here, so a state saved in a different but equally long form
        // still passes.
        EXPECT_EQ (again.getSize(), saved.getSize());
    }
};

TEST_F (SavedStateReadsBack, AfterAHostChunkWhateverItCarries)
{
    const struct
    {
        const char* name;
        juce::MemoryBlock chunk;
    } cases[] {
        // Taken once, then saved as 1.57 MB.
        { "sixty thousand root attributes", hostChunk ("", manyRootAttributes (60000), {}) },
        // State B is a copy of A: twice the tree, or twice the key, in the saved chunk.
        { "a large tree", hostChunk ("", treeWithRootAttribute (700000), {}) },
        { "a long preset key", hostChunk ("presetAPath=\"" + std::string (600000, 'k') + "\"", manyParams (1), {}) },
        { "two trees of half the chunk",
          hostChunk ("", treeWithRootAttribute (360000), treeWithRootAttribute (360000)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The incoming chunk is itself within the reader's bound, so it is taken, and the question
        // is only whether its saved form is too.
        ASSERT_LE (c.chunk.getSize(), murok::maxOutsideXmlBytes);
        processor.setStateInformation (c.chunk.getData(), (int) c.chunk.getSize());
        expectTheSavedChunkReadsBack();
    }
}

TEST_F (SavedStateReadsBack, AfterPresetsInBothCompareStates)
{
    const auto file = store.userFolder.getChildFile ("Large.vrk");
    ASSERT_TRUE (writeText (file, treeWithRootAttribute (400000)));

    // Loading into A, switching, then loading into B puts the 400000-byte tree in both compare
    // states at once.
    store.loadPresetFile (file);
    processor.switchToStateB();
    store.loadPresetFile (file);

    expectTheSavedChunkReadsBack();
}

TEST_F (SavedStateReadsBack, AtTheLargestStatesAndKeysItTakes)
{
    // Every '"' is written back as "&quot;", six bytes for one.
    const auto tree = treeWithRootAttribute (murok::maxStateTreeBytes - 2000);
    // Each "&quot;" reads as one '"', so the key sits at the bound in characters while taking six
    // times as many bytes in the text.
    const auto key = repeated ("&quot;", (size_t) murok::maxPresetKeyLength);
    // Both keys and both trees are at their largest together, the heaviest chunk this test builds.
    const auto chunk = hostChunk ("presetAPath=\"" + key + "\" presetBPath=\"" + key + "\"", tree, tree);
    ASSERT_LE (chunk.getSize(), murok::maxOutsideXmlBytes);

    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (processor.getStatePresetPath (1), juce::String::repeatedString ("\"", murok::maxPresetKeyLength));
    expectTheSavedChunkReadsBack();

    // One character more in a key names no preset: the state is taken with the default key.
    const auto longer = hostChunk ("presetAPath=\"" + key + "k\"", tree, {});
    processor.setStateInformation (longer.getData(), (int) longer.getSize());
    // The key one character too long is replaced by the default, while the tree is still taken.
    EXPECT_EQ (processor.getStatePresetPath (0), "Factory/Default");
    expectTheSavedChunkReadsBack();

    // A tree beyond the bound is not taken.
    const auto before = processor.stateRevision.load();
    // This tree is maxStateTreeBytes + 62 bytes, just past the bound. The trees above were 1938
    // bytes under it.
    const auto larger = hostChunk ("", treeWithRootAttribute (murok::maxStateTreeBytes), {});
    processor.setStateInformation (larger.getData(), (int) larger.getSize());
    // An unchanged stateRevision shows the state was not taken.
    EXPECT_EQ (processor.stateRevision.load(), before);
}
} // namespace
