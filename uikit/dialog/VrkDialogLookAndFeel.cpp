/*
 * Overrides the few LookAndFeel_V4 hooks the dialogs change: fonts come from the embedded
 * typefaces, text fields fill and outline with the shared cornerSize, and window borders and title
 * bars draw nothing.
 */
#include "uikit/dialog/VrkDialogLookAndFeel.h"

#include "uikit/controls/Typefaces.h"

namespace VrkDialog
{
juce::Typeface::Ptr VrkDialogLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    return VrkUI::embeddedTypefaceForFont (font);
}

void VrkDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);
}

void VrkDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Unfocused fields get no outline at all; passing true to hasKeyboardFocus also counts focus
    // held by a child of the editor.
    if (! editor.hasKeyboardFocus (true))
        return;

    juce::Path outline;
    // Inset by half a pixel on every side, with all four corners rounded by cornerSize like the
    // background fill.
    outline.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, cornerSize, cornerSize, true,
                                 true, true, true);

    g.setColour (juce::Colours::white);
    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void VrkDialogLookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                                      juce::ResizableWindow&)
{}

void VrkDialogLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int,
                                                       const juce::Image*, bool)
{}
} // namespace VrkDialog
