#pragma once

#include "engine/dsp/SampleLanes.h"

// In settled Vintage (mode exactly 1) the tube and the trafo blend a tanh-curved value y1 into a
// rational one y2 as y1 + (y2 - y1) * 1. Where y1 and y2 have the same sign and lie within a factor
// of two of each other, y2 - y1 is exact (Sterbenz) and the blend gives y2 itself, so the tanh is
// not needed. That is checked from bounds of tanh, with a margin far beyond the rounding of either
// value and away from the range that flushes to zero; otherwise the tanh is computed.
namespace murok::dsp
{
// Bounds of tanh (z) for z >= 0: z / (1 + z) <= tanh (z) <= min (z, 1). A rounded tanh may lie an
// ulp or so outside; the margin of withinFactorOfTwo is far wider.
template <typename Sample>
forcedinline void tanhBounds (Sample z, Sample& lower, Sample& upper) noexcept
{
    lower = z / (splat<Sample> (1.0f) + z);
    upper = minOf (splat<Sample> (1.0f), z);
}

// Whether every magnitude from lower to upper lies well within a factor of two of the magnitude
// target, in every lane in use.
template <typename Sample>
forcedinline bool withinFactorOfTwo (Sample lower, Sample upper, Sample target) noexcept
{
    const auto notTooSmall = greaterOrEqual (lower * splat<Sample> (0.9999f), target * splat<Sample> (0.5001f));
    const auto notTooLarge = lessOrEqual (upper * splat<Sample> (1.0001f), target * splat<Sample> (1.9999f));
    const auto normal = greaterOrEqual (target, splat<Sample> (1.0e-30f));
    return allOf (both (both (notTooSmall, notTooLarge), normal));
}
} // namespace murok::dsp
