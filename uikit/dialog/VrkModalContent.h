#pragma once

#include "uikit/dialog/VrkDialogLookAndFeel.h"

namespace VrkDialog
{
// The panel a dialog shows. It carries the dialogs' look-and-feel but does not install it: the
// host takes it, and the content and its children inherit it from there.
class VrkModalContent : public juce::Component
{
public:
    VrkModalContent();

    void paint (juce::Graphics&) override;

    // Whether Return in the dialog (outside a field that keeps it) confirms.
    virtual bool confirmsOnReturnKey() { return true; }

    VrkDialogLookAndFeel dialogLook;

    static constexpr float cornerRadius = 12.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VrkModalContent)
};
} // namespace VrkDialog
