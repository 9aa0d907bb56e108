#pragma once

#include "editor/pictures/EmbeddedImage.h"
#include "embedded/EmbeddedResources.h"

// The product pictures as the editor prepares them: decoded from the embedded table, the knob and
// thumbs rescaled to the size the 800 x 480 window draws them.
namespace murok::test
{
inline juce::Image releaseKnobImage()
{
    return loadEmbeddedImage (BinaryData::MUROK_KNOB_WHITE_png, BinaryData::MUROK_KNOB_WHITE_pngSize).rescaled (96, 96);
}

inline juce::Image whiteThumbImage()
{
    return loadEmbeddedImage (BinaryData::MUROK_SLIDER_WHITE_png, BinaryData::MUROK_SLIDER_WHITE_pngSize)
        .rescaled (40, 40);
}

inline juce::Image pinkThumbImage()
{
    return loadEmbeddedImage (BinaryData::MUROK_SLIDER_PINK_png, BinaryData::MUROK_SLIDER_PINK_pngSize)
        .rescaled (72, 40);
}

inline juce::Image backgroundImage()
{
    return loadEmbeddedImage (BinaryData::MUROK_BG_png, BinaryData::MUROK_BG_pngSize);
}

inline juce::Image gritImage()
{
    return loadEmbeddedImage (BinaryData::MUROK_BG_GRIT_png, BinaryData::MUROK_BG_GRIT_pngSize);
}
} // namespace murok::test
