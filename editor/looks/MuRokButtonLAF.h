#pragma once

#include "editor/looks/MuRokLookAndFeel.h"

// The character toggles: a rounded pill in the toggle's fill with its caption in lower case.
// An AnimatedMuRokTextButton is drawn in the colours it is easing through; any other button in the
// colours of its present state.
class MuRokButtonLAF : public MuRokLookAndFeel
{
public:
    MuRokButtonLAF() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuRokButtonLAF)
};
