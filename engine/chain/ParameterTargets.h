#pragma once

#include "engine/parameters/ParameterBufferIndex.h"

#include <array>

namespace murok
{
// What the raw parameter values ask of the chain, each value read and converted once: the target of
// every parameter's smoothed value at its buffer's index, and the switches and choices the block
// reads as they are. prepareToPlay seeds the smoothed values with these targets and every block
// moves them towards them.
struct ParameterTargets
{
    std::array<float, numParameterBuffers> ramp {};

    // A smoothed value that keeps the target it has in a block: an off filter's cutoff, so that the
    // filter comes back from where it was, and the limiter's release until the limiter mode changes.
    std::array<bool, numParameterBuffers> held {};

    bool warmOn = false, claraOn = false, trafoOn = false, tubeOn = false, gritOn = false, fxOn = false;
    int modeIndex = 0; // 0 Modern, 1 Vintage
    int limiterMode = 0; // 0 Off, 1 Safe, 2 Aggro
    int linkMode = 0; // 0 Stereo, 1 Dual Mono
};
} // namespace murok
