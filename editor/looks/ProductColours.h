#pragma once

#include <juce_core/juce_core.h>

// muROK's colours, as ARGB words (juce::Colour's constructor is not constexpr); wrap one in
// juce::Colour where a colour is wanted.
namespace murok::colours
{
constexpr juce::uint32 pink = 0xFFEA7993;
constexpr juce::uint32 darkGrey = 0xFF2D2D2D;
constexpr juce::uint32 greyCaption = 0xFF6D6E71;
constexpr juce::uint32 nearBlack = 0xFF1C1C1C;
constexpr juce::uint32 hoverGrey = 0xFF4C4C4C;
constexpr juce::uint32 white = 0xFFFFFFFF;

// The shortcuts switch when on.
constexpr juce::uint32 magenta = 0xFFD368AC;

// What the panel buttons' fills lean towards under the pointer.
constexpr juce::uint32 pinkHover = 0xFFE893AF; // pink fill
constexpr juce::uint32 whiteHover = 0xFFEEAEC3; // white fill with a pink caption
constexpr juce::uint32 magentaHover = 0xFFDC91C2; // magenta fill
constexpr juce::uint32 developerPinkHover = 0xFFE88AA1;
constexpr juce::uint32 developerGreyHover = 0x262D2D2D; // dark grey at alpha 38

// The level meter's top LEDs: pink near full scale, red for the last.
constexpr juce::uint32 ledPink = 0xFFD864AC;
constexpr juce::uint32 ledRed = 0xFFC01C2C;

// An unlit LED: the meter's off colour at this alpha.
constexpr juce::uint8 unlitLedAlpha = 230;
} // namespace murok::colours
