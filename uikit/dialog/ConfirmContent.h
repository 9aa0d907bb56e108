#pragma once

#include "uikit/controls/BarButton.h"
#include "uikit/dialog/ModalMessageLabel.h"
#include "uikit/dialog/VrkModalContent.h"

namespace VrkDialog
{
// A question with a confirming button and, unless its caption is empty, a CANCEL button. 480 wide,
// as tall as the message needs between 180 and 360; a longer message scrolls.
class ConfirmContent : public VrkModalContent
{
public:
    ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& okText,
                    const juce::String& cancelText);

    void resized() override;

    juce::Label brandLabel;
    juce::Label titleLabel;
    Varnok::ui::ModalMessageLabel messageLabel;
    BarButton okButton;
    BarButton cancelButton;

    static constexpr int width = 480;
    static constexpr int minHeight = 180;
    static constexpr int maxHeight = 360;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};
} // namespace VrkDialog
