#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface's four faces, made once from the embedded fonts and shared by every editor of the
// module. Every font made here carries its face, so text never goes looking for an installed font
// by name. (Bold is the Bold face, never a bold flag: with this JUCE a style change drops the face.)
namespace VrkUI
{
const juce::String& montserratFamilyName(); // "Montserrat"
const juce::String& montserratLightFamilyName(); // "Montserrat Light"
const juce::String& jostFamilyName(); // "Jost"

// Empty when the embedded data can't be turned into a face.
juce::Typeface::Ptr montserratLightTypeface();
juce::Typeface::Ptr montserratMediumTypeface();
juce::Typeface::Ptr montserratBoldTypeface();
juce::Typeface::Ptr jostBlackTypeface();

// Fonts of the given height (JUCE keeps heights within 0.1 to 10000). Every face draws the
// characters it lacks from an installed face (GlyphFallbackTypeface), so each "WithFallback" font
// equals its sibling.
juce::Font montserratMediumFont (float height);
juce::Font montserratMediumFontWithFallback (float height);
juce::Font montserratBoldFont (float height);
juce::Font montserratBoldFontWithFallback (float height);
juce::Font montserratLightFontWithFallback (float height);
juce::Font jostBlackFont (float height);

// The embedded face for any font, chosen by its family and style names: Montserrat Light, Bold or
// Medium, or Jost Black; Montserrat Medium for everything else.
juce::Typeface::Ptr typefaceForFont (const juce::Font& font);

// What the product's look-and-feels return from getTypefaceForFont: typefaceForFont, falling back
// to Montserrat Medium when that face is missing.
juce::Typeface::Ptr embeddedTypefaceForFont (const juce::Font& font);
} // namespace VrkUI
