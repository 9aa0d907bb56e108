#pragma once

#include "engine/parameters/ParameterTable.h"

#include <array>

// The sixteen parameter identifiers under the names the code uses, and the two fixed orders the
// engine reads them in, all taken from the parameter table.
namespace murok::ids
{
inline constexpr const char* inGainDb = parameterFacts (rawInGainDb).id;
inline constexpr const char* outGainDb = parameterFacts (rawOutGainDb).id;
inline constexpr const char* bypassOn = parameterFacts (rawBypassOn).id;
inline constexpr const char* clampCeilDb = parameterFacts (rawClampCeilDb).id;
inline constexpr const char* releaseMs = parameterFacts (rawReleaseMs).id;
inline constexpr const char* inputHpf = parameterFacts (rawInputHpf).id;
inline constexpr const char* inputLpf = parameterFacts (rawInputLpf).id;
inline constexpr const char* safeLimiterMode = parameterFacts (rawSafeLimiterMode).id;
inline constexpr const char* clampLinkMode = parameterFacts (rawClampLinkMode).id;
inline constexpr const char* warm = parameterFacts (rawWarm).id;
inline constexpr const char* clara = parameterFacts (rawClara).id;
inline constexpr const char* mode = parameterFacts (rawMode).id;
inline constexpr const char* trafo = parameterFacts (rawTrafo).id;
inline constexpr const char* tube = parameterFacts (rawTube).id;
inline constexpr const char* grit = parameterFacts (rawGrit).id;
inline constexpr const char* fx = parameterFacts (rawFx).id;

inline constexpr int numParameters = numParameterFacts;

inline constexpr int numTrackedParameters = [] {
    int count = 0;

    for (const auto& facts : parameterTable)
        count += facts.trackedSlot != notTracked ? 1 : 0;

    return count;
}();

// Order of the processor's raw-value pointers, read once per block by the audio thread.
inline constexpr std::array<const char*, numParameters> rawParamOrder = [] {
    std::array<const char*, numParameters> order {};

    for (const auto& facts : parameterTable)
        order[(size_t) facts.rawSlot] = facts.id;

    return order;
}();

// Everything but the bypass: bit i of a dirty mask and entry i of a baseline refer to entry i.
inline constexpr std::array<const char*, numTrackedParameters> trackedParamOrder = [] {
    std::array<const char*, numTrackedParameters> order {};

    for (const auto& facts : parameterTable)
        if (facts.trackedSlot >= 0 && facts.trackedSlot < numTrackedParameters)
            order[(size_t) facts.trackedSlot] = facts.id;

    return order;
}();

static_assert (
    [] {
        for (const auto* id : trackedParamOrder)
            if (id == nullptr)
                return false;

        return true;
    }(),
    "every tracked slot is taken once");
} // namespace murok::ids
