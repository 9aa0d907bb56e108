// The embedded resource table: names, source file names and sizes in their fixed order, the hashed
// lookup, the factory preset bytes, and the pictures and fonts behind the names.

#include "embedded/EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// One row per embedded resource, in the position the tests expect BinaryData's parallel arrays to
// hold it; a row's index is used to pair it with namedResourceList and originalFilenames.
struct Entry
{
    const char* name;
    // The name that originalFilenames and getNamedResourceOriginalFilename must report for this
    // row's resource name.
    const char* fileName;
    int size; // exact bytes; 0 for pictures, which are ours and checked by their pixels instead
    // Nonzero only for pictures: the picture tests skip every row whose width is 0, so presets and
    // fonts keep 0 here.
    int width;
    int height;
};

// Twenty-seven rows: fifteen presets, four fonts and eight pictures.
// FindsEveryListedNameWithItsSize indexes this table up to BinaryData's own list size, so the two
// lengths must match, which the first test asserts.
const Entry table[] {
    { "_808_Texture_vrk", "808 Texture.vrk", 690, 0, 0 },
    { "All_Lights_On_vrk", "All Lights On.vrk", 697, 0, 0 },
    { "Colourful_Master_Bus_vrk", "Colourful Master Bus.vrk", 690, 0, 0 },
    { "Default_vrk", "Default.vrk", 660, 0, 0 },
    { "Drum_Bus_vrk", "Drum Bus.vrk", 718, 0, 0 },
    { "Guitar_Push_vrk", "Guitar Push.vrk", 679, 0, 0 },
    { "Instrument_Bus_Is_Safe_vrk", "Instrument Bus Is Safe.vrk", 675, 0, 0 },
    { "Kick_Drum_Helper_vrk", "Kick Drum Helper.vrk", 709, 0, 0 },
    { "Loop_Goodness_vrk", "Loop Goodness.vrk", 698, 0, 0 },
    { "Lots_Of_Excitement_vrk", "Lots Of Excitement.vrk", 679, 0, 0 },
    { "Mix_Bus_Rounder_vrk", "Mix Bus Rounder.vrk", 666, 0, 0 },
    { "PreMaster_Warmth_vrk", "PreMaster Warmth.vrk", 673, 0, 0 },
    { "Smash_N_Grab_vrk", "Smash N Grab.vrk", 668, 0, 0 },
    { "Vintage_Bass_vrk", "Vintage Bass.vrk", 677, 0, 0 },
    { "Warm_Hug_vrk", "Warm Hug.vrk", 692, 0, 0 },
    { "JostBlack_ttf", "JostBlack.ttf", 61692, 0, 0 },
    { "MUROK_GRID_png", "MUROK GRID.png", 0, 2758, 1758 },
    { "MUROK_BG_png", "MUROK_BG.png", 0, 1600, 960 },
    { "MUROK_BG_GRIT_png", "MUROK_BG_GRIT.png", 0, 1600, 960 },
    { "MUROK_KNOB_WHITE_png", "MUROK_KNOB_WHITE.png", 0, 192, 192 },
    { "MUROK_SLIDER_PINK_png", "MUROK_SLIDER_PINK.png", 0, 144, 80 },
    { "MUROK_SLIDER_WHITE_png", "MUROK_SLIDER_WHITE.png", 0, 80, 80 },
    { "MontserratBold_ttf", "MontserratBold.ttf", 335788, 0, 0 },
    { "MontserratLight_ttf", "MontserratLight.ttf", 330888, 0, 0 },
    { "MontserratMedium_ttf", "MontserratMedium.ttf", 330872, 0, 0 },
    { "QOLT_KNOB_WHITE_png", "QOLT_KNOB_WHITE.png", 0, 128, 128 },
    { "MUROK_BG_800x480_png", "MUROK_BG_800x480.png", 0, 800, 480 },
};

// Decodes exactly data.size bytes, so the text never depends on what follows the embedded bytes in
// memory.
juce::String textOf (const EmbeddedResources::Data& data) { return juce::String::fromUTF8 (data.bytes, data.size); }

// Checks both arrays position by position; SCOPED_TRACE tags each failure with the row's expected
// name.
TEST (EmbeddedResources, ListsTheTwentySevenResourcesInTheirFixedOrder)
{
    ASSERT_EQ (BinaryData::namedResourceListSize, 27);

    for (int i = 0; i < 27; ++i)
    {
        SCOPED_TRACE (table[i].name);
        EXPECT_STREQ (BinaryData::namedResourceList[i], table[i].name);
        EXPECT_STREQ (BinaryData::originalFilenames[i], table[i].fileName);
    }
}

