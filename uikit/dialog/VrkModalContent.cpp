#include "uikit/dialog/VrkModalContent.h"

#include "uikit/controls/ElevatedPanel.h"

namespace VrkDialog
{
VrkModalContent::VrkModalContent()
{
    dialogLook.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xFF4C4C4C));
    setOpaque (false);
}

void VrkModalContent::paint (juce::Graphics& g)
{
    auto style = VrkUI::defaultPanelStyle();
    style.cornerRadius = cornerRadius;
    VrkUI::drawElevatedPanel (g, getLocalBounds().toFloat(), style);
}
} // namespace VrkDialog
