/*
 * Picks a toggle's fill and caption from two flags. On gives a pink fill with white text, swapped
 * to white and pink when active. Off gives dark grey with a grey caption, or white with near-black
 * when active.
 */
#pragma once

#include "editor/looks/ProductColours.h"

#include <juce_graphics/juce_graphics.h>

// Fill and caption of a character toggle. "Active" means pointed at or held down.
struct CharacterToggleColours
{
    juce::Colour fill;
    juce::Colour text;
};

inline CharacterToggleColours characterToggleColours (bool on, bool active) noexcept
{
    namespace colours = murok::colours;

    if (on)
        return active ? CharacterToggleColours { juce::Colour (colours::white), juce::Colour (colours::pink) }
                      : CharacterToggleColours { juce::Colour (colours::pink), juce::Colour (colours::white) };

    return active ? CharacterToggleColours { juce::Colour (colours::white), juce::Colour (colours::nearBlack) }
                  : CharacterToggleColours { juce::Colour (colours::darkGrey), juce::Colour (colours::greyCaption) };
}