TEST (EmbeddedResources, FindsEveryListedNameWithItsSize)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        SCOPED_TRACE (table[i].name);
        // Starts at -1 so that a lookup which leaves size untouched still fails the positive-size
        // check.
        int size = -1;
        const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        ASSERT_NE (data, nullptr);
        EXPECT_GT (size, 0);

        // Pictures carry size 0 in the table, so here they are only checked to be present and
        // non-empty.
        if (table[i].size > 0)
        {
            EXPECT_EQ (size, table[i].size);
        }
    }
}

TEST (EmbeddedResources, RefusesNamesThatAreNotResourceNames)
{
    // A source file name, case variants, an empty string, a trailing space, the suffix alone and a
    // byte string matching no name: lookup must match names exactly and case-sensitively.
    for (const char* name : { "Default.vrk", "default_vrk", "DEFAULT_VRK", "", "Default_vrk ", "_vrk", "\xe9\xff" })
    {
        SCOPED_TRACE (name);
        // Starts at 123 so the check shows that a failed lookup writes 0 rather than leaving size
        // unchanged.
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }

    int size = 123;
    // A null name must be refused the same way.
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (EmbeddedResources, DefaultPresetStartsWithTheXmlDeclaration)
{
    // named() must hand back the same 660 bytes the table lists for this preset.
    const auto data = EmbeddedResources::named ("Default_vrk");
    ASSERT_EQ (data.size, 660);
    EXPECT_TRUE (textOf (data).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

// Only resource names map to file names: the file name itself, or a name differing only in case,
// yields null.
TEST (EmbeddedResources, MapsResourceNamesBackToTheirSourceFiles)
{
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("_808_Texture_vrk"), "808 Texture.vrk");
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("MUROK_GRID_png"), "MUROK GRID.png");
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("808 Texture.vrk"), nullptr);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("_808_texture_vrk"), nullptr);
}

// File names match regardless of case, and the result points at BinaryData's own bytes, checked by
// pointer equality. A resource name, or a file name without its extension, finds nothing.
TEST (EmbeddedResources, FindsResourcesBySourceFileNameIgnoringCase)
{
    for (const char* fileName : { "Warm Hug.vrk", "warm hug.VRK" })
    {
        const auto data = EmbeddedResources::forOriginalFilename (fileName);
        EXPECT_EQ (data.bytes, BinaryData::Warm_Hug_vrk) << fileName;
        EXPECT_EQ (data.size, 692) << fileName;
    }

    EXPECT_TRUE (EmbeddedResources::forOriginalFilename ("Warm_Hug_vrk").isEmpty());
    EXPECT_TRUE (EmbeddedResources::forOriginalFilename ("Warm Hug").isEmpty());
}

TEST (EmbeddedResources, PresetResourcesAreExactlyTheNamesEndingInVrk)
{
    int presets = 0;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        // The expected answer comes from the source file's extension, so the predicate must agree
        // with it for every listed entry.
        const bool isPreset = juce::String (BinaryData::originalFilenames[i]).endsWith (".vrk");
        EXPECT_EQ (EmbeddedResources::isPresetResourceName (BinaryData::namedResourceList[i]), isPreset) << i;
        presets += isPreset ? 1 : 0;
    }

    EXPECT_EQ (presets, 15);
    // "X_VRK" is not in the list, yet it is accepted: the check looks at the name's suffix, upper
    // case included, not at membership in the list.
    EXPECT_TRUE (EmbeddedResources::isPresetResourceName ("X_VRK"));
    EXPECT_FALSE (EmbeddedResources::isPresetResourceName (nullptr));
}

//==============================================================================
// Factory presets: the installer copies these bytes unchanged, so their layout is the files' layout.

struct PresetValues
{
    const char* name;
    // Kept in the order of the ids array in the test below, not in the order the files list them.
    const char* values[11]; // clampCeilDb, releaseMs, inGainDb, outGainDb, warm, trafo, tube, clara, grit, fx, mode
};

