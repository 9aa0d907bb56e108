#include "uikit/controls/InfoPanel.h"

#include "uikit/controls/ElevatedPanel.h"

void InfoPanel::paint (juce::Graphics& g)
{
    auto style = VrkUI::defaultPanelStyle();
    style.cornerRadius = cornerRadius;
    VrkUI::drawElevatedPanel (g, getLocalBounds().toFloat(), style);
}
