#pragma once

#include "engine/parameters/ParameterTable.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// Where the editor puts its controls (800 x 480 editor pixels) and how their values map to positions,
// so the scales printed on the background line up with the thumbs, the knob pointer and the LEDs.
namespace artwork::geometry
{
inline constexpr int editorWidth = 800;
inline constexpr int editorHeight = 480;
inline constexpr float topBarHeight = 64.0f;

// The thumb look draws a thumb of height 40 centred on the value, 3 px right of the slider's middle.
inline constexpr float faderCentreXIn = 80.0f;
inline constexpr float faderCentreXClamp = 160.0f;
inline constexpr float faderCentreXOut = 240.0f;
inline constexpr float faderTopY = 96.0f + 20.0f;
inline constexpr float faderBottomY = 96.0f + 336.0f - 20.0f;

inline float faderY (float proportion) { return faderBottomY + proportion * (faderTopY - faderBottomY); }
inline float gainFaderY (float db) { return faderY ((db + 30.0f) / 60.0f); }
inline float clampFaderY (float db) { return faderY ((db + 30.0f) / 30.0f); }

// Release knob: bounds 312, 128, 96, 96; JUCE's default rotary arc, 0 pointing up, clockwise.
inline const juce::Point<float> releaseCentre { 360.0f, 176.0f };
inline constexpr float knobRadius = 48.0f;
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

// Character toggles: a 2 x 3 grid of 64 x 32 buttons from 424, 128.
inline const juce::Rectangle<float> toggleArea { 424.0f, 128.0f, 144.0f, 128.0f };

// Meters: two columns of fifteen LEDs each, laid out as the meter components do.
inline const juce::Rectangle<float> gainReductionMeter { 616.0f, 128.0f, 48.0f, 272.0f };
inline const juce::Rectangle<float> levelMeter { 696.0f, 128.0f, 48.0f, 272.0f };
inline constexpr float levelThresholds[15] { -65, -50, -45, -40, -35, -30, -26, -22, -18, -15, -12, -10, -7, -3, -0.5f };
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

// The logo sits under the info-panel toggle (32, 0, 128, 64).
inline const juce::Rectangle<float> logoArea { 32.0f, 0.0f, 128.0f, 64.0f };
} // namespace artwork::geometry
