#pragma once

#include "editor/looks/ProductColours.h"

#include <juce_graphics/juce_graphics.h>

// The product palette plus the surface tones of the two backgrounds.
namespace artwork::palette
{
inline const juce::Colour pink { murok::colours::pink };
inline const juce::Colour darkGrey { murok::colours::darkGrey };
inline const juce::Colour captionGrey { murok::colours::greyCaption };
inline const juce::Colour nearBlack { murok::colours::nearBlack };
inline const juce::Colour hoverGrey { murok::colours::hoverGrey };
inline const juce::Colour white { murok::colours::white };
inline const juce::Colour ledPink { murok::colours::ledPink };
inline const juce::Colour ledRed { murok::colours::ledRed };
inline const juce::Colour paper { 0xfff2f0e9 };

// One set of surface colours per background; the grit picture is the dark, textured variant.
struct Surface
{
    juce::Colour baseTop, baseBottom; // window gradient
    juce::Colour card, cardEdge, cardRim; // raised panels; the rim is the lit top edge
    juce::Colour shadow; // drop shadow under cards
    juce::Colour slot, slotHighlight; // fader slots
    juce::Colour tickMajor, tickMinor; // scale marks
    juce::Colour number; // scale numbers
    juce::Colour caption; // section captions
    juce::Colour logo; // "mu" of the logo
    juce::Colour wordmark, wordmarkLight, wordmarkDark;
    juce::Colour meterWell; // the dark recess behind the LEDs
};

inline Surface cleanSurface()
{
    return { juce::Colour (0xffedebe6), juce::Colour (0xffe3e0da), juce::Colour (0xfff6f4f0), juce::Colour (0xffdcd8d1),
             juce::Colour (0x99ffffff), juce::Colour (0x30000000), juce::Colour (0xff2d2d2d), juce::Colour (0x66ffffff),
             juce::Colour (0xff6d6e71), juce::Colour (0xffa9a7a3), juce::Colour (0xff6d6e71), juce::Colour (0xff2d2d2d),
             juce::Colour (0xff2d2d2d), juce::Colour (0xffdedad3), juce::Colour (0xfffbfaf8), juce::Colour (0xffb9b4ac),
             juce::Colour (0xff1c1c1c) };
}

inline Surface gritSurface()
{
    return { juce::Colour (0xff262524), juce::Colour (0xff1a1918), juce::Colour (0xff2b2a29), juce::Colour (0xff3a3837),
             juce::Colour (0x14ffffff), juce::Colour (0x70000000), juce::Colour (0xff101010), juce::Colour (0x1effffff),
             juce::Colour (0xffa6a4a0), juce::Colour (0xff5d5b58), juce::Colour (0xffa6a4a0), juce::Colour (0xfff2f0e9),
             juce::Colour (0xfff2f0e9), juce::Colour (0xff1a1918), juce::Colour (0xff3a3835), juce::Colour (0xff0c0b0b),
             juce::Colour (0xff121212) };
}
} // namespace artwork::palette
