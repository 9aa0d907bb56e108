/*
 * Paints the dialog panel as the toolkit's elevated panel rounded to cornerRadius, and gives its
 * look-and-feel a grey window background.
 */
#include "uikit/dialog/VrkModalContent.h"

#include "uikit/controls/ElevatedPanel.h"
#include "uikit/ToolkitColours.h"

namespace VrkDialog
{
VrkModalContent::VrkModalContent()
{
    dialogLook.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (VrkUI::colours::hoverGrey));
    // Not opaque, so the rounded corners leave gaps.
    setOpaque (false);
}

void VrkModalContent::paint (juce::Graphics& g)
{
    auto style = VrkUI::defaultPanelStyle();
    style.cornerRadius = cornerRadius;
    VrkUI::drawElevatedPanel (g, getLocalBounds().toFloat(), style);
}
} // namespace VrkDialog
