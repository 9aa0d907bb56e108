#pragma once

#include <array>

// The sixteen parameter identifiers and the two fixed orders the engine reads them in.
namespace murok::ids
{
inline constexpr const char* inGainDb        = "inGainDb";
inline constexpr const char* outGainDb       = "outGainDb";
inline constexpr const char* bypassOn        = "bypassOn";
inline constexpr const char* clampCeilDb     = "clampCeilDb";
inline constexpr const char* releaseMs       = "releaseMs";
inline constexpr const char* inputHpf        = "inputHpf";
inline constexpr const char* inputLpf        = "inputLpf";
inline constexpr const char* safeLimiterMode = "safeLimiterMode";
inline constexpr const char* clampLinkMode   = "clampLinkMode";
inline constexpr const char* warm            = "warm";
inline constexpr const char* clara           = "clara";
inline constexpr const char* mode            = "mode";
inline constexpr const char* trafo           = "trafo";
inline constexpr const char* tube            = "tube";
inline constexpr const char* grit            = "grit";
inline constexpr const char* fx              = "fx";

inline constexpr int numParameters = 16;
inline constexpr int numTrackedParameters = 15;

// Order of the processor's raw-value pointers, read once per block by the audio thread.
enum RawParam
{
    rawInGainDb, rawOutGainDb, rawBypassOn, rawClampCeilDb, rawReleaseMs, rawInputHpf, rawInputLpf,
    rawWarm, rawTrafo, rawTube, rawClara, rawGrit, rawFx, rawMode, rawSafeLimiterMode, rawClampLinkMode
};

inline constexpr std::array<const char*, numParameters> rawParamOrder {
    inGainDb, outGainDb, bypassOn, clampCeilDb, releaseMs, inputHpf, inputLpf,
    warm, trafo, tube, clara, grit, fx, mode, safeLimiterMode, clampLinkMode
};

// Everything but the bypass: bit i of a dirty mask and entry i of a baseline refer to entry i.
inline constexpr std::array<const char*, numTrackedParameters> trackedParamOrder {
    inGainDb, clampCeilDb, outGainDb, releaseMs, inputHpf, inputLpf,
    warm, trafo, tube, clara, grit, fx, mode, safeLimiterMode, clampLinkMode
};
} // namespace murok::ids
