/*
 * Applies the shared dialog button look to a BarButton; the caption is upper-cased only here, so
 * text set afterwards keeps its case.
 */
#include "uikit/dialog/DialogButtonStyle.h"

#include "uikit/controls/BarButton.h"
#include "uikit/ToolkitColours.h"

namespace VrkDialog
{
void styleDialogButton (BarButton& button)
{
    button.setButtonText (button.getButtonText().toUpperCase());
    button.hideOutline();
    button.setBrightText (true);
    button.setSolidStyle();
    button.setAccentColour (juce::Colour (VrkUI::colours::accent));
    button.setCornerRadius (12.0f);
}
} // namespace VrkDialog
