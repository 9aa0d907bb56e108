#pragma once

#include "engine/dsp/SampleLanes.h"
#include "engine/dsp/TransferCurves.h"

#include <algorithm>

// The followers of the clamp and of the safe output limiter (instant attack, exponential release)
// and the gain-reduction minima they feed.
namespace murok
{
// Gain that brings a level down to the threshold; 1 at or below it.
inline float followerTarget (float level, float threshold) noexcept
{
    return level > threshold ? threshold / std::max (level, 1.0e-20f) : 1.0f;
}

// Falls to a lower target at once, rises toward a higher one by the release coefficient (whose
// complement 1 - release a caller may have worked out once for many steps).
inline void stepFollower (float& follower, float target, float release, float complement) noexcept
{
    if (target < follower)
        follower = target;
    else
        follower = complement * target + release * follower;
}

inline void stepFollower (float& follower, float target, float release) noexcept
{
    stepFollower (follower, target, release, 1.0f - release);
}

// The linked, left and right followers of a stage (linear gain, 1 = no reduction).
struct FollowerGains
{
    float linked = 1.0f, left = 1.0f, right = 1.0f;
};

// Lowers a gain-reduction minimum by what a stage did to one sample. The division runs only where
// its result could lower the minimum: a sample that did not shrink gives a ratio clamped to 1, and
// one that shrank by clearly less than the minimum (a margin far beyond the division's rounding)
// gives a ratio above it.
template <typename Sample>
forcedinline auto mayLowerMinimum (Sample minimum, Sample before, Sample after) noexcept
{
    const Sample magnitudeBefore = dsp::magnitude (before);
    const Sample magnitudeAfter = dsp::magnitude (after);
    return dsp::both (dsp::lessThan (magnitudeAfter, magnitudeBefore),
                      dsp::lessOrEqual (magnitudeAfter, magnitudeBefore * minimum * splat<Sample> (1.0001f)));
}

inline void takeRatio (float& minimum, float before, float after) noexcept
{
    if (mayLowerMinimum (minimum, before, after))
        minimum = std::min (minimum, gainRatioClamp (before, after));
}

// The same for each channel of a stereo sample.
template <int n>
forcedinline void takeRatio (dsp::Lanes<n>& minima, dsp::Lanes<n> before, dsp::Lanes<n> after) noexcept
{
    if (! dsp::anyOf (mayLowerMinimum (minima, before, after)))
        return;

    float m[2] { dsp::lane (minima, 0), dsp::lane (minima, 1) };
    takeRatio (m[0], dsp::lane (before, 0), dsp::lane (after, 0));
    takeRatio (m[1], dsp::lane (before, 1), dsp::lane (after, 1));
    minima = dsp::stereoOf (m[0], m[1]);
}
} // namespace murok
