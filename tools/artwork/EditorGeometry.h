#pragma once

#include "editor/layout/EditorLayout.h"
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

// The thumb look draws its thumb centred on the value, a little right of the slider's middle.
inline constexpr float thumbHalfHeight = (float) EditorLayout::thumbHeight / 2.0f;
inline constexpr float thumbOffsetX = (float) EditorLayout::thumbOffsetX;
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

// Release knob: the knob's sweep, 0 pointing up, clockwise, a turn back. The end is the value the
// committed background was drawn with, a few float steps from the knob's own end less a turn; the
// assertion keeps the two together.
inline const juce::Point<float> releaseCentre = EditorLayout::releaseKnob.getCentre().toFloat();
inline const float knobRadius = (float) EditorLayout::releaseKnob.getWidth() / 2.0f;
inline constexpr float rotaryStart = EditorLayout::releaseStartAngle - juce::MathConstants<float>::twoPi;
inline constexpr float rotaryEnd = juce::MathConstants<float>::pi * 0.8f;
static_assert (rotaryEnd - (EditorLayout::releaseEndAngle - juce::MathConstants<float>::twoPi) < 1.0e-5f
                   && (EditorLayout::releaseEndAngle - juce::MathConstants<float>::twoPi) - rotaryEnd < 1.0e-5f,
               "the printed release scale follows the knob's sweep");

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

// Meters: two columns of LEDs each, laid out as the meter components do.
inline const juce::Rectangle<float> gainReductionMeter = EditorLayout::grBar.toFloat();
inline const juce::Rectangle<float> levelMeter = EditorLayout::ledBar.toFloat();
inline constexpr int ledRows = EditorLayout::ledsPerColumn;

// Centre y of an LED row counted from the top of the meter.
inline float ledRowCentreY (const juce::Rectangle<float>& meter, int rowFromTop)
{
    const auto c = EditorLayout::ledColumns ((int) meter.getWidth(), (int) meter.getHeight());
    return meter.getY() + c.top + (float) rowFromTop * (c.led + c.gap) + c.led / 2.0f;
}

// The readings printed beside an LED row: the thresholds of the LEDs there.
inline float levelDbAtRow (int rowFromTop)
{
    return EditorLayout::levelThresholdsDb[(size_t) EditorLayout::ledRow (rowFromTop,
                                                                          EditorLayout::levelLowestAtBottom)];
}

inline float reductionDbAtRow (int rowFromTop)
{
    return EditorLayout::reductionThresholdsDb[(size_t) EditorLayout::ledRow (rowFromTop,
                                                                              EditorLayout::reductionLowestAtBottom)];
}

// The level LED in a row, for its colour.
inline int levelLedAtRow (int rowFromTop)
{
    return EditorLayout::ledRow (rowFromTop, EditorLayout::levelLowestAtBottom);
}

// The logo sits under the info-panel toggle.
inline const juce::Rectangle<float> logoArea = EditorLayout::infoToggleButton.toFloat();
} // namespace artwork::geometry
