#pragma once

#include <cstddef>

namespace murok
{
// The per-sample buffers that the smoothed values are expanded into once per sub-block, in their
// fixed order.
enum ParameterBufferIndex : size_t
{
    bufInputGain,
    bufOutputGain,
    bufBypassRamp,
    bufHpfHz,
    bufLpfHz,
    bufHpfEnable,
    bufLpfEnable,
    bufCeilingGain,
    bufClipCeiling, // ceiling gain, 0.001 dB lower
    bufFollowerThreshold, // ceiling gain, 0.05 dB lower
    bufReleaseCoefficient,
    bufWarm,
    bufClara,
    bufTrafo,
    bufTube,
    bufGrit,
    bufFx,
    bufMode,
    bufDeclickRamp,
    bufLimiterOn,
    bufLimiterRelease,
    bufLink,
    numParameterBuffers
};
} // namespace murok
