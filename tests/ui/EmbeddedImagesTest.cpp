// The product pictures decode from the embedded table at the sizes the window is drawn from.

#include "editor/EmbeddedImage.h"
#include "editor/MuRokSmallWhiteKnobLAF.h"
#include "editor/SharedPictures.h"
#include "embedded/EmbeddedResources.h"

#include <gtest/gtest.h>

namespace
{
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

TEST (EmbeddedImages, TheSmallKnobLookTakesTheSharedPicture)
{
    MuRokSmallWhiteKnobLAF look;
    EXPECT_EQ (look.getKnobImage().getWidth(), 128);
    EXPECT_EQ (look.getKnobImage().getHeight(), 128);
    EXPECT_EQ (look.getKnobImage().getPixelData(), SharedPictures::filterKnob().getPixelData());
}

TEST (EmbeddedImages, BytesThatDoNotDecodeGiveAnInvalidImage)
{
    const char notAPicture[] = "not a picture at all";
    EXPECT_FALSE (loadEmbeddedImage (notAPicture, (int) sizeof (notAPicture)).isValid());
    EXPECT_FALSE (loadEmbeddedImage (nullptr, 100).isValid());
    EXPECT_FALSE (loadEmbeddedImage (BinaryData::MUROK_KNOB_WHITE_png, 0).isValid());
}
} // namespace
