#pragma once

#include "uikit/controls/VrkGlobalLNF.h"

// The look of the editor's callouts (state menu, preset browser): no arrow, no background and no
// border, so only the content shows; it paints its own panel.
class TransparentCalloutLaf_Global : public VrkGlobalLNF
{
public:
    TransparentCalloutLaf_Global() = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransparentCalloutLaf_Global)
};
