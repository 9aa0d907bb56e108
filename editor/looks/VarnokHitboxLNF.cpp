/*
 * Paints the hitbox's hover shade in near-black, rounded by 12 px, at up to 80 % alpha.
 */
#include "editor/looks/VarnokHitboxLNF.h"

#include "editor/looks/ProductColours.h"

void VarnokHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    float level = 0.0f;

    // A button that fades its own shade sets the level. Any other button is fully shaded while it
    // is highlighted or down.
    if (auto* source = dynamic_cast<const HoverLevelSource*> (&button))
        level = source->getHoverLevel();
    else if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        level = 1.0f;

    // Written this way so a NaN level draws nothing too, as does a level near zero.
    if (! (level > 0.001f))
        return;

    g.setColour (juce::Colour (murok::colours::nearBlack).withAlpha (level * 0.8f));
    g.fillRoundedRectangle (button.getLocalBounds().toFloat(), 12.0f);
}
