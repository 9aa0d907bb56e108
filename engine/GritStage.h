#pragma once

#include "engine/GritCurves.h"

namespace murok
{
// Per-sample inputs of the grit stage: the clamp's clip ceiling (linear and in dB), the mode
// amount, and the sub-block's attack and release coefficients.
struct GritInputs
{
    float ceiling = 1.0f;
    float ceilingDb = 0.0f;
    float mode = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
};

// Lift (Vintage) and biased shaping of one channel, ahead of the detector.
inline float gritPreShape (float x, const GritInputs& in) noexcept
{
    const float lifted = in.mode > 0.001f ? gritLowLevelLift (x, in.ceiling, 0.15f * in.mode) : x;
    return gritBiasedShaper (lifted, in.mode);
}

// 65 % (Modern) to 80 % (Vintage) of the computed reduction.
inline float gritAppliedShare (float computedGain, float mode) noexcept
{
    return std::clamp (1.0f + (computedGain - 1.0f) * (0.65f + 0.15f * mode), 1.0e-6f, 1.0f);
}

inline float gritAppliedGain (CharacterDspState& state, float detector, const GritInputs& in) noexcept
{
    return gritAppliedShare (gritGainComputer (state, detector, in.ceilingDb, in.mode, in.attack, in.release), in.mode);
}

// The linked stereo detector: 0.85 of the peak plus 0.15 of the magnitude of the mean.
inline float gritStereoDetector (float shapedLeft, float shapedRight) noexcept
{
    return 0.85f * std::max (std::abs (shapedLeft), std::abs (shapedRight)) + 0.15f * std::abs (0.5f * (shapedLeft + shapedRight));
}

inline float gritOutput (float x, float shaped, float gain, float amount, const GritInputs& in) noexcept
{
    return x + (gritLevelShaper (shaped * gain, in.ceiling, in.mode) - x) * amount;
}

// The stage's gain for the gain-reduction readings.
inline float gritReading (float gain, float amount) noexcept
{
    return std::clamp (1.0f + (gain - 1.0f) * amount, 1.0e-6f, 1.0f);
}

// One mono sample in place; returns the gain-reduction reading (1 when the stage is off).
inline float gritStageMono (CharacterDspState& state, float& x, float amount, const GritInputs& in) noexcept
{
    if (amount <= 1.0e-4f)
        return 1.0f;

    const float shaped = gritPreShape (x, in);
    const float gain = gritAppliedGain (state, std::abs (shaped), in);
    x = gritOutput (x, shaped, gain, amount, in);
    return gritReading (gain, amount);
}

// One stereo sample pair in place with a linked detector: 0.85 of the peak plus 0.15 of the
// magnitude of the mean. Returns the reading shared by both channels (1 when the stage is off).
inline float gritStageStereo (CharacterDspState& state, float& left, float& right, float amount,
                              const GritInputs& in) noexcept
{
    if (amount <= 1.0e-4f)
        return 1.0f;

    const float shapedLeft = gritPreShape (left, in);
    const float shapedRight = gritPreShape (right, in);
    const float gain = gritAppliedGain (state, gritStereoDetector (shapedLeft, shapedRight), in);
    left = gritOutput (left, shapedLeft, gain, amount, in);
    right = gritOutput (right, shapedRight, gain, amount, in);
    return gritReading (gain, amount);
}
} // namespace murok
