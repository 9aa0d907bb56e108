#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's pictures, each decoded (and brought to the size it is drawn from) on first request,
// once per loaded module, and shared by every editor; released when the module is unloaded. A
// picture that does not decode is an invalid image. Nothing may draw into them.
namespace SharedPictures
{
juce::Image background(); // MUROK_BG, 1600 x 960
juce::Image backgroundAsShown(); // MUROK_BG_800x480: MUROK_BG as the editor composes it at 100 %
juce::Image gritBackground(); // MUROK_BG_GRIT, 1600 x 960
juce::Image releaseKnob(); // MUROK_KNOB_WHITE, rescaled to 96 x 96
juce::Image whiteThumb(); // MUROK_SLIDER_WHITE, rescaled to 40 x 40
juce::Image pinkThumb(); // MUROK_SLIDER_PINK, rescaled to 72 x 40
juce::Image filterKnob(); // QOLT_KNOB_WHITE, 128 x 128
} // namespace SharedPictures
