#pragma once

#include "engine/dsp/TubeStage.h"

#include <array>

namespace murok
{
class SignalChain;

// The lowest gain of each gain stage over a block, left and right; the meters' source.
struct BlockGainMinima
{
    std::array<float, 2> limiter { 1.0f, 1.0f };
    std::array<float, 2> grit { 1.0f, 1.0f };
    std::array<float, 2> clamp { 1.0f, 1.0f };
};

// Everything one kernel call needs, prepared once per sub-block. Values that settle are handed
// over as scalars, moving ones as the per-sample buffers; nothing in it outlives the call.
struct KernelCapture
{
    SignalChain& chain;
    BlockGainMinima& minima;

    std::array<float*, 2> channels {}; // already offset to the sub-block's first sample
    int numChannels = 0;
    int numSamples = 0;

    // Per-sample parameter buffers (the first numSamples values are valid).
    const float* inputGain = nullptr;
    const float* outputGain = nullptr;
    const float* highPassHz = nullptr;
    const float* lowPassHz = nullptr;
    const float* highPassEnable = nullptr;
    const float* lowPassEnable = nullptr;
    const float* warm = nullptr;
    const float* clara = nullptr;
    const float* trafo = nullptr;
    const float* tube = nullptr;
    const float* grit = nullptr;
    const float* fx = nullptr;
    const float* mode = nullptr;
    const float* limiterOn = nullptr;
    const float* limiterRelease = nullptr;
    const float* link = nullptr;
    const float* release = nullptr;
    const float* clipCeiling = nullptr;
    const float* followerThreshold = nullptr;

    // Settled values, used while the matching flag is clear.
    float clipCeilingNow = 1.0f;
    float followerThresholdNow = 1.0f;
    float ceilingDbNow = 0.0f;
    bool ceilingMoving = false;
    float releaseNow = 0.0f;
    bool releaseMoving = false;
    float limiterReleaseNow = 0.0f;
    bool limiterReleaseMoving = false;

    // Facts about the sub-block.
    bool modeMoving = false;
    bool highPassMoving = false;
    bool lowPassMoving = false;
    bool linkMoving = false;
    float firstLink = 0.0f;
    bool limiterActive = false;
    bool trafoRunning = false;
    int svfOff = 0;

    // Stages whose amount stays at or below the skip level for the whole sub-block are left out of
    // the loop (the ramps are linear, so the first and last values bound every other one).
    bool warmActive = false;
    bool claraActive = false;
    bool tubeActive = false;
    bool gritActive = false;
    bool fxActive = false;
    bool gritInClamp = false; // the grit amount is not 0 somewhere in the sub-block
    bool cutoffsGliding = false;

    int clipCurve = 0;
    float gritAttack = 0.0f;
    float gritRelease = 0.0f;
    TubeShape tubeShape {};
};
} // namespace murok
