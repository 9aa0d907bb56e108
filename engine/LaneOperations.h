#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_USE_SSE_INTRINSICS
 #include <emmintrin.h>

// Two channels side by side in the lanes of one SSE register (lane 0 left, lane 1 right). Every
// lane operation is the same IEEE single-precision operation as the scalar code, in the same order,
// so the results are bit-identical.
namespace murok::lanes
{
using Lanes = __m128;

forcedinline Lanes broadcast (float value) noexcept { return _mm_set1_ps (value); }
forcedinline Lanes pair (float left, float right) noexcept { return _mm_unpacklo_ps (_mm_set_ss (left), _mm_set_ss (right)); }
forcedinline float leftOf (Lanes x) noexcept { return _mm_cvtss_f32 (x); }
forcedinline float rightOf (Lanes x) noexcept { return _mm_cvtss_f32 (_mm_shuffle_ps (x, x, _MM_SHUFFLE (1, 1, 1, 1))); }

forcedinline Lanes load (const float* left, const float* right, int i) noexcept
{
    return _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i));
}

forcedinline void store (float* left, float* right, int i, Lanes x) noexcept
{
    _mm_store_ss (left + i, x);
    _mm_store_ss (right + i, _mm_shuffle_ps (x, x, _MM_SHUFFLE (1, 1, 1, 1)));
}

forcedinline Lanes magnitude (Lanes x) noexcept
{
    return _mm_and_ps (x, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
}

// std::clamp (x, -bound, bound): the upper limit first, then the lower, as std::clamp compares.
forcedinline Lanes clampLanes (Lanes x, Lanes negativeBound, Lanes bound) noexcept
{
    return _mm_max_ps (negativeBound, _mm_min_ps (bound, x));
}

// std::min (minimum, value), lane by lane.
forcedinline Lanes lowerTo (Lanes minimum, Lanes value) noexcept
{
    return _mm_min_ps (value, minimum);
}

// x + (y - x) * amount
forcedinline Lanes blend (Lanes x, Lanes y, Lanes amount) noexcept
{
    return _mm_add_ps (x, _mm_mul_ps (_mm_sub_ps (y, x), amount));
}

forcedinline Lanes select (Lanes mask, Lanes ifSet, Lanes otherwise) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, ifSet), _mm_andnot_ps (mask, otherwise));
}

template <typename Function>
forcedinline Lanes perLane (Lanes x, Function&& f) noexcept
{
    return pair (f (leftOf (x)), f (rightOf (x)));
}

forcedinline Lanes smoothstepLanes (Lanes t) noexcept
{
    return _mm_mul_ps (_mm_mul_ps (t, t), _mm_sub_ps (broadcast (3.0f), _mm_mul_ps (broadcast (2.0f), t)));
}

forcedinline Lanes unitClampLanes (Lanes x) noexcept
{
    return clampLanes (x, _mm_setzero_ps(), broadcast (1.0f));
}

// padeSaturate on both lanes.
forcedinline Lanes padeLanes (Lanes x) noexcept
{
    const Lanes u = clampLanes (x, broadcast (-3.0f), broadcast (3.0f));
    const Lanes u2 = _mm_mul_ps (u, u);
    return _mm_div_ps (_mm_mul_ps (u, _mm_add_ps (broadcast (27.0f), u2)),
                       _mm_add_ps (broadcast (27.0f), _mm_mul_ps (broadcast (9.0f), u2)));
}
} // namespace murok::lanes
#endif
