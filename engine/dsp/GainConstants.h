#pragma once

#include <cmath>

// Fixed gains shared by the clamp and the safe output limiter, relative to full scale or to the
// clamp ceiling.
namespace murok
{
// The clamp clips a hair below its ceiling so that the ceiling itself is never exceeded.
inline const float trimGainMinus0001dB = static_cast<float> (std::pow (10.0, -0.001 / 20.0));

// The clamp's follower aims slightly below the clip point, leaving the clipper little to do.
inline const float trimGainMinus005dB = static_cast<float> (std::pow (10.0, -0.05 / 20.0));

// Level the safe limiter's follower aims at.
inline const float safeLimitTargetGain = static_cast<float> (std::pow (10.0, -0.01 / 20.0));

// Hard bound of the safe limiter's output.
inline const float safeLimitClipGain = static_cast<float> (std::pow (10.0, -0.003 / 20.0));
} // namespace murok
