#pragma once

#include "engine/dsp/SampleLanes.h"

#include <algorithm>
#include <cmath>

// Memoryless curves of the signal chain: saturators, clippers, the compressor's static curve,
// level windows and decibel conversions. The curves that shape samples take any sample type
// (SampleLanes.h), so one channel, two channels or several samples at once run the same source.
namespace murok
{
using dsp::splat;

template <typename Sample>
forcedinline Sample smoothstep (Sample t) noexcept
{
    return t * t * (splat<Sample> (3.0f) - splat<Sample> (2.0f) * t);
}

template <typename Sample>
forcedinline Sample unitClamp (Sample t) noexcept
{
    return dsp::clampTo (t, splat<Sample> (0.0f), splat<Sample> (1.0f));
}

// Rational (Pade) approximation of tanh that reaches exactly +-1 at +-3 and stays flat beyond.
template <typename Sample>
forcedinline Sample padeSaturate (Sample x) noexcept
{
    const Sample u = dsp::clampTo (x, splat<Sample> (-3.0f), splat<Sample> (3.0f));
    const Sample u2 = u * u;
    return u * (splat<Sample> (27.0f) + u2) / (splat<Sample> (27.0f) + splat<Sample> (9.0f) * u2);
}

// Linear up to the knee start (1 - knee) * ceiling, then approaches the ceiling along a tanh with
// slope 1 at the joint; never exceeds the ceiling in magnitude.
template <typename Sample>
forcedinline Sample kneeClip (Sample x, float ceiling, float knee) noexcept
{
    if (ceiling <= 1.0e-9f)
        return x;

    // The knee starts above 0, so a zero sample is never over it.
    const Sample magnitude = dsp::magnitude (x);
    const float k = std::clamp (knee, 0.001f, 0.49f);
    const float kneeStart = (1.0f - k) * ceiling;
    const auto over = dsp::greaterThan (magnitude, splat<Sample> (kneeStart));

    if (! dsp::anyOf (over))
        return x;

    const float width = std::max (ceiling - kneeStart, 1.0e-9f);
    const Sample curved = dsp::perLane ((magnitude - splat<Sample> (kneeStart)) / splat<Sample> (width),
                                        [] (float v) { return std::tanh (v); });
    const Sample y = dsp::minOf (splat<Sample> (kneeStart) + splat<Sample> (width) * curved, splat<Sample> (ceiling));
    return dsp::select (over, dsp::copySign (y, x), x);
}

// Curve 0 (or below): hard clip; 1: soft knee 0.08; 2 and above: soft knee 0.18.
template <typename Sample>
forcedinline Sample clipByMode (Sample x, float ceiling, int curve) noexcept
{
    if (curve <= 0)
        return dsp::clampTo (x, splat<Sample> (-ceiling), splat<Sample> (ceiling));

    return kneeClip (x, ceiling, curve == 1 ? 0.08f : 0.18f);
}

// The clamp's clipper; grit pulls the two harder curves toward the soft 0.18 knee.
//
// With grit fully in, y + (soft - y) * 1 is soft itself: both clippers give x itself or a value of
// its sign between 0.82 and 1 times the ceiling, so the two lie within a factor of two and their
// difference is exact (Sterbenz). The harder curve, and its tanh, can then be skipped. (Below a
// 1e-9 ceiling the soft knee passes x unclipped and the argument does not hold.)
template <typename Sample>
forcedinline Sample clampClip (Sample x, float ceiling, int curve, float gritAmount) noexcept
{
    if (gritAmount == 1.0f && curve < 2 && ceiling > 1.0e-9f)
        return kneeClip (x, ceiling, 0.18f);

    Sample y = clipByMode (x, ceiling, curve);

    if (gritAmount != 0.0f && curve < 2)
        y = y + (kneeClip (x, ceiling, 0.18f) - y) * splat<Sample> (gritAmount);

    return y;
}

// Gain change in dB for a level in dB. Only the positive part of the overshoot is taken off at the
// end, so the curve dips by about half the knee width where the level enters the knee and climbs
// back towards the usual soft-knee value at the threshold: the grit stage's character.
inline float softKneeCompressorCurve (float levelDb, float thresholdDb, float ratio, float kneeDb) noexcept
{
    const float over = levelDb - thresholdDb;
    const float halfKnee = 0.5f * kneeDb;

    if (over <= -halfKnee)
        return 0.0f;

    if (over >= halfKnee)
        return over / ratio - std::max (over, 0.0f);

    const float intoKnee = over + halfKnee;
    return over - intoKnee * intoKnee / (2.0f * kneeDb) * (1.0f - 1.0f / ratio) - std::max (over, 0.0f);
}

// Weight 0 at or below lower, 1 at or above upper, smoothstep between; scale is 1 / (upper - lower).
template <typename Sample>
forcedinline Sample levelWindow (Sample level, float lower, float upper, float scale) noexcept
{
    const Sample inside = smoothstep (unitClamp ((level - splat<Sample> (lower)) * splat<Sample> (scale)));
    const auto above = dsp::greaterOrEqual (level, splat<Sample> (upper));
    const auto below = dsp::lessOrEqual (level, splat<Sample> (lower));
    return dsp::select (above, splat<Sample> (1.0f), dsp::select (below, splat<Sample> (0.0f), inside));
}

inline float smoothstepBetween (float x, float lower, float upper) noexcept
{
    return smoothstep (std::clamp ((x - lower) / std::max (upper - lower, 1.0e-9f), 0.0f, 1.0f));
}

// What a stage did to one sample, as a gain for the gain-reduction readings.
inline float gainRatioClamp (float before, float after) noexcept
{
    const float magnitudeBefore = std::abs (before);

    if (magnitudeBefore <= 1.0e-20f)
        return 1.0f;

    return std::clamp (std::abs (after) / magnitudeBefore, 1.0e-6f, 1.0f);
}

// As juce::Decibels::decibelsToGain with its -100 dB floor.
inline float decibelsToGainFloored (float decibels) noexcept
{
    return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}

inline float gainToDecibels (float gain) noexcept
{
    return std::max (20.0f * std::log10 (std::max (gain, 1.0e-12f)), -100.0f);
}
} // namespace murok
