#pragma once

#include "engine/CharacterDspState.h"
#include "engine/TransferCurves.h"

#include <algorithm>
#include <cmath>

namespace murok
{
// The two slow LFO values of one sample, shared by both channels, and the Vintage drive they set.
struct TrafoModulation
{
    float lfoA = 0.0f;
    float lfoB = 0.0f;
    float vintageDrive = 1.0f;
};

// Advances both LFOs by one sample; call once per sample while the trafo section runs.
inline TrafoModulation nextTrafoModulation (CharacterDspState& state) noexcept
{
    TrafoModulation m;
    m.lfoA = state.trafoLfoA.processSample (0.0f);
    m.lfoB = state.trafoLfoB.processSample (0.0f);
    m.vintageDrive = std::max ((0.2f * m.lfoB + 1.3f) * 1.35f * 1.55f, 1.0e-6f);
    return m;
}

// The 75 Hz shelf into a 40 % tanh blend whose gain and drive wander with the LFOs; Vintage blends
// in a 75 % rational saturation. The shelf runs on every sample of a running section, even at
// amount 0, so it is current when the amount rises again.
inline float trafoStage (CharacterDspState& state, size_t channel, float x, float amount, float mode,
                         bool modernOnly, const TrafoModulation& lfo) noexcept
{
    const float shelved = state.trafoShelf[channel].processSample (x);

    if (amount <= 1.0e-4f)
        return x;

    const float u = (1.0f + 0.02f * lfo.lfoA) * shelved;
    float t = u + 0.4f * (std::tanh ((1.3f + 0.1f * lfo.lfoB) * u) - u);

    if (! modernOnly)
    {
        const float v = (1.0f + 0.04f * lfo.lfoA) * shelved;
        const float d = lfo.vintageDrive;
        t = t + ((v + 0.75f * (padeSaturate (d * v) / d - v)) - t) * mode;
    }

    return x + (t - x) * amount;
}
} // namespace murok
