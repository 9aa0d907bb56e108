/*
 * Builds the common text-entry dialog: header labels, a centred white message, a single-line field
 * in the toolkit's colours, and the two styled buttons. Positions are left to the subclass's
 * layout.
 */
#include "uikit/dialog/TextInputContent.h"

#include "uikit/controls/Typefaces.h"
#include "uikit/dialog/DialogButtonStyle.h"
#include "uikit/dialog/DialogHeader.h"
#include "uikit/ToolkitColours.h"

namespace VrkDialog
{
namespace
{
    const juce::Colour accent (VrkUI::colours::accent);
} // namespace

TextInputContent::TextInputContent (const juce::String& title, const juce::String& message,
                                    const juce::String& initialText)
    : confirmButton ("OK", VrkUI::montserratMediumFont (15.0f)),
      cancelButton ("CANCEL", VrkUI::montserratMediumFont (15.0f))
{
    setUpDialogHeader (brandLabel, titleLabel, title);
    addAndMakeVisible (brandLabel);
    addAndMakeVisible (titleLabel);

    addAndMakeVisible (messageLabel);
    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (VrkUI::montserratMediumFont (16.0f));
    // Re-measures after the font change, so later height queries use this font.
    messageLabel.updateLayout();
    messageLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    messageLabel.setJustificationType (juce::Justification::centred);

    addAndMakeVisible (textEditor);
    // One line without word wrap. Return does not add a newline, so it reaches onReturnKey.
    textEditor.setMultiLine (false, false);
    textEditor.setReturnKeyStartsNewLine (false);
    textEditor.setFont (VrkUI::montserratMediumFont (16.0f));
    // setFont covers text typed later, and applyFontToAllText covers text already in the field.
    textEditor.applyFontToAllText (VrkUI::montserratMediumFont (16.0f));
    textEditor.setText (initialText, true);
    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (VrkUI::colours::darkGrey));
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    textEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (VrkUI::colours::textSelection));
    textEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    // The field draws no outline, focused or not.
    textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    textEditor.setColour (juce::CaretComponent::caretColourId, accent);
    textEditor.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8) 0x80));
    textEditor.setColour (juce::ScrollBar::trackColourId, juce::Colour (VrkUI::colours::menuGrey));
    textEditor.setJustification (juce::Justification::centred);

    // The field's Return is posted to us; the content may be gone by the time it arrives.
    textEditor.onReturnKey = [safeThis = juce::Component::SafePointer<TextInputContent> (this)] {
        if (safeThis == nullptr)
            return;

        // Runs a copy, so the callback may replace onReturnKey or delete this content while it
        // runs.
        if (auto callback = safeThis->onReturnKey)
            callback();
    };

    styleDialogButton (confirmButton);
    addAndMakeVisible (confirmButton);
    styleDialogButton (cancelButton);
    addAndMakeVisible (cancelButton);
}

// Drops the field's handler before the field, a member, is destroyed along with this content.
TextInputContent::~TextInputContent() { textEditor.onReturnKey = nullptr; }
} // namespace VrkDialog