// Values are compared as strings, so "0" and "0.0" differ and each float keeps the exact digits
// stored in its file.
const PresetValues presetValues[] {
    { "_808_Texture_vrk",
      { "-3.210000514984131", "100.0000076293945", "0.0", "0.0", "1.0", "1.0", "0", "0.0", "0", "0", "0.0" } },
    { "All_Lights_On_vrk",
      { "-15.5", "9.920764923095703", "15.22999858856201", "0.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0", "1.0" } },
    { "Colourful_Master_Bus_vrk",
      { "-1.000000596046448", "100.0000076293945", "0.9999992847442627", "0.0", "0.0", "0", "0", "0.0", "1.0", "0",
        "0.0" } },
    { "Default_vrk", { "0.0", "150.0", "0.0", "0.0", "0.0", "0", "0", "0.0", "0", "0", "0.0" } },
    { "Drum_Bus_vrk",
      { "-1.840000629425049", "188.5323028564453", "-6.220000743865967", "8.00999927520752", "1.0", "1.0", "0", "1.0",
        "0", "0", "0.0" } },
    { "Guitar_Push_vrk",
      { "-1.000000596046448", "100.0000076293945", "0.0", "0.0", "0.0", "0.0", "1.0", "1.0", "1.0", "0", "0.0" } },
    { "Instrument_Bus_Is_Safe_vrk",
      { "-3.000000715255737", "100.0000076293945", "0.0", "0.0", "0.0", "0", "0", "0.0", "1.0", "0", "0.0" } },
    { "Kick_Drum_Helper_vrk",
      { "-2.90000057220459", "323.7671203613281", "3.659999132156372", "0.0", "1.0", "0.0", "1.0", "1.0", "1.0", "0.0",
        "1.0" } },
    { "Loop_Goodness_vrk",
      { "-0.5700006484985352", "10.0", "3.479999303817749", "0.0", "1.0", "0.0", "1.0", "1.0", "1.0", "0.0", "1.0" } },
    { "Lots_Of_Excitement_vrk",
      { "-5.000000476837158", "100.0000076293945", "0.0", "0.0", "1.0", "1.0", "1.0", "0.0", "1.0", "0", "0.0" } },
    { "Mix_Bus_Rounder_vrk",
      { "0.0", "100.0000076293945", "0.0", "0.0", "1.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0" } },
    { "PreMaster_Warmth_vrk",
      { "-3.000000715255737", "100.0000076293945", "0.0", "0.0", "1.0", "0", "0", "1.0", "0", "0", "0.0" } },
    { "Smash_N_Grab_vrk", { "-10.0", "10.0", "0.0", "0.0", "1.0", "1.0", "1.0", "1.0", "1.0", "0", "0.0" } },
    { "Vintage_Bass_vrk",
      { "-1.000000596046448", "100.0000076293945", "0.0", "0.0", "1.0", "1.0", "0", "0.0", "1.0", "0", "0.0" } },
    { "Warm_Hug_vrk",
      { "-2.000000715255737", "212.8487091064453", "0.0", "0.0", "1.0", "1.0", "1.0", "0.0", "0", "0", "0.0" } },
};

// Sixteen children: the eleven values per preset plus five that every preset holds alike.
TEST (EmbeddedFactoryPresets, HoldSixteenParametersInAscendingOrderWithTheShippedValues)
{
    const char* ids[] { "clampCeilDb", "releaseMs", "inGainDb", "outGainDb", "warm", "trafo",
                        "tube",        "clara",     "grit",     "fx",        "mode" };

    for (const auto& preset : presetValues)
    {
        SCOPED_TRACE (preset.name);
        const auto xml = juce::parseXML (textOf (EmbeddedResources::named (preset.name)));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "MuRokParams");
        EXPECT_EQ (xml->getNumAttributes(), 0);
        ASSERT_EQ (xml->getNumChildElements(), 16);

        juce::StringArray order;
        juce::StringPairArray values;

        for (auto* param : xml->getChildIterator())
        {
            EXPECT_EQ (param->getTagName(), "PARAM");
            order.add (param->getStringAttribute ("id"));
            values.set (param->getStringAttribute ("id"), param->getStringAttribute ("value"));
        }

        auto sorted = order;
        sorted.sort (false);
        // sort (false) sorts case-sensitively, so the file order equals its sorted copy only if
        // the ids already ascend.
        EXPECT_EQ (order, sorted);

        // These five are the same in every preset.
        EXPECT_EQ (values["bypassOn"], "0.0");
        EXPECT_EQ (values["clampLinkMode"], "0");
        EXPECT_EQ (values["inputHpf"], "0.0");
        EXPECT_EQ (values["inputLpf"], "20001.0");
        EXPECT_EQ (values["safeLimiterMode"], "1.0");

        for (size_t i = 0; i < std::size (ids); ++i)
            EXPECT_EQ (values[ids[i]], preset.values[i]) << ids[i];
    }
}

