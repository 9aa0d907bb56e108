#pragma once

#include "engine/parameters/ParameterIds.h"

#include <array>
#include <atomic>
#include <cmath>

namespace murok::ids
{
// Each parameter's default in raw (real) units, in rawParamOrder.
inline constexpr std::array<float, numParameters> rawParamDefaults {
    0.0f,      // inGainDb
    0.0f,      // outGainDb
    0.0f,      // bypassOn
    0.0f,      // clampCeilDb
    150.0f,    // releaseMs
    0.0f,      // inputHpf (off)
    20001.0f,  // inputLpf (off)
    0.0f,      // warm
    0.0f,      // trafo
    0.0f,      // tube
    0.0f,      // clara
    0.0f,      // grit
    0.0f,      // fx
    0.0f,      // mode: Modern
    1.0f,      // safeLimiterMode: Safe
    0.0f,      // clampLinkMode: Stereo
};

// A host may send a non-finite normalised value, which the parameter turns into a non-finite raw
// one; read that as the default so it never reaches a coefficient or the audio.
inline float readRawParameter (const std::array<std::atomic<float>*, numParameters>& raw, RawParam which) noexcept
{
    const float value = raw[static_cast<size_t> (which)]->load (std::memory_order_relaxed);
    return std::isfinite (value) ? value : rawParamDefaults[static_cast<size_t> (which)];
}
} // namespace murok::ids
