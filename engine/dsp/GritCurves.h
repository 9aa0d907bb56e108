#pragma once

#include "engine/dsp/CharacterDspState.h"
#include "engine/dsp/TransferCurves.h"

#include <algorithm>
#include <cmath>

// The grit stage's shapers and its gain computer (an envelope follower into a soft-knee curve).
// The shapers take any sample type; the gain computer runs on the linked detector level.
namespace murok
{
// Rational saturation around a bias point; 0 still maps to 0, the bias makes it asymmetric.
template <typename Sample>
forcedinline Sample biasedPade (Sample x, float drive, float bias) noexcept
{
    return (padeSaturate (splat<Sample> (drive) * (x + splat<Sample> (bias)))
            - splat<Sample> (padeSaturate (drive * bias)))
           / splat<Sample> (std::max (drive, 0.25f));
}

template <typename Sample>
forcedinline Sample gritBiasedShaper (Sample x, float mode) noexcept
{
    const float bias = 0.045f + 0.04f * mode;
    const float drive = 1.45f + 0.45f * mode;
    return dsp::blend (x, biasedPade (x, drive, bias), splat<Sample> (0.55f + 0.17f * mode));
}

// Lifts quiet samples by up to 1 + depth; from 0.98 of the ceiling up the factor is exactly 1.
template <typename Sample>
forcedinline Sample gritLowLevelLift (Sample x, float ceiling, float depth) noexcept
{
    const Sample t = dsp::magnitude (x / splat<Sample> (std::max (ceiling, 1.0e-6f)));
    const Sample s = smoothstep (unitClamp ((t - splat<Sample> (0.55f)) / splat<Sample> (0.43f)));
    const Sample one = splat<Sample> (1.0f);
    return x * (one + splat<Sample> (depth) * (one - s) * (one - t * t));
}

// Saturation that fades in between 5 dB below and 1 dB above the ceiling.
template <typename Sample>
forcedinline Sample gritLevelShaper (Sample x, float ceiling, float mode) noexcept
{
    constexpr float minus5dB = 0.56234133f; // 10^(-0.25)
    constexpr float plus1dB = 1.12201845f; // 10^(0.05)

    const float lower = minus5dB * ceiling;
    const float range = std::max (plus1dB * ceiling - lower, 1.0e-9f);
    const Sample w = smoothstep (unitClamp ((dsp::magnitude (x) - splat<Sample> (lower)) / splat<Sample> (range)));
    const Sample g = splat<Sample> (1.65f + 0.5f * mode);
    return x + (padeSaturate (g * x) / g - x) * w * splat<Sample> (0.48f + 0.17f * mode);
}

// The gain computer in its three steps. The stage runs each step over a run of samples before the
// next, so that the two short recurrences (envelope and gain) are not held up by the logarithm and
// the power between them, which depend on nothing but the envelope.
//
// The envelope follows the detector level: the attack coefficient for a rise, the release for a fall.
inline float gritEnvelopeStep (float& envelope, float level, float attack, float release) noexcept
{
    const float x = std::max (level, 1.0e-12f);
    const float coefficient = x > envelope ? attack : release;
    envelope = (1.0f - coefficient) * x + coefficient * envelope;
    return envelope;
}

// The gain the envelope asks for. The reduction never exceeds the knee width: 4 dB in Modern, 6 dB
// in Vintage.
inline float gritTargetGain (float envelope, float ceilingDb, float mode) noexcept
{
    const float kneeDb = 2.0f * mode + 4.0f;
    const float ratio = 2.0f + 0.35f * mode;
    const float thresholdDb = ceilingDb - (mode + 2.0f);

    const float gainDb =
        std::clamp (softKneeCompressorCurve (gainToDecibels (envelope), thresholdDb, ratio, kneeDb), -kneeDb, 0.0f);
    return decibelsToGainFloored (gainDb);
}

// The gain glides toward its target: the attack coefficient for a fall, the release for a rise.
inline float gritGainStep (float& gain, float target, float attack, float release) noexcept
{
    const float coefficient = target < gain ? attack : release;
    gain = (1.0f - coefficient) * target + coefficient * gain;
    return std::clamp (gain, 1.0e-6f, 1.0f);
}

// Gain (linear, 1e-6..1) for a detector level, one sample.
inline float gritGainComputer (CharacterDspState& state, float level, float ceilingDb, float mode, float attack,
                               float release) noexcept
{
    const float envelope = gritEnvelopeStep (state.gritEnvelope, level, attack, release);
    return gritGainStep (state.gritGain, gritTargetGain (envelope, ceilingDb, mode), attack, release);
}

// Exponents of the attack (2..4 ms) and release (120..240 ms) coefficients for a sub-block's mean
// mode amount; the coefficients are their exp, memoised by the chain.
inline float gritAttackExponent (float meanMode, float sampleRate) noexcept
{
    return -1.0f / ((2.0f + 2.0f * meanMode) * 0.001f * sampleRate);
}

inline float gritReleaseExponent (float meanMode, float sampleRate) noexcept
{
    return -1.0f / ((120.0f + 120.0f * meanMode) * 0.001f * sampleRate);
}
} // namespace murok
