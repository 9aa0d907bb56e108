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
    // A panel that what lies below blends over itself draws from the same pictures, so the two
    // meet without a seam; any other draws itself and holds no pictures.
    if (areasBlendedBelow != nullptr)
    {
        if (const auto* pictures = getLayers (g.getInternalContext().getPhysicalPixelScaleFactor()))
        {
            for (const auto& area : areasBlendedBelow())
                g.excludeClipRegion (area);

            pictures->paint (g);
            return;
        }
    }

    VrkUI::drawElevatedPanel (g, getLocalBounds().toFloat(), infoPanelStyle());
}

void InfoPanel::visibilityChanged()
{
    // Hidden, it holds no pictures.
    if (! isVisible())
        layers.reset();
}
