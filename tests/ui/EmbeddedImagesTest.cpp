// The product pictures decode from the embedded table at the sizes the window is drawn from.

#include "editor/pictures/EmbeddedImage.h"
#include "editor/looks/MuRokSmallWhiteKnobLAF.h"
#include "editor/pictures/SharedPictures.h"
#include "embedded/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace
{
// Reads four bytes as one unsigned integer, most significant byte first, the byte order PNG uses.
std::uint32_t bigEndian (const juce::uint8* p)
{
    return ((std::uint32_t) p[0] << 24) | ((std::uint32_t) p[1] << 16) | ((std::uint32_t) p[2] << 8) | p[3];
}

// The filter type of every row of a non-interlaced 8-bit RGBA PNG; empty if it is not one.
std::vector<int> rowFilters (const void* png, int size)
{
    // Each chunk holds 4 bytes of length, 4 of type, the data and 4 of CRC, so the next chunk
    // starts 12 + length further on; the walk starts after the 8-byte signature.
    const auto* bytes = static_cast<const juce::uint8*> (png);
    juce::MemoryBlock idat;
    std::uint32_t width = 0, height = 0;

    for (size_t at = 8; at + 12 <= (size_t) size;)
    {
        const auto length = bigEndian (bytes + at);
        const juce::String type (reinterpret_cast<const char*> (bytes + at + 4), 4);

        // A chunk that runs past the end gives an empty result rather than a read out of range.
        if (at + 12 + length > (size_t) size)
            return {};

        if (type == "IHDR")
        {
            width = bigEndian (bytes + at + 8);
            height = bigEndian (bytes + at + 12);

            // IHDR data starts at +8: width, height, then bit depth at +16, colour type at +17 (6
            // means RGBA) and interlace method at +20.
            if (bytes[at + 16] != 8 || bytes[at + 17] != 6 || bytes[at + 20] != 0)
                return {};
        }
        else if (type == "IDAT")
        {
            // IDAT contents are joined into one compressed stream before inflating.
            idat.append (bytes + at + 8, length);
        }

        at += 12 + length;
    }

    juce::MemoryInputStream compressed (idat, false);
    juce::GZIPDecompressorInputStream zlib (compressed);
    juce::MemoryOutputStream rows;
    rows.writeFromInputStream (zlib, -1);

    // Each row holds one filter byte followed by 4 bytes per pixel; a width of 80 gives 321 bytes.
    const size_t stride = (size_t) width * 4 + 1;

    // A missing IHDR leaves the width at 0; a row count that doesn't fit the data also gives an
    // empty result.
    if (width == 0 || rows.getDataSize() != stride * height)
        return {};

    std::vector<int> filters;

    for (size_t y = 0; y < height; ++y)
        filters.push_back (static_cast<const juce::uint8*> (rows.getData())[y * stride]);

    return filters;
}

// Each named resource must exist, decode, have exactly these pixel sizes and keep an alpha
// channel.
TEST (EmbeddedImages, DecodeAtTwiceTheWindowsSize)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = {
        { "MUROK_BG_png", 1600, 960 },        { "MUROK_BG_GRIT_png", 1600, 960 },
        { "MUROK_KNOB_WHITE_png", 192, 192 }, { "MUROK_SLIDER_PINK_png", 144, 80 },
        { "MUROK_SLIDER_WHITE_png", 80, 80 }, { "QOLT_KNOB_WHITE_png", 128, 128 },
    };

    for (const auto& c : cases)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (c.name, size);
        ASSERT_NE (data, nullptr) << c.name;

        const auto image = loadEmbeddedImage (data, size);
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
        EXPECT_TRUE (image.hasAlphaChannel()) << c.name;
    }
}

// Paeth and Average rows take several times longer to decode, and the editor decodes these as it opens.
TEST (EmbeddedImages, RowsAreFilteredOnlyInWaysThatDecodeQuickly)
{
    for (const auto* name : { "MUROK_BG_png", "MUROK_BG_800x480_png", "MUROK_BG_GRIT_png", "MUROK_KNOB_WHITE_png",
                              "MUROK_SLIDER_PINK_png", "MUROK_SLIDER_WHITE_png", "QOLT_KNOB_WHITE_png" })
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;

        const auto filters = rowFilters (data, size);
        ASSERT_FALSE (filters.empty()) << name;

        const std::set<int> used (filters.begin(), filters.end());
        for (const auto filter : used)
            EXPECT_LE (filter, 2) << name << " has rows of filter type " << filter << " (None, Sub or Up expected)";
    }
}

TEST (EmbeddedImages, TheSmallKnobLookTakesTheSharedPicture)
{
    MuRokSmallWhiteKnobLAF look;
    EXPECT_EQ (look.getKnobImage().getWidth(), 128);
    EXPECT_EQ (look.getKnobImage().getHeight(), 128);
    // Equal pixel-data pointers show the look holds the shared picture itself.
    EXPECT_EQ (look.getKnobImage().getPixelData(), SharedPictures::filterKnob().getPixelData());
}

TEST (EmbeddedImages, BytesThatDoNotDecodeGiveAnInvalidImage)
{
    const char notAPicture[] = "not a picture at all";
    // Plain text, a null pointer with a size, and real data with a size of 0 must each give an
    // invalid image.
    EXPECT_FALSE (loadEmbeddedImage (notAPicture, (int) sizeof (notAPicture)).isValid());
    EXPECT_FALSE (loadEmbeddedImage (nullptr, 100).isValid());
    EXPECT_FALSE (loadEmbeddedImage (BinaryData::MUROK_KNOB_WHITE_png, 0).isValid());
}
} // namespace
