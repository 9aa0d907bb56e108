/*
 * Routes the fonts this look-and-feel hands out through the embedded typefaces. getTypefaceForFont
 * answers with a face, and each stock font getter takes the base class's font and rebinds it to
 * the matching embedded face.
 */
#include "editor/looks/MuRokLookAndFeel.h"

#include "uikit/controls/Typefaces.h"

juce::Typeface::Ptr MuRokLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    return VrkUI::embeddedTypefaceForFont (font);
}

juce::Font MuRokLookAndFeel::withEmbeddedTypeface (const juce::Font& font)
{
    auto face = VrkUI::embeddedTypefaceForFont (font);

    // When no embedded face matches, the font is returned unchanged.
    if (face == nullptr)
        return font;

    // Only height, horizontal scale and extra kerning are copied from the requested font;
    // everything else comes from the embedded face.
    return juce::Font (face)
        .withHeight (font.getHeight())
        .withHorizontalScale (font.getHorizontalScale())
        .withExtraKerningFactor (font.getExtraKerningFactor());
}

juce::Font MuRokLookAndFeel::getLabelFont (juce::Label& label)
{
    return withEmbeddedTypeface (LookAndFeel_V4::getLabelFont (label));
}

juce::Font MuRokLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    return withEmbeddedTypeface (LookAndFeel_V4::getTextButtonFont (button, buttonHeight));
}

juce::Font MuRokLookAndFeel::getPopupMenuFont() { return withEmbeddedTypeface (LookAndFeel_V4::getPopupMenuFont()); }

juce::Font MuRokLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return withEmbeddedTypeface (LookAndFeel_V4::getComboBoxFont (box));
}

juce::Font MuRokLookAndFeel::getSliderPopupFont (juce::Slider& slider)
{
    return withEmbeddedTypeface (LookAndFeel_V4::getSliderPopupFont (slider));
}
