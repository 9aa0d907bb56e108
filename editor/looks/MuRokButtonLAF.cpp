/*
 * Draws the character toggles as a rounded pill inset by 1 px, with a lower-case caption in an 18
 * pt Montserrat Medium face. An AnimatedMuRokTextButton supplies the colours of its fade. Any
 * other button gets its colours from its toggle state and whether it is pointed at or pressed.
 */
#include "editor/looks/MuRokButtonLAF.h"

#include "editor/looks/AnimatedMuRokTextButton.h"
#include "editor/looks/CharacterToggleColours.h"
#include "editor/looks/ProductColours.h"
#include "uikit/controls/Typefaces.h"

void MuRokButtonLAF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    juce::Colour fill;

    // The animated button's own colours come first, so the pill shows the fade instead of jumping
    // straight to the end state.
    if (auto* animated = dynamic_cast<AnimatedMuRokTextButton*> (&button))
        fill = animated->getCurrentFill();
    else if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown || button.isMouseOver (true))
        fill = juce::Colour (murok::colours::white);
    else
        fill = juce::Colour (button.getToggleState() ? murok::colours::pink : murok::colours::darkGrey);

    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();

    g.setColour (fill);
    // jmax keeps the size at zero for buttons smaller than 2 px; the corners have a radius of 12.
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), 12.0f);
}

void MuRokButtonLAF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                                     bool shouldDrawButtonAsDown)
{
    juce::Colour text;

    if (auto* animated = dynamic_cast<AnimatedMuRokTextButton*> (&button))
    {
        text = animated->getCurrentText();
    }
    else
    {
        // Highlighted, pointed at or held down all count as active, the same meaning that
        // characterToggleColours gives the word.
        const bool active = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown || button.isMouseOver (true)
                            || button.getState() == juce::Button::buttonDown;
        text = characterToggleColours (button.getToggleState(), active).text;
    }

    g.setColour (text);
    g.setFont (VrkUI::montserratMediumFont (18.0f));
    // The caption sits in a box inset 6 px left and right, 1 px at the top and 3 px at the bottom,
    // and is shrunk to fit on one line.
    g.drawFittedText (button.getButtonText().toLowerCase(), 6, 1, juce::jmax (button.getWidth() - 12, 0),
                      juce::jmax (button.getHeight() - 4, 0), juce::Justification::centred, 1);
}
