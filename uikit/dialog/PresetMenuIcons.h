#pragma once

#include <juce_graphics/juce_graphics.h>

namespace VrkDialog
{
// The check mark in front of the current preset, stroked white.
void drawCurrentPresetMark (juce::Graphics& g, float x, float y, float w, float h);

// A folder outline in the centred square of the area, stroked white at the given alpha.
void drawFolderIcon (juce::Graphics& g, float x, float y, float w, float h, float alpha);
} // namespace VrkDialog
