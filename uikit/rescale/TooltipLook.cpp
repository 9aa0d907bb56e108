/*
 * Draws the wrapper's tooltips at JUCE's usual size and placement but with a given font. layoutTip
 * lays the text out centred with balanced line lengths, so getTooltipBounds measures the same
 * layout that drawTooltip later draws.
 */
#include "uikit/rescale/TooltipLook.h"

namespace vrkRescale
{
namespace
{
    // JUCE's own tooltip measures.
    constexpr float fontHeight = 13.0f;
    constexpr float maxWidth = 400.0f;
} // namespace

// Only the height changes; the face of the given font is kept.
TooltipLook::TooltipLook (const juce::Font& fontWithFace) : font (fontWithFace.withHeight (fontHeight)) {}

juce::TextLayout TooltipLook::layoutTip (const juce::String& text, juce::Colour colour) const
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, font, colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, maxWidth);
    return layout;
}

juce::Rectangle<int> TooltipLook::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                    juce::Rectangle<int> parentArea)
{
    // The colour plays no part in measuring.
    const auto layout = layoutTip (tipText, juce::Colours::black);
    // The window is the text plus 14 px across and 6 px down: a 100x13 layout gives 114x19.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    // The tip goes to the side away from the nearer edge: left of a pointer in the right half,
    // right of one in the left half, above or below likewise, then is kept inside the parent area.
    return juce::Rectangle<int> (screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24,
                                 screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6, w, h)
        .constrainedWithin (parentArea);
}

void TooltipLook::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    // The layout is rebuilt with the theme's text colour and drawn over the whole window, centred
    // by its justification.
    layoutTip (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float) width, (float) height));
}
} // namespace vrkRescale
