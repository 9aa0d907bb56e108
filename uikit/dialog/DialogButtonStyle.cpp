#include "uikit/dialog/DialogButtonStyle.h"

#include "uikit/controls/BarButton.h"

namespace VrkDialog
{
void styleDialogButton (BarButton& button)
{
    button.setButtonText (button.getButtonText().toUpperCase());
    button.hideOutline();
    button.setBrightText (true);
    button.setSolidStyle();
    button.setAccentColour (juce::Colour (0xFFD368AC));
    button.setCornerRadius (12.0f);
}
} // namespace VrkDialog