TEST (EmbeddedFactoryPresets, KeepTheirLineEndsByteForByte)
{
    // Seven presets end every line with "\n"; the other eight begin with "\r\n" line ends and
    // switch to "\n" for the rest (see resources/presets/README.md).
    struct Case
    {
        const char* name;
        // How many leading lines end with "\r\n" before the rest switch to "\n".
        int crlf;
    };
    const Case cases[] {
        { "Colourful_Master_Bus_vrk", 0 },
        { "Guitar_Push_vrk", 0 },
        { "Instrument_Bus_Is_Safe_vrk", 0 },
        { "Lots_Of_Excitement_vrk", 0 },
        { "Mix_Bus_Rounder_vrk", 0 },
        { "PreMaster_Warmth_vrk", 0 },
        { "Vintage_Bass_vrk", 0 },
        { "_808_Texture_vrk", 15 },
        { "All_Lights_On_vrk", 15 },
        { "Default_vrk", 14 },
        { "Drum_Bus_vrk", 15 },
        { "Kick_Drum_Helper_vrk", 15 },
        { "Loop_Goodness_vrk", 15 },
        { "Smash_N_Grab_vrk", 15 },
        { "Warm_Hug_vrk", 15 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto text = textOf (EmbeddedResources::named (c.name));
        juce::StringArray ends;

        // Each "\n" is classified by the character just before it.
        for (int i = 0; i < text.length(); ++i)
            if (text[i] == '\n')
                ends.add (i > 0 && text[i - 1] == '\r' ? "crlf" : "lf");

        // Twenty line ends and a final newline: the last line is terminated too.
        ASSERT_EQ (ends.size(), 20);
        EXPECT_TRUE (text.endsWithChar ('\n'));

        for (int i = 0; i < ends.size(); ++i)
            EXPECT_EQ (ends[i], i < c.crlf ? "crlf" : "lf") << "line " << i + 1;
    }
}

//==============================================================================
TEST (EmbeddedPictures, DecodeAsRgbaAtTheirListedSizes)
{
    for (const auto& entry : table)
    {
        if (entry.width == 0)
            continue;

        SCOPED_TRACE (entry.name);
        const auto data = EmbeddedResources::named (entry.name);
        ASSERT_FALSE (data.isEmpty());

        // RGBA PNG: signature, then IHDR with colour type 6.
        ASSERT_GT (data.size, 26);
        EXPECT_EQ (std::memcmp (data.bytes, "\x89PNG\r\n\x1a\n", 8), 0);
        // Offset 25 is the colour-type byte: 8 signature bytes, 4 for the chunk length, 4 for the
        // chunk type, 4 for the width, 4 for the height, then 1 for bit depth. The size check
        // above keeps this read inside the data.
        EXPECT_EQ (data.bytes[25], 6);

        // The decoder is chosen from the bytes themselves, so a picture in another format would
        // fail here or in the checks above.
        const auto image = juce::ImageFileFormat::loadFrom (data.bytes, (size_t) data.size);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), entry.width);
        EXPECT_EQ (image.getHeight(), entry.height);
        EXPECT_TRUE (image.hasAlphaChannel());
    }
}

TEST (EmbeddedPictures, BackgroundsAreOpaqueAndKnobsAreRoundCutOuts)
{
    for (const char* name : { "MUROK_BG_png", "MUROK_BG_GRIT_png" })
    {
        const auto data = EmbeddedResources::named (name);
        const auto image = juce::ImageFileFormat::loadFrom (data.bytes, (size_t) data.size);

        // The four corner pixels and the centre of a 1600 by 960 picture; 1599 and 959 are the
        // last column and row.
        for (auto [x, y] : { std::pair { 0, 0 }, { 1599, 0 }, { 0, 959 }, { 1599, 959 }, { 800, 480 } })
            EXPECT_EQ (image.getPixelAt (x, y).getAlpha(), 255) << name << " at " << x << ", " << y;
    }

    for (const char* name : { "MUROK_KNOB_WHITE_png", "QOLT_KNOB_WHITE_png" })
    {
        const auto data = EmbeddedResources::named (name);
        const auto image = juce::ImageFileFormat::loadFrom (data.bytes, (size_t) data.size);
        // Half the width, for example 96 for the 192-pixel knob and 64 for the 128-pixel one; the
        // face is read at this centre pixel.
        const auto middle = image.getWidth() / 2;

        // Transparent corners keep the turning picture from showing a square; the face is opaque.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << name;
        EXPECT_EQ (image.getPixelAt (middle, middle).getAlpha(), 255) << name;
    }
}
} // namespace
