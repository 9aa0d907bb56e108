/*
 * Turns the shared text-input content into the preset-name prompt with its own font, a SAVE label
 * and a fixed 640 x 224 layout.
 */
#include "uikit/dialog/PresetNameContent.h"

#include "uikit/controls/Typefaces.h"
#include "uikit/dialog/DialogHeader.h"

namespace VrkDialog
{
namespace
{
    constexpr int headerHeight = 48;
    constexpr int buttonWidth = 128;
    constexpr int buttonHeight = 32;
    constexpr int fieldHeight = 32;
    // The field, the gap under it and the buttons' row, below the message block.
    constexpr int groupBelowMessage = 94;
} // namespace

PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& message,
                                      const juce::String& initialText)
    : TextInputContent (title, message, initialText)
{
    messageLabel.setFont (VrkUI::montserratMediumFont (15.0f));
    messageLabel.updateLayout();
    confirmButton.setButtonText ("SAVE");

    // Sized last, so the first layout measures the message in its final font.
    setSize (width, height);
}

void PresetNameContent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int header = juce::jmin (h, headerHeight);

    layOutDialogHeader (brandLabel, titleLabel, w, header);

    // The message block is the text's height plus 12, clamped to 36 to 48.
    const int messageNeeds = messageLabel.getTextHeightForWidth (w - 24) + 12;
    const int messageBlock = juce::jlimit (36, 48, messageNeeds);
    // The message, field and button group are centred in the height under the header. For example,
    // at 224 high with a 36 px message, top = 48 + (224 - 48 - 36 - 94) / 2 = 71.
    const int top = header + juce::jmax (0, (h - header - messageBlock - groupBelowMessage) / 2);

    messageLabel.setBounds (12, top + 6, juce::jmax (0, w - 24), juce::jmax (0, messageBlock - 12));
    textEditor.setBounds (24, top + messageBlock + 8, juce::jmax (0, w - 48), fieldHeight);

    // The two buttons and their 20 px gap are centred: (640 - 276) / 2 = 182. Their row is pinned
    // 54 px from the bottom whatever top is.
    const int buttonX = (w - (2 * buttonWidth + 20)) / 2;
    confirmButton.setBounds (buttonX, h - 54, buttonWidth, buttonHeight);
    cancelButton.setBounds (buttonX + buttonWidth + 20, h - 54, buttonWidth, buttonHeight);
}
} // namespace VrkDialog
