#pragma once

#include <juce_graphics/juce_graphics.h>

class PictureDecodedAside;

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

// The grit picture is the largest to decode: an open editor has it decoded on a thread of its own
// (decodeAside), so that the first switch to grit finds it ready. gritBackground() decodes it at
// once, or waits for that thread, for a window that shows grit from the start. Message thread.
PictureDecodedAside& gritBackgroundDecode();

// Waits for the pictures being decoded aside; called when the last instance goes, so that nothing
// decodes while the module is unloaded.
void finishDecoding();
} // namespace SharedPictures
