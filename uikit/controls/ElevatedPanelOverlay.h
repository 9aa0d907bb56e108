#pragma once

#include "uikit/controls/ElevatedPanelLayers.h"

#include <vector>

namespace VrkUI
{
// The part of an elevated panel's pictures that lies over a picture of something under the panel
// (a meter), kept channel by channel so that it can be blended over that picture many pixels at a
// time. The blend is the one the pictures' copies onto the screen make, so the pixels are alike.
class ElevatedPanelOverlay
{
public:
    ElevatedPanelOverlay() = default;

    // The part of the prepared panel over area, in the pixels of a picture drawn at the scale the
    // panel was prepared for, where the origin of the coordinates the panel was prepared in lies at
    // origin.
    ElevatedPanelOverlay (const ElevatedPanelLayers& panel, juce::Rectangle<int> area, juce::Point<int> origin);

    // Blends it over an RGB picture's pixels inside part (in the picture's coordinates).
    void blendOver (const juce::Image::BitmapData& pixels, juce::Rectangle<int> part) const;

private:
    const juce::uint8* plane (int picture, int channel, int row) const noexcept;

    juce::Rectangle<int> bounds; // in the picture's pixels
    int count = 0;
    bool premultiplied = true; // no colour above its alpha
    std::vector<juce::uint8> planes; // [picture][blue, green, red, alpha][row][column]
};
} // namespace VrkUI
