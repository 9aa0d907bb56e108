#pragma once

#include <juce_graphics/juce_graphics.h>

// Fill and caption of a character toggle. "Active" means pointed at or held down.
struct CharacterToggleColours
{
    juce::Colour fill;
    juce::Colour text;
};

inline CharacterToggleColours characterToggleColours (bool on, bool active) noexcept
{
    if (on)
        return active ? CharacterToggleColours { juce::Colour (0xFFFFFFFF), juce::Colour (0xFFEA7993) }
                      : CharacterToggleColours { juce::Colour (0xFFEA7993), juce::Colour (0xFFFFFFFF) };

    return active ? CharacterToggleColours { juce::Colour (0xFFFFFFFF), juce::Colour (0xFF1C1C1C) }
                  : CharacterToggleColours { juce::Colour (0xFF2D2D2D), juce::Colour (0xFF6D6E71) };
}
