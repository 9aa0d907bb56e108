#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vrkRescale
{
// The wrapper's tooltips, drawn as JUCE draws them but in the font given (one with its face
// bound). JUCE's own tooltip font has no face: it would be looked up in JUCE's list of installed
// fonts, which opens every font of the system and keeps the one it picks mapped.
class TooltipLook : public juce::LookAndFeel_V4
{
public:
    explicit TooltipLook (const juce::Font& fontWithFace);

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

private:
    juce::TextLayout layoutTip (const juce::String& text, juce::Colour colour) const;

    const juce::Font font;
};
} // namespace vrkRescale
