#pragma once

#include "engine/parameters/ParameterIds.h"

#include <array>
#include <atomic>
#include <cmath>

namespace murok::ids
{
// Each parameter's default in raw (real) units, in rawParamOrder.
inline constexpr std::array<float, numParameters> rawParamDefaults = [] {
    std::array<float, numParameters> defaults {};

    for (const auto& facts : parameterTable)
        defaults[(size_t) facts.rawSlot] = facts.defaultValue;

    return defaults;
}();

// A host may send a non-finite normalised value, which the parameter turns into a non-finite raw
// one; read that as the default so it never reaches a coefficient or the audio.
inline float readRawParameter (const std::array<std::atomic<float>*, numParameters>& raw, RawParam which) noexcept
{
    const float value = raw[static_cast<size_t> (which)]->load (std::memory_order_relaxed);
    return std::isfinite (value) ? value : rawParamDefaults[static_cast<size_t> (which)];
}
} // namespace murok::ids
