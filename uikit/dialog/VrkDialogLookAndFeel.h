#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VrkDialog
{
// The dialogs' look: the embedded faces, rounded text fields with a white outline only while they
// have the keyboard focus, and no window chrome.
class VrkDialogLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                    juce::ResizableWindow&) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;

    static constexpr float cornerSize = 12.0f;
};
} // namespace VrkDialog
