#pragma once

#include "editor/EditorLayout.h"
#include "engine/parameters/ParameterTable.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Where the editor puts its controls (800 x 480 editor pixels, from the editor's own layout) and how
// their values map to positions, so the scales printed on the background line up with the thumbs,
// the knob pointer and the LEDs.
namespace artwork::geometry
{
inline constexpr int editorWidth = EditorLayout::width;
inline constexpr int editorHeight = EditorLayout::height;
inline constexpr float topBarHeight = (float) EditorLayout::topBarHeight;

// The thumb look draws a thumb of height 40 centred on the value, 3 px right of the slider's middle.
inline constexpr float thumbHalfHeight = 20.0f;
inline constexpr float thumbOffsetX = 3.0f;
inline const float faderCentreXIn = (float) EditorLayout::inGainSlider.getCentreX() + thumbOffsetX;
inline const float faderCentreXClamp = (float) EditorLayout::clampSlider.getCentreX() + thumbOffsetX;
inline const float faderCentreXOut = (float) EditorLayout::outGainSlider.getCentreX() + thumbOffsetX;
inline const float faderTopY = (float) EditorLayout::inGainSlider.getY() + thumbHalfHeight;
inline const float faderBottomY = (float) EditorLayout::inGainSlider.getBottom() - thumbHalfHeight;

inline float faderY (float proportion) { return faderBottomY + proportion * (faderTopY - faderBottomY); }

// The faders' ranges, as the parameter table gives them; the input and output faders share one
// printed scale.
inline constexpr auto gainRange = murok::parameterFacts (murok::ids::rawInGainDb).range;
inline constexpr auto clampRange = murok::parameterFacts (murok::ids::rawClampCeilDb).range;
static_assert (gainRange.start == murok::parameterFacts (murok::ids::rawOutGainDb).range.start
                   && gainRange.end == murok::parameterFacts (murok::ids::rawOutGainDb).range.end,
               "the gain faders share a scale");

inline float proportionAlong (const murok::ParameterRange& range, float value)
{
    return (value - range.start) / (range.end - range.start);
}

inline float gainFaderY (float db) { return faderY (proportionAlong (gainRange, db)); }
inline float clampFaderY (float db) { return faderY (proportionAlong (clampRange, db)); }

// Release knob: JUCE's default rotary arc, 0 pointing up, clockwise.
inline const juce::Point<float> releaseCentre = EditorLayout::releaseKnob.getCentre().toFloat();
inline const float knobRadius = (float) EditorLayout::releaseKnob.getWidth() / 2.0f;
inline constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.2f - juce::MathConstants<float>::twoPi;
inline constexpr float rotaryEnd = juce::MathConstants<float>::pi * 0.8f;

// The release parameter's own mapping, so the printed scale follows the knob.
inline float releaseProportion (float ms)
{
    constexpr auto range = murok::parameterFacts (murok::ids::rawReleaseMs).range;
    return range.to0To1 (range.start, range.end, ms);
}

inline float knobAngle (float proportion) { return rotaryStart + proportion * (rotaryEnd - rotaryStart); }

inline juce::Point<float> onArc (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

// Character toggles: a 2 x 3 grid from warm at the top left to fx at the bottom right.
inline const juce::Rectangle<float> toggleArea = EditorLayout::warmButton.getUnion (EditorLayout::fxButton).toFloat();

// Meters: two columns of fifteen LEDs each, laid out as the meter components do.
inline const juce::Rectangle<float> gainReductionMeter = EditorLayout::grBar.toFloat();
inline const juce::Rectangle<float> levelMeter = EditorLayout::ledBar.toFloat();
inline constexpr float levelThresholds[15] {
    -65, -50, -45, -40, -35, -30, -26, -22, -18, -15, -12, -10, -7, -3, -0.5f
};
inline constexpr float reductionThresholds[15] { -0.5f, -1, -2, -3, -4, -5, -6, -8, -10, -12, -14, -16, -18, -20, -24 };

// Centre y of LED row k (0..14) counted from the top of the meter.
inline float ledRowCentreY (const juce::Rectangle<float>& meter, int rowFromTop)
{
    const auto a = std::max (meter.getHeight() - 2.0f, 0.0f);
    const auto s = std::min (a / 276.0f, 1.0f);
    const auto led = 17.0f * s;
    const auto gap = 1.5f * s;
    const auto top = (a - (14.0f * gap + 15.0f * led)) / 2.0f + 1.0f;
    return meter.getY() + top + (float) rowFromTop * (led + gap) + led / 2.0f;
}

// The logo sits under the info-panel toggle.
inline const juce::Rectangle<float> logoArea = EditorLayout::infoToggleButton.toFloat();
} // namespace artwork::geometry
