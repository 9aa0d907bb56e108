#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's own look: every text it or an unstyled child draws comes from the embedded faces.
class MuRokLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MuRokLookAndFeel() = default;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    // This JUCE asks only the default look-and-feel for a face by name, so the fonts that the
    // stock controls draw with get their embedded face bound here.
    juce::Font getLabelFont (juce::Label& label) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    juce::Font getSliderPopupFont (juce::Slider& slider) override;

    // The font with the embedded face that getTypefaceForFont picks for it, at the same height.
    static juce::Font withEmbeddedTypeface (const juce::Font& font);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuRokLookAndFeel)
};
