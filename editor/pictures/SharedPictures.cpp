#include "editor/pictures/SharedPictures.h"

#include "editor/pictures/EmbeddedImage.h"
#include "editor/pictures/OpaquePixels.h"
#include "editor/pictures/PictureDecodedAside.h"
#include "embedded/EmbeddedResources.h"

namespace SharedPictures
{
namespace
{
    juce::Image decode (const char* data, int size, int width = 0, int height = 0)
    {
        auto image = loadEmbeddedImage (data, size);

        if (image.isValid() && width > 0)
            image = image.rescaled (width, height);

        return image;
    }
} // namespace

// Each picture is made inside its holder's initialisation, so JUCE's image bookkeeping exists before
// the holder does and is torn down after it at unload: the leak detector stays quiet.
juce::Image background()
{
    static const auto image = decode (BinaryData::MUROK_BG_png, BinaryData::MUROK_BG_pngSize);
    return image;
}

juce::Image backgroundAsShown()
{
    static const auto image = decode (BinaryData::MUROK_BG_800x480_png, BinaryData::MUROK_BG_800x480_pngSize);
    return image;
}

PictureDecodedAside& gritBackgroundDecode()
{
    // A picture made before the holder, for the same order at unload as the pictures above; the
    // holder joins its thread before it goes.
    static PictureDecodedAside holder ([] {
        [[maybe_unused]] const juce::Image bookkeeping (juce::Image::ARGB, 1, 1, false);
        // Opaque, it is kept without alpha: with grit on at 200 % it is then shown as it is, where
        // composing it over the background would hold the window at the end of the first fade.
        return [] {
            return OpaquePixels::withoutAlphaIfOpaque (
                decode (BinaryData::MUROK_BG_GRIT_png, BinaryData::MUROK_BG_GRIT_pngSize));
        };
    }());
    return holder;
}

juce::Image gritBackground() { return gritBackgroundDecode().get(); }

void finishDecoding() { gritBackgroundDecode().finish(); }

juce::Image releaseKnob()
{
    static const auto image = decode (BinaryData::MUROK_KNOB_WHITE_png, BinaryData::MUROK_KNOB_WHITE_pngSize, 96, 96);
    return image;
}

juce::Image whiteThumb()
{
    static const auto image =
        decode (BinaryData::MUROK_SLIDER_WHITE_png, BinaryData::MUROK_SLIDER_WHITE_pngSize, 40, 40);
    return image;
}

juce::Image pinkThumb()
{
    static const auto image = decode (BinaryData::MUROK_SLIDER_PINK_png, BinaryData::MUROK_SLIDER_PINK_pngSize, 72, 40);
    return image;
}

juce::Image filterKnob()
{
    static const auto image = decode (BinaryData::QOLT_KNOB_WHITE_png, BinaryData::QOLT_KNOB_WHITE_pngSize);
    return image;
}
} // namespace SharedPictures
