#include "uikit/controls/InfoPanel.h"

namespace
{
VrkUI::ElevatedPanelStyle infoPanelStyle()
{
    auto style = VrkUI::defaultPanelStyle();
    style.cornerRadius = InfoPanel::cornerRadius;
    return style;
}
} // namespace

const VrkUI::ElevatedPanelLayers* InfoPanel::getLayers (float scale)
{
    return layers.prepare (scale, getLocalBounds(), infoPanelStyle()) ? &layers : nullptr;
}

void InfoPanel::paint (juce::Graphics& g)
{
    if (const auto* pictures = getLayers (g.getInternalContext().getPhysicalPixelScaleFactor()))
    {
        if (areasBlendedBelow)
            for (const auto& area : areasBlendedBelow())
                g.excludeClipRegion (area);

        pictures->paint (g);
        return;
    }

    VrkUI::drawElevatedPanel (g, getLocalBounds().toFloat(), infoPanelStyle());
}

void InfoPanel::visibilityChanged()
{
    // Hidden, it holds no pictures.
    if (! isVisible())
        layers.reset();
}
