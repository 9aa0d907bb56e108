#pragma once

#include "uikit/dialog/TextInputContent.h"

namespace VrkDialog
{
// The preset-name prompt: 640 x 224, the message, the field and SAVE / CANCEL grouped in the middle
// of the height left under the header.
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialText);

    void resized() override;

    static constexpr int width = 640;
    static constexpr int height = 224;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
};
} // namespace VrkDialog
