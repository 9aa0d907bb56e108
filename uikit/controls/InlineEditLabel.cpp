/*
 * The slider's inline entry label, which keeps the colour, height, family and style it was built
 * with. It creates its editor as a borderless, centred field in the slider's value font, with
 * every background, outline, shadow and highlight colour transparent. Only the text, the caret and
 * the highlighted text take the label's colour.
 */
#include "uikit/controls/InteractiveSlider.h"

#include "uikit/controls/SliderValueFont.h"

InteractiveSlider::InlineEditLabel::InlineEditLabel (juce::Colour colour, float height, const juce::String& family,
                                                     int style)
    : textColour (colour), fontHeight (height), fontFamily (family), fontStyle (style)
{}

juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    auto* field = new juce::TextEditor (getName());
    // Non-opaque, so the slider drawn behind shows through the field.
    field->setOpaque (false);

    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::shadowColourId,
                     juce::TextEditor::highlightColourId })
        field->setColour (id, juce::Colours::transparentBlack);

    field->setColour (juce::TextEditor::textColourId, textColour);
    field->setColour (juce::CaretComponent::caretColourId, textColour);
    field->setColour (juce::TextEditor::highlightedTextColourId, textColour);
    field->setJustification (juce::Justification::centred);
    field->setBorder ({});
    field->setFont (VrkUI::sliderValueFont (fontFamily, fontHeight, fontStyle));
    return field;
}
