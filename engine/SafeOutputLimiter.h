#pragma once

#include <algorithm>

// The followers of the clamp and of the safe output limiter: instant attack, exponential release.
namespace murok
{
// Gain that brings a level down to the threshold; 1 at or below it.
inline float followerTarget (float level, float threshold) noexcept
{
    return level > threshold ? threshold / std::max (level, 1.0e-20f) : 1.0f;
}

// Falls to a lower target at once, rises toward a higher one by the release coefficient.
inline void stepFollower (float& follower, float target, float release) noexcept
{
    if (target < follower)
        follower = target;
    else
        follower = (1.0f - release) * target + release * follower;
}

// Hard bound of the limiter's output, symmetric around 0.
inline float boundSample (float x, float bound) noexcept
{
    return std::clamp (x, -bound, bound);
}
} // namespace murok
