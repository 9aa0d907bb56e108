#pragma once

#include "uikit/controls/ElevatedPanel.h"

#include <vector>

namespace VrkUI
{
// An elevated panel kept as pictures at its size on screen, for a panel that is repainted in small
// parts (meters moving under it). Each picture holds what one step of drawElevatedPanel lays over
// whatever is below, in premultiplied colour; steps that share no pixel share a picture. Laid one
// after the other, each blends as the step's own fill did, so the pixels are those of drawing the
// panel, without building its shape, shadows and gradients again on every repaint. They show the
// panel as a component whose bounds are the panel's draws it: clipped to those bounds, which the
// renderer's coverage of the edge pixels depends on.
class ElevatedPanelLayers
{
public:
    // Makes the pictures for a panel at bounds drawn at this scale in this style, unless they are
    // made already; false (no pictures) where they would not fall on whole physical pixels.
    bool prepare (float scale, juce::Rectangle<int> bounds, const ElevatedPanelStyle& style);

    // Draws the prepared panel into g, which draws at the scale prepared for, inside g's clip.
    void paint (juce::Graphics& g) const;

    void reset();

    // In order, premultiplied, in physical pixels; getPictureArea() says where they lie (in the
    // panel's coordinates times the scale).
    const std::vector<juce::Image>& getPictures() const noexcept { return pictures; }
    juce::Rectangle<int> getPictureArea() const noexcept { return area; }

    // Changes whenever the pictures are made again or dropped.
    juce::uint32 getGeneration() const noexcept { return generation; }

private:
    float scale = 0.0f;
    juce::Rectangle<int> area; // the panel in physical pixels
    ElevatedPanelStyle style;
    std::vector<juce::Image> pictures;
    juce::uint32 generation = 0;
};
} // namespace VrkUI
