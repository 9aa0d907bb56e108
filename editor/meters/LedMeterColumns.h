#pragma once

#include "editor/layout/EditorLayout.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// What the level and gain-reduction meters share: two columns of fifteen round LEDs, how far each
// LED is lit for a shown value, how its brightness eases, where the LEDs sit and how they are drawn.
namespace LedMeterColumns
{
constexpr int numLeds = EditorLayout::ledsPerColumn;

using Thresholds = EditorLayout::LedThresholds;
using Brightness = std::array<float, numLeds>;
using ColumnBounds = std::array<juce::Rectangle<float>, numLeds>;

enum class Mode
{
    level, // an LED lights when the value reaches its threshold from below
    gainReduction // an LED lights when the reduction reaches its threshold from above
};

// The share of a partly reached LED: nothing below 8 % of the smoothed step, then 10 % to 92 %.
float ledSmoothstep (float fraction) noexcept;

// The brightness an LED eases to for the shown value x.
float ledTarget (float x, const Thresholds& thresholdsDb, int index, Mode mode) noexcept;

// Eases every LED of a column towards its target (45 % of the way per tick up, 15 % down) and
// reports whether any moved by more than 0.003.
bool updateLedBrightness (float x, const Thresholds& thresholdsDb, Brightness& brightness, Mode mode) noexcept;

// The LED cells of both columns for a meter of width x height. LED 0 sits at the bottom when
// lowestAtBottom, at the top otherwise.
void layoutColumns (int width, int height, bool lowestAtBottom, std::array<ColumnBounds, 2>& bounds) noexcept;

// The disc drawn in an LED cell.
juce::Rectangle<float> discArea (juce::Rectangle<float> cell) noexcept;

// The colour an unlit disc is drawn with.
juce::Colour unlitDiscColour (juce::Colour offColour) noexcept;

// The colour (ARGB) a disc is drawn lit with at a brightness; 0 when it is drawn unlit.
juce::uint32 litDiscColour (juce::Colour litColour, float brightness) noexcept;

// Every LED: its unlit disc, then the lit colour at the LED's brightness over it.
void paintColumns (juce::Graphics& g, const std::array<ColumnBounds, 2>& bounds,
                   const std::array<Brightness, 2>& brightness, juce::Colour offColour,
                   juce::Colour (*litColour) (int index));
} // namespace LedMeterColumns
