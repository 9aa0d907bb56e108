/*
 * Recolours the texts over the background for the grit state. The in and out labels and gain value
 * boxes turn white over grit and dark grey otherwise. The clamp value box copies the CLAMP label's
 * colour, and that label itself is left as it is. Only the two labels are repainted here.
 */
#include "editor/looks/GritTextColours.h"

#include "editor/looks/ProductColours.h"

void applyGritTextColours (bool on, const GritTextTargets& targets)
{
    const juce::Colour colour (on ? murok::colours::white : murok::colours::darkGrey);

    targets.inLabel.setColour (juce::Label::textColourId, colour);
    targets.outLabel.setColour (juce::Label::textColourId, colour);
    targets.inGainSlider.setColour (juce::Slider::textBoxTextColourId, colour);
    targets.outGainSlider.setColour (juce::Slider::textBoxTextColourId, colour);
    targets.clampSlider.setColour (juce::Slider::textBoxTextColourId,
                                   targets.clampLabel.findColour (juce::Label::textColourId));

    targets.inLabel.repaint();
    targets.outLabel.repaint();
}
