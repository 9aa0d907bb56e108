#pragma once

#include "editor/meters/LedMeterColumns.h"
#include "uikit/controls/ElevatedPanelLayers.h"
#include "uikit/controls/ElevatedPanelOverlay.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <tuple>
#include <vector>

// A meter's own picture at its size on screen, for a meter that draws what lies behind it: the
// backdrop with every unlit disc, made once per size and backdrop, and per repaint a copy of it
// with the lit discs filled from outlines kept from that size. The fills are the renderer's own,
// so the pixels are those of drawing each disc over the backdrop, without building a disc's
// outline or scaling the background on every tick.
class LedMeterImage
{
public:
    // Paints what lies behind the meter, in the meter's own coordinates.
    using Backdrop = std::function<void (juce::Graphics&)>;

    // A panel lying right over the meter, which the meter blends over its own pixels; the panel
    // leaves that part out. The panel's own origin lies at origin, in the meter's coordinates.
    struct Overlay
    {
        const VrkUI::ElevatedPanelLayers* panel = nullptr;
        juce::Point<int> origin;
    };

    // Forgets the picture: after a new layout, or when the backdrop has changed.
    void reset();

    // Draws the meter into g if it covers whole physical pixels there; false otherwise (nothing drawn).
    bool paint (juce::Graphics& g, const Backdrop& backdrop, const std::array<LedMeterColumns::ColumnBounds, 2>& bounds,
                int width, int height, const std::array<LedMeterColumns::Brightness, 2>& brightness,
                juce::Colour offColour, juce::Colour (*litColour) (int index), const Overlay& overlay);

private:
    void forgetPanel();
    void compose (juce::Rectangle<int> shown, const std::array<LedMeterColumns::Brightness, 2>& brightness,
                  juce::Colour (*litColour) (int index));
    void composeUnderPanel (const std::array<LedMeterColumns::Brightness, 2>& brightness,
                            juce::Colour (*litColour) (int index), const Overlay& overlay);
    void prepare (const Backdrop& backdrop, const std::array<LedMeterColumns::ColumnBounds, 2>& bounds,
                  juce::Colour offColour);

    float scale = 0.0f;
    int pixelWidth = 0, pixelHeight = 0;
    juce::Image base; // backdrop and unlit discs, in physical pixels
    juce::Image frame; // base with this repaint's lit discs
    std::vector<juce::EdgeTable> discs; // column-major: [column * numLeds + led]
    static constexpr size_t numDiscs = 2 * (size_t) LedMeterColumns::numLeds;
    juce::Image underPanel; // base with the panel over it blended in
    VrkUI::ElevatedPanelOverlay panelOver; // the part of the panel over the meter
    juce::Image shownUnderPanel; // underPanel with the discs lit as last shown
    std::array<juce::uint32, numDiscs> shownColours {}; // each disc's lit colour there, 0 when unlit
    std::tuple<const VrkUI::ElevatedPanelLayers*, juce::uint32, juce::Point<int>> underPanelKey;
};
