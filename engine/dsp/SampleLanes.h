/*
 * Gives the chain one set of sample operations that work on a plain float or on Lanes<n>, where n
 * floats sit side by side. Lanes are backed by an SSE register when JUCE enables SSE intrinsics,
 * and by a four-float array otherwise. Comparisons produce a Mask, which select, onlyWhere, anyOf
 * and allOf then consume. The packing helpers move values between per-channel buffers and lanes:
 * loadStereo/storeStereo for one sample of two channels, joinStereo and its splitters for two
 * stereo samples, and loadRun/storeRun for up to four samples of one channel.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h> // JUCE_USE_SSE_INTRINSICS

#include <algorithm>
#include <cmath>
#include <cstring>

#if JUCE_USE_SSE_INTRINSICS
#include <emmintrin.h>
#endif

// The sample types every stage of the chain is written for: float for one channel, and Lanes<n>
// for n values side by side in one register (two channels of a sample, or two channels of two
// samples, or up to four samples of one channel). The operations below have one overload per type
// and each does the same IEEE single-precision operation in the same order as the scalar one,
// so a stage gives bit-identical results whichever type it runs on.
namespace murok::dsp
{
// Storage always holds four floats whatever n is. Only the first n lanes carry data; lanes n to 3
// are computed along with them but read by none of the lane-aware helpers.
template <int numLanes>
struct Lanes
{
    // Four is the most that one 128-bit register or the four-float array can hold.
    static_assert (numLanes >= 1 && numLanes <= 4);

#if JUCE_USE_SSE_INTRINSICS
    __m128 v;
#else
    float v[4];
#endif
};

using Stereo = Lanes<2>;

// Where a comparison held: a bool for a float, a lane mask for lanes.
template <typename Sample>
struct MaskOf
{
    using Type = bool;
};

// Under SSE, each lane of a mask made by cmpps is either all one bits or all zero bits, and select
// and onlyWhere depend on that. The n parameter pairs the mask with its Lanes<n> for overload
// resolution.
template <int n>
struct LaneMask
{
#if JUCE_USE_SSE_INTRINSICS
    __m128 v;
#else
    bool v[4];
#endif
};

template <int n>
struct MaskOf<Lanes<n>>
{
    using Type = LaneMask<n>;
};

// Lets stage code name a comparison's result type without knowing whether Sample is float or
// lanes.
template <typename Sample>
using Mask = typename MaskOf<Sample>::Type;

template <typename Sample>
constexpr int laneCount = 1;

template <int n>
constexpr int laneCount<Lanes<n>> = n;

//==============================================================================
// float

// The same value in every lane.
template <typename Sample>
forcedinline Sample splat (float x) noexcept
{
    // For lanes, all four lanes are set, not only the first n.
    if constexpr (std::is_same_v<Sample, float>)
        return x;
#if JUCE_USE_SSE_INTRINSICS
    else
        return Sample { _mm_set1_ps (x) };
#else
    else
        return Sample { { x, x, x, x } };
#endif
}

forcedinline float magnitude (float x) noexcept { return std::abs (x); }
// std::min (a, b) returns a when the two compare equal or either is NaN; the SSE overloads below
// keep this.
forcedinline float minOf (float a, float b) noexcept { return std::min (a, b); }
forcedinline float maxOf (float a, float b) noexcept { return std::max (a, b); }
forcedinline float clampTo (float x, float lower, float upper) noexcept { return std::clamp (x, lower, upper); }
forcedinline float select (bool mask, float ifSet, float otherwise) noexcept { return mask ? ifSet : otherwise; }
forcedinline float onlyWhere (bool mask, float x) noexcept { return mask ? x : 0.0f; }
forcedinline bool anyOf (bool mask) noexcept { return mask; }
forcedinline bool allOf (bool mask) noexcept { return mask; }
forcedinline bool both (bool a, bool b) noexcept { return a && b; }
forcedinline bool lessThan (float a, float b) noexcept { return a < b; }
forcedinline bool lessOrEqual (float a, float b) noexcept { return a <= b; }
forcedinline bool greaterThan (float a, float b) noexcept { return a > b; }
forcedinline bool greaterOrEqual (float a, float b) noexcept { return a >= b; }
// A float has one lane, so the index is ignored.
forcedinline float lane (float x, int) noexcept { return x; }
forcedinline float copySign (float magnitudeOf, float signOf) noexcept { return std::copysign (magnitudeOf, signOf); }

// Calls f once, so a float stage and a one-lane stage call f the same number of times.
template <typename Function>
forcedinline float perLane (float x, Function&& f) noexcept
{
    return f (x);
}

// x + (y - x) * amount
forcedinline float blend (float x, float y, float amount) noexcept { return x + (y - x) * amount; }

//==============================================================================
// Lanes

#if JUCE_USE_SSE_INTRINSICS
template <int n>
forcedinline Lanes<n> operator+ (Lanes<n> a, Lanes<n> b) noexcept
{
    return { _mm_add_ps (a.v, b.v) };
}
template <int n>
forcedinline Lanes<n> operator- (Lanes<n> a, Lanes<n> b) noexcept
{
    return { _mm_sub_ps (a.v, b.v) };
}
template <int n>
forcedinline Lanes<n> operator* (Lanes<n> a, Lanes<n> b) noexcept
{
    return { _mm_mul_ps (a.v, b.v) };
}
template <int n>
forcedinline Lanes<n> operator/ (Lanes<n> a, Lanes<n> b) noexcept
{
    return { _mm_div_ps (a.v, b.v) };
}

template <int n>
forcedinline Lanes<n> magnitude (Lanes<n> x) noexcept
{
    // Clearing only the sign bit maps -0.0 to +0.0 and leaves every other bit alone, as std::abs
    // does.
    return { _mm_and_ps (x.v, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))) };
}

// std::min (a, b) is b < a ? b : a, which minps gives with its operands turned round; the same for max.
template <int n>
forcedinline Lanes<n> minOf (Lanes<n> a, Lanes<n> b) noexcept
{
    // Example: a = +0, b = -0. Here b < a is false, so the result is a, which is +0, the same as
    // std::min (+0, -0).
    return { _mm_min_ps (b.v, a.v) };
}
template <int n>
forcedinline Lanes<n> maxOf (Lanes<n> a, Lanes<n> b) noexcept
{
    return { _mm_max_ps (b.v, a.v) };
}

// std::clamp: the upper limit first, then the lower, as std::clamp compares.
template <int n>
forcedinline Lanes<n> clampTo (Lanes<n> x, Lanes<n> lower, Lanes<n> upper) noexcept
{
    // Example: x = 5, lower = -3, upper = 3. The min gives 3, the max keeps 3. A NaN x passes
    // through both steps unchanged, as it does through std::clamp.
    return { _mm_max_ps (lower.v, _mm_min_ps (upper.v, x.v)) };
}

template <int n>
forcedinline Lanes<n> select (LaneMask<n> mask, Lanes<n> ifSet, Lanes<n> otherwise) noexcept
{
    // Bitwise blend: ifSet bits where the mask lane is all ones, otherwise bits where it is zero.
    // This only works for masks that come from comparisons.
    return { _mm_or_ps (_mm_and_ps (mask.v, ifSet.v), _mm_andnot_ps (mask.v, otherwise.v)) };
}

template <int n>
forcedinline Lanes<n> onlyWhere (LaneMask<n> mask, Lanes<n> x) noexcept
{
    // Lanes outside the mask become +0.0f, matching the float overload's 0.0f.
    return { _mm_and_ps (mask.v, x.v) };
}

template <int n>
forcedinline bool anyOf (LaneMask<n> mask) noexcept
{
    // movemask packs each lane's top bit into bits 0 to 3. ANDing with (1 << n) - 1 drops the
    // unused lanes; for n = 2 the filter is 0b11.
    return (_mm_movemask_ps (mask.v) & ((1 << n) - 1)) != 0;
}
template <int n>
forcedinline bool allOf (LaneMask<n> mask) noexcept
{
    // Example for n = 2: a movemask of 0b0111 filtered to 0b11 equals 3, so the result is true
    // even though lane 3 is clear.
    return (_mm_movemask_ps (mask.v) & ((1 << n) - 1)) == (1 << n) - 1;
}

template <int n>
forcedinline LaneMask<n> both (LaneMask<n> a, LaneMask<n> b) noexcept
{
    return { _mm_and_ps (a.v, b.v) };
}
template <int n>
forcedinline LaneMask<n> lessThan (Lanes<n> a, Lanes<n> b) noexcept
{
    return { _mm_cmplt_ps (a.v, b.v) };
}
template <int n>
forcedinline LaneMask<n> lessOrEqual (Lanes<n> a, Lanes<n> b) noexcept
{
    return { _mm_cmple_ps (a.v, b.v) };
}
template <int n>
forcedinline LaneMask<n> greaterThan (Lanes<n> a, Lanes<n> b) noexcept
{
    return { _mm_cmpgt_ps (a.v, b.v) };
}
template <int n>
forcedinline LaneMask<n> greaterOrEqual (Lanes<n> a, Lanes<n> b) noexcept
{
    return { _mm_cmpge_ps (a.v, b.v) };
}

template <int n>
forcedinline Lanes<n> copySign (Lanes<n> magnitudeOf, Lanes<n> signOf) noexcept
{
    // Only the IEEE sign bit is set.
    const __m128 sign = _mm_castsi128_ps (_mm_set1_epi32 (static_cast<int> (0x80000000u)));
    // Takes every bit except the sign from magnitudeOf and the sign bit from signOf, as
    // std::copysign does bitwise.
    return { _mm_or_ps (_mm_andnot_ps (sign, magnitudeOf.v), _mm_and_ps (sign, signOf.v)) };
}

template <int n>
forcedinline float lane (Lanes<n> x, int index) noexcept
{
    // index must be 0 to 3; storing to an aligned buffer lets any lane be read.
    alignas (16) float values[4];
    _mm_store_ps (values, x.v);
    return values[index];
}

template <>
forcedinline float lane<2> (Lanes<2> x, int index) noexcept
{
    // Any index other than 0 reads lane 1. Lane 1 is shuffled into position 0 to avoid a memory
    // round trip.
    return index == 0 ? _mm_cvtss_f32 (x.v) : _mm_cvtss_f32 (_mm_shuffle_ps (x.v, x.v, _MM_SHUFFLE (1, 1, 1, 1)));
}

// f on each lane in use; the others hold 0.
template <int n, typename Function>
forcedinline Lanes<n> perLane (Lanes<n> x, Function&& f) noexcept
{
    alignas (16) float values[4];
    _mm_store_ps (values, x.v);

    // f is called exactly n times, in lane order.
    for (int i = 0; i < n; ++i)
        values[i] = f (values[i]);

    for (int i = n; i < 4; ++i)
        values[i] = 0.0f;

    return { _mm_load_ps (values) };
}

//==============================================================================
// Packing: two channels of one sample, and two stereo samples (lanes 0, 1 and 2, 3).
forcedinline Stereo stereoOf (float left, float right) noexcept
{
    // set_ss zeroes the upper three lanes, so the interleave gives {left, right, 0, 0}.
    return { _mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right)) };
}
forcedinline Stereo loadStereo (const float* left, const float* right, int i) noexcept
{
    // Reads only left[i] and right[i]; neither buffer needs more than one float at i.
    return { _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)) };
}

forcedinline void storeStereo (float* left, float* right, int i, Stereo x) noexcept
{
    // store_ss writes lane 0 alone, so lane 1 is moved to position 0 before it is stored to right.
    _mm_store_ss (left + i, x.v);
    _mm_store_ss (right + i, _mm_shuffle_ps (x.v, x.v, _MM_SHUFFLE (1, 1, 1, 1)));
}

forcedinline Lanes<4> joinStereo (Stereo first, Stereo second) noexcept
{
    // Lanes 0 and 1 come from first and lanes 2 and 3 from second's low two; the upper lanes of
    // either Stereo are dropped.
    return { _mm_movelh_ps (first.v, second.v) };
}
// A plain reinterpretation. Lanes 2 and 3 still hold the second sample, but a Stereo never reads
// them.
forcedinline Stereo firstStereo (Lanes<4> x) noexcept { return { x.v }; }
// movehl (x, x) gives {x2, x3, x2, x3}, so the second sample lands in lanes 0 and 1.
forcedinline Stereo secondStereo (Lanes<4> x) noexcept { return { _mm_movehl_ps (x.v, x.v) }; }
forcedinline Lanes<4> perStereoSample (float first, float second) noexcept
{
    // One value per stereo sample, the same for both of its channels: {first, first, second,
    // second}.
    return { _mm_movelh_ps (_mm_set1_ps (first), _mm_set1_ps (second)) };
}

// Up to four consecutive samples of one channel; lanes past count hold 0.
forcedinline Lanes<4> loadRun (const float* samples, int count) noexcept
{
    // A full run uses one unaligned load. Shorter runs copy count floats into a zeroed buffer, so
    // nothing past samples + count is read. count is taken to be 0 to 4.
    if (count == 4)
        return { _mm_loadu_ps (samples) };

    alignas (16) float values[4] {};
    std::memcpy (values, samples, sizeof (float) * static_cast<size_t> (count));
    return { _mm_load_ps (values) };
}

forcedinline void storeRun (float* samples, int count, Lanes<4> x) noexcept
{
    if (count == 4)
    {
        // Writes exactly count floats, so a short run leaves the memory after it untouched.
        _mm_storeu_ps (samples, x.v);
        return;
    }

    alignas (16) float values[4];
    _mm_store_ps (values, x.v);
    std::memcpy (samples, values, sizeof (float) * static_cast<size_t> (count));
}
#else
// Without SSE the lanes are plain arrays, element by element.
template <int n, typename Op>
forcedinline Lanes<n> eachLane (Lanes<n> a, Lanes<n> b, Op op) noexcept
{
    // All four lanes are computed, not just n, matching SSE, which always operates on the whole
    // register.
    Lanes<n> r {};
    for (int i = 0; i < 4; ++i)
        r.v[i] = op (a.v[i], b.v[i]);
    return r;
}

template <int n, typename Op>
forcedinline LaneMask<n> compareLanes (Lanes<n> a, Lanes<n> b, Op op) noexcept
{
    LaneMask<n> r {};
    for (int i = 0; i < 4; ++i)
        r.v[i] = op (a.v[i], b.v[i]);
    return r;
}

template <int n>
forcedinline Lanes<n> operator+ (Lanes<n> a, Lanes<n> b) noexcept
{
    return eachLane (a, b, [] (float x, float y) { return x + y; });
}
template <int n>
forcedinline Lanes<n> operator- (Lanes<n> a, Lanes<n> b) noexcept
{
    return eachLane (a, b, [] (float x, float y) { return x - y; });
}
template <int n>
forcedinline Lanes<n> operator* (Lanes<n> a, Lanes<n> b) noexcept
{
    return eachLane (a, b, [] (float x, float y) { return x * y; });
}
template <int n>
forcedinline Lanes<n> operator/ (Lanes<n> a, Lanes<n> b) noexcept
{
    return eachLane (a, b, [] (float x, float y) { return x / y; });
}

template <int n>
forcedinline Lanes<n> magnitude (Lanes<n> x) noexcept
{
    // eachLane takes two operands, so x is passed twice and the second is ignored.
    return eachLane (x, x, [] (float a, float) { return std::abs (a); });
}
template <int n>
forcedinline Lanes<n> minOf (Lanes<n> a, Lanes<n> b) noexcept
{
    // std::min and std::max here are the reference behaviour that the SSE operand order
    // reproduces.
    return eachLane (a, b, [] (float x, float y) { return std::min (x, y); });
}
template <int n>
forcedinline Lanes<n> maxOf (Lanes<n> a, Lanes<n> b) noexcept
{
    return eachLane (a, b, [] (float x, float y) { return std::max (x, y); });
}
template <int n>
forcedinline Lanes<n> clampTo (Lanes<n> x, Lanes<n> lower, Lanes<n> upper) noexcept
{
    Lanes<n> r {};
    for (int i = 0; i < 4; ++i)
        r.v[i] = std::clamp (x.v[i], lower.v[i], upper.v[i]);
    return r;
}

template <int n>
forcedinline Lanes<n> select (LaneMask<n> mask, Lanes<n> ifSet, Lanes<n> otherwise) noexcept
{
    Lanes<n> r {};
    for (int i = 0; i < 4; ++i)
        r.v[i] = mask.v[i] ? ifSet.v[i] : otherwise.v[i];
    return r;
}

template <int n>
forcedinline Lanes<n> onlyWhere (LaneMask<n> mask, Lanes<n> x) noexcept
{
    // Built on select with zero, so lanes outside the mask become +0.0f as in the SSE path.
    return select (mask, x, splat<Lanes<n>> (0.0f));
}

template <int n>
forcedinline bool anyOf (LaneMask<n> mask) noexcept
{
    // Only the first n lanes are checked, like the bit filter in the SSE version.
    for (int i = 0; i < n; ++i)
        if (mask.v[i])
            return true;
    return false;
}

template <int n>
forcedinline bool allOf (LaneMask<n> mask) noexcept
{
    for (int i = 0; i < n; ++i)
        if (! mask.v[i])
            return false;
    return true;
}

template <int n>
forcedinline LaneMask<n> both (LaneMask<n> a, LaneMask<n> b) noexcept
{
    LaneMask<n> r {};
    for (int i = 0; i < 4; ++i)
        r.v[i] = a.v[i] && b.v[i];
    return r;
}

template <int n>
forcedinline LaneMask<n> lessThan (Lanes<n> a, Lanes<n> b) noexcept
{
    return compareLanes (a, b, [] (float x, float y) { return x < y; });
}
template <int n>
forcedinline LaneMask<n> lessOrEqual (Lanes<n> a, Lanes<n> b) noexcept
{
    return compareLanes (a, b, [] (float x, float y) { return x <= y; });
}
template <int n>
forcedinline LaneMask<n> greaterThan (Lanes<n> a, Lanes<n> b) noexcept
{
    return compareLanes (a, b, [] (float x, float y) { return x > y; });
}
template <int n>
forcedinline LaneMask<n> greaterOrEqual (Lanes<n> a, Lanes<n> b) noexcept
{
    return compareLanes (a, b, [] (float x, float y) { return x >= y; });
}
template <int n>
forcedinline float lane (Lanes<n> x, int index) noexcept
{
    return x.v[index];
}
template <int n>
forcedinline Lanes<n> copySign (Lanes<n> a, Lanes<n> b) noexcept
{
    return eachLane (a, b, [] (float x, float y) { return std::copysign (x, y); });
}

template <int n, typename Function>
forcedinline Lanes<n> perLane (Lanes<n> x, Function&& f) noexcept
{
    Lanes<n> r {};
    for (int i = 0; i < n; ++i)
        r.v[i] = f (x.v[i]);
    return r;
}

// Upper lanes are zero, as set_ss and unpacklo leave them.
forcedinline Stereo stereoOf (float left, float right) noexcept { return { { left, right, 0.0f, 0.0f } }; }
forcedinline Stereo loadStereo (const float* left, const float* right, int i) noexcept
{
    return stereoOf (left[i], right[i]);
}
forcedinline void storeStereo (float* left, float* right, int i, Stereo x) noexcept
{
    left[i] = x.v[0];
    right[i] = x.v[1];
}
forcedinline Lanes<4> joinStereo (Stereo first, Stereo second) noexcept
{
    return { { first.v[0], first.v[1], second.v[0], second.v[1] } };
}
// Copies all four lanes, matching the SSE reinterpretation.
forcedinline Stereo firstStereo (Lanes<4> x) noexcept { return { { x.v[0], x.v[1], x.v[2], x.v[3] } }; }
// {x2, x3, x2, x3} reproduces movehl (x, x) lane for lane.
forcedinline Stereo secondStereo (Lanes<4> x) noexcept { return { { x.v[2], x.v[3], x.v[2], x.v[3] } }; }
forcedinline Lanes<4> perStereoSample (float first, float second) noexcept
{
    return { { first, first, second, second } };
}

forcedinline Lanes<4> loadRun (const float* samples, int count) noexcept
{
    Lanes<4> r {};
    // Lanes past count keep the 0 from value initialisation.
    for (int i = 0; i < count; ++i)
        r.v[i] = samples[i];
    return r;
}

forcedinline void storeRun (float* samples, int count, Lanes<4> x) noexcept
{
    for (int i = 0; i < count; ++i)
        samples[i] = x.v[i];
}
#endif

// Same operation order as the float blend, so each lane rounds identically. At amount 1 the result
// is x + (y - x), which equals y only when y - x is exact.
template <int n>
forcedinline Lanes<n> blend (Lanes<n> x, Lanes<n> y, Lanes<n> amount) noexcept
{
    return x + (y - x) * amount;
}
} // namespace murok::dsp
