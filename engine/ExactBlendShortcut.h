#pragma once

#include "engine/LaneOperations.h"

#if JUCE_USE_SSE_INTRINSICS
namespace murok::lanes
{
// In settled Vintage (mode exactly 1) the tube and the trafo blend a tanh-curved value y1 into a
// rational one y2 as y1 + (y2 - y1) * 1. Where y1 and y2 have the same sign and lie within a factor
// of two of each other, y2 - y1 is exact (Sterbenz) and the blend gives y2 itself, so the tanh is
// not needed. That is checked from bounds of tanh, with a margin far beyond the rounding of either
// value and away from the range that flushes to zero; otherwise the tanh is computed.

// Bounds of tanh (z) for z >= 0: z / (1 + z) <= tanh (z) <= min (z, 1). A rounded tanh may lie an
// ulp or so outside; the margin of withinFactorOfTwo is far wider.
forcedinline void tanhBoundsLanes (Lanes z, Lanes& lower, Lanes& upper) noexcept
{
    lower = _mm_div_ps (z, _mm_add_ps (broadcast (1.0f), z));
    upper = _mm_min_ps (z, broadcast (1.0f));
}

// Whether every magnitude from lower to upper lies well within a factor of two of the magnitude
// target, in the first numLanes lanes (both channels of one sample, or of two).
forcedinline bool withinFactorOfTwo (Lanes lower, Lanes upper, Lanes target, int numLanes = 2) noexcept
{
    const Lanes notTooSmall = _mm_cmpge_ps (_mm_mul_ps (lower, broadcast (0.9999f)), _mm_mul_ps (target, broadcast (0.5001f)));
    const Lanes notTooLarge = _mm_cmple_ps (_mm_mul_ps (upper, broadcast (1.0001f)), _mm_mul_ps (target, broadcast (1.9999f)));
    const Lanes normal = _mm_cmpge_ps (target, broadcast (1.0e-30f));
    const int lanes = (1 << numLanes) - 1;
    return (_mm_movemask_ps (_mm_and_ps (_mm_and_ps (notTooSmall, notTooLarge), normal)) & lanes) == lanes;
}
} // namespace murok::lanes
#endif
