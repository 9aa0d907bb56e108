#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VrkDialog
{
// The width of a text's glyphs on one line in a font, whitespace left out, rounded up.
int measureTextWidth (const juce::String& text, const juce::Font& font);

// Every dialog's header: the brand caption "Varnok  |" and the title that follows it.
void setUpDialogHeader (juce::Label& brandLabel, juce::Label& titleLabel, const juce::String& title);

// Places the header labels in the top headerHeight pixels of a content width wide.
void layOutDialogHeader (juce::Label& brandLabel, juce::Label& titleLabel, int width, int headerHeight);
} // namespace VrkDialog
