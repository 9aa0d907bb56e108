#pragma once

#include "uikit/controls/BarButton.h"
#include "uikit/dialog/ModalMessageLabel.h"
#include "uikit/dialog/VrkModalContent.h"

#include <functional>

namespace VrkDialog
{
// A one-line text entry with a confirming and a CANCEL button. The field keeps Return and Escape
// for itself: Return there goes to onReturnKey, Escape there does nothing.
class TextInputContent : public VrkModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& message, const juce::String& initialText);
    ~TextInputContent() override;

    bool confirmsOnReturnKey() override { return true; }

    std::function<void()> onReturnKey;
    juce::Label brandLabel;
    juce::Label titleLabel;
    Varnok::ui::ModalMessageLabel messageLabel;
    juce::TextEditor textEditor;
    BarButton confirmButton;
    BarButton cancelButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};
} // namespace VrkDialog
