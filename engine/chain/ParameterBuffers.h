#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace murok
{
// The per-sample parameter buffers, in their fixed order.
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
    bufClipCeiling,         // ceiling gain, 0.001 dB lower
    bufFollowerThreshold,   // ceiling gain, 0.05 dB lower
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

using ParameterBuffers = std::array<juce::HeapBlock<float>, numParameterBuffers>;
} // namespace murok
