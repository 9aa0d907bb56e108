#pragma once

// Mappings between the host's normalised values (0..1) and the real values of the release and the
// two input filters, and the filters' snap rules. The signatures are those of juce::NormalisableRange's
// custom functions: (range start, range end, value).
namespace murok
{
// The input filters' limits and off values, in which the parameter table states their ranges.
inline constexpr float hpfOff = 0.0f;
inline constexpr float lpfOff = 20001.0f;
inline constexpr float filterMinHz = 10.0f;
inline constexpr float filterMaxHz = 20000.0f;

float releaseFrom0To1 (float start, float end, float normalised);
float releaseTo0To1 (float start, float end, float valueMs);

float hpfFrom0To1 (float start, float end, float normalised);
float hpfTo0To1 (float start, float end, float valueHz);
float hpfSnap (float start, float end, float valueHz);

float lpfFrom0To1 (float start, float end, float normalised);
float lpfTo0To1 (float start, float end, float valueHz);
float lpfSnap (float start, float end, float valueHz);
} // namespace murok
