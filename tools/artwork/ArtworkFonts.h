#pragma once

#include <juce_graphics/juce_graphics.h>

// The product's embedded fonts, read from resources/fonts so the pictures use the same faces as the
// editor.
namespace artwork
{
struct ArtworkFonts
{
    juce::Typeface::Ptr light, medium, bold, jostBlack;

    bool isComplete() const { return light != nullptr && medium != nullptr && bold != nullptr && jostBlack != nullptr; }

    static ArtworkFonts load (const juce::File& fontFolder);
};

// A font of the given face and height (in the units being drawn), with optional letter spacing.
juce::Font makeFont (const juce::Typeface::Ptr& face, float height, float tracking = 0.0f);
} // namespace artwork
