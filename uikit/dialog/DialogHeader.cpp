/*
 * Sets up and places the two dialog header labels. The brand caption is bold and the title medium,
 * both in the same colour. Layout measures the brand caption so the title begins right after it,
 * inside a 12 px inset.
 */
#include "uikit/dialog/DialogHeader.h"

#include "uikit/controls/Typefaces.h"
#include "uikit/ToolkitColours.h"

namespace VrkDialog
{
namespace
{
    const juce::Colour headerTextColour (VrkUI::colours::offWhite);
    constexpr int headerInset = 12;
    constexpr int headerTop = 6;
    constexpr int brandWidthSlack = 10;
} // namespace

int measureTextWidth (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    // A width of 1e10 keeps the line from being curtailed, so the full text is measured.
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, 1.0e10f, false);
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, false).getWidth());
}

void setUpDialogHeader (juce::Label& brandLabel, juce::Label& titleLabel, const juce::String& title)
{
    brandLabel.setText ("Varnok  |", juce::dontSendNotification);
    brandLabel.setFont (VrkUI::montserratBoldFont (16.0f));
    brandLabel.setColour (juce::Label::textColourId, headerTextColour);
    brandLabel.setJustificationType (juce::Justification::centredLeft);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (VrkUI::montserratMediumFont (16.0f));
    titleLabel.setColour (juce::Label::textColourId, headerTextColour);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
}

void layOutDialogHeader (juce::Label& brandLabel, juce::Label& titleLabel, int width, int headerHeight)
{
    // Leaves 6 px above and below: a 40 px header gives labels 28 px tall at y 6.
    const int labelHeight = juce::jmax (0, headerHeight - 12);
    const int innerWidth = juce::jmax (0, width - 2 * headerInset);
    // Measures with the same bold 16 px font setUpDialogHeader gives the brand label. The clamp
    // keeps the title width (innerWidth - brandWidth) from going negative in a narrow header.
    const int brandWidth = juce::jmin (
        innerWidth, measureTextWidth (brandLabel.getText(), VrkUI::montserratBoldFont (16.0f)) + brandWidthSlack);

    brandLabel.setBounds (headerInset, headerTop, brandWidth, labelHeight);
    titleLabel.setBounds (headerInset + brandWidth, headerTop, innerWidth - brandWidth, labelHeight);
}
} // namespace VrkDialog
