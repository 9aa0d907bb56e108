/*
 * Builds a confirmation dialog's content from a header, a wrapping message and one or two buttons.
 * The constructor sizes the content to the message's wrapped height plus fixed chrome, within the
 * class's height limits. resized then gives the message exactly the height left between the header
 * and the buttons, which sit a fixed distance above the bottom.
 */
#include "uikit/dialog/ConfirmContent.h"

#include "uikit/controls/Typefaces.h"
#include "uikit/dialog/DialogButtonStyle.h"
#include "uikit/dialog/DialogHeader.h"

namespace VrkDialog
{
namespace
{
    constexpr int headerHeight = 40;
    constexpr int buttonWidth = 128;
    constexpr int buttonHeight = 32;
    constexpr int buttonGap = 20;
    constexpr int buttonBottom = 54;

    // The message width that resized gives a content of the fixed width.
    constexpr int messageWidth = ConfirmContent::width - 28;
    // The height outside the message: for any height of at least 100, resized leaves h - 112 for
    // the message, so a 60 px text asks for 172, which is raised to the 180 minimum and leaves the
    // label 68 px.
    constexpr int messageChrome = 112;

    juce::String orDefault (const juce::String& text, const char* fallback)
    {
        // An empty caption becomes the default one, so a button never shows without text.
        return text.isEmpty() ? juce::String (fallback) : text;
    }
} // namespace

ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& okText,
                                const juce::String& cancelText)
    : okButton (orDefault (okText, "OK"), VrkUI::montserratMediumFont (15.0f)),
      cancelButton (orDefault (cancelText, "CANCEL"), VrkUI::montserratMediumFont (15.0f))
{
    setUpDialogHeader (brandLabel, titleLabel, title);
    addAndMakeVisible (brandLabel);
    addAndMakeVisible (titleLabel);

    addAndMakeVisible (messageLabel);
    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (VrkUI::montserratMediumFont (15.0f));
    messageLabel.updateLayout();
    messageLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    messageLabel.setJustificationType (juce::Justification::centred);

    styleDialogButton (okButton);
    addAndMakeVisible (okButton);

    styleDialogButton (cancelButton);
    addChildComponent (cancelButton);
    // Visibility follows the caption as passed in, not the defaulted one: an empty cancelText
    // still gets "CANCEL" but stays hidden.
    cancelButton.setVisible (cancelText.isNotEmpty());

    setSize (width,
             juce::jlimit (minHeight, maxHeight, messageLabel.getTextHeightForWidth (messageWidth) + messageChrome));
}

void ConfirmContent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int header = juce::jmin (h, headerHeight);

    layOutDialogHeader (brandLabel, titleLabel, w, header);

    // With h = 180 this gives min(140, 80) - 12 = 68, so the message spans y 46 to 114, above the
    // buttons at y 126.
    const int messageHeight = juce::jmax (0, juce::jmin (h - header, juce::jmax (0, h - 100)) - 12);
    messageLabel.setBounds (14, header + 6, juce::jmax (0, w - 28), messageHeight);

    const int buttonY = h - buttonBottom;

    if (cancelButton.isVisible())
    {
        // Centres the pair: 2 * 128 + 20 = 276, so at width 480 the OK button starts at x 102 and
        // CANCEL at x 250.
        const int x = (w - (2 * buttonWidth + buttonGap)) / 2;
        okButton.setBounds (x, buttonY, buttonWidth, buttonHeight);
        cancelButton.setBounds (x + buttonWidth + buttonGap, buttonY, buttonWidth, buttonHeight);
    }
    else
    {
        okButton.setBounds ((w - buttonWidth) / 2, buttonY, buttonWidth, buttonHeight);
    }
}
} // namespace VrkDialog
