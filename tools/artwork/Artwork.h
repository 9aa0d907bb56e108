#pragma once

#include "ArtworkFonts.h"

#include <juce_graphics/juce_graphics.h>

// The product's pictures. Every picture is drawn at twice the size the 800 x 480 editor shows it
// (editor/layout/EditorLayout.h).
namespace artwork
{
juce::Image drawBackground (const ArtworkFonts& fonts, bool grit); // 1600 x 960
juce::Image drawReleaseKnob(); // 192 x 192
juce::Image drawSmallKnob(); // 128 x 128
juce::Image drawPinkThumb(); // 144 x 80
juce::Image drawWhiteThumb(); // 80 x 80
// The background as the editor shows it at 100 %, composed from the decoded MUROK_BG picture, so that
// an editor at that size need not decode the full picture.
juce::Image composeBackgroundAsShown (const juce::Image& decodedBackground); // 800 x 480
juce::Image drawLayoutGrid (const ArtworkFonts& fonts, const juce::Image& background); // 2758 x 1758

// Not shipped: the pictures put together roughly as the editor shows them, to judge the artwork.
juce::Image drawEditorPreview (const ArtworkFonts& fonts, bool grit); // 1600 x 960
} // namespace artwork
