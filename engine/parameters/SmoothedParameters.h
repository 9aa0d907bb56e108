#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

// The smoothed values behind every audible quantity, and the rule that turns them into per-sample
// buffers.
namespace murok
{
using LinearSmoothedValue = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
using MultiplicativeSmoothedValue = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;

// Equal within float precision (relative epsilon, or closer than the smallest normal float).
inline bool isSameTarget (float a, float b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const float difference = std::abs (a - b);
    return difference <= std::numeric_limits<float>::min()
           || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

// JUCE 7's setTargetValue restarts the ramp for any target that is not bit-identical; a target
// that differs only by rounding must leave a running ramp alone.
template <typename Smoothing>
forcedinline void setTargetIfChanged (juce::SmoothedValue<float, Smoothing>& value, float newTarget) noexcept
{
    // The same target as before, the usual case, needs no closer look.
    if (value.getTargetValue() == newTarget)
        return;

    if (! isSameTarget (value.getTargetValue(), newTarget))
        value.setTargetValue (newTarget);
}

// The constant a buffer last received and how many leading samples hold it, so that settled
// values are not rewritten block after block.
struct FillCacheEntry
{
    float value = 0.0f;
    int count = 0;
};

namespace detail
{
    template <typename Smoothing>
    void fillRamp (juce::SmoothedValue<float, Smoothing>& value, float* buffer, FillCacheEntry& cache,
                   int numSamples) noexcept
    {
        if (! value.isSmoothing())
        {
            const float settled = value.getCurrentValue();

            if (cache.count >= numSamples && cache.value == settled)
                return;

            std::fill (buffer, buffer + numSamples, settled);
            cache = { settled, numSamples };
            return;
        }

        cache.count = 0;

        for (int i = 0; i < numSamples; ++i)
            buffer[i] = value.getNextValue();
    }
} // namespace detail

// Advances the value by numSamples and leaves them in the buffer (which must hold numSamples).
inline void fillLinearRamp (LinearSmoothedValue& value, float* buffer, FillCacheEntry& cache, int numSamples) noexcept
{
    detail::fillRamp (value, buffer, cache, numSamples);
}

inline void fillMultiplicativeRamp (MultiplicativeSmoothedValue& value, float* buffer, FillCacheEntry& cache,
                                    int numSamples) noexcept
{
    detail::fillRamp (value, buffer, cache, numSamples);
}
} // namespace murok
