#pragma once

#include "uikit/controls/ElevatedPanelLayers.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A paint-only elevated panel (default style, corner radius 12) that the editor's side, developer
// and info panels are built on. A panel that something below blends over itself (the meters move
// under the side panel, and each of their ticks would otherwise draw a little of the panel again)
// keeps its look as pictures at its size on screen while it is shown.
class InfoPanel : public juce::Component
{
public:
    static constexpr float cornerRadius = 12.0f;

    // The panel's pictures for this scale, made if need be; nullptr at a scale that would put
    // them off whole pixels.
    const VrkUI::ElevatedPanelLayers* getLayers (float scale);

    // Areas (in the panel's coordinates) where what lies below blends the panel's pictures over
    // itself, so the panel leaves them out whenever it has pictures for the scale it is drawn at.
    // Set, the panel draws from its pictures too.
    std::function<juce::RectangleList<int>()> areasBlendedBelow;

    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;

private:
    VrkUI::ElevatedPanelLayers layers;
};
