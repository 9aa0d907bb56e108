#pragma once

#include "engine/CharacterDspState.h"
#include "engine/TransferCurves.h"

namespace murok
{
// Telephone band: 350 Hz .. 3 kHz (Modern) or a narrower, saturated 500 Hz .. 2.2 kHz (Vintage).
// Both bands always run while the stage runs.
inline float fxStage (CharacterDspState& state, size_t channel, float x, float amount, float mode,
                      bool modernOnly) noexcept
{
    if (amount <= 1.0e-4f)
        return x;

    auto& a = state.fxBandA;
    auto& b = state.fxBandB;
    const float modern = a.lowPass[channel].processSample (a.highPass[channel].processSample (x));
    const float narrow = b.lowPass[channel].processSample (b.highPass[channel].processSample (x));

    float target = modern;

    if (! modernOnly)
    {
        constexpr float drive = 1.8f;
        const float vintage = narrow + 0.35f * (padeSaturate (drive * narrow) / drive - narrow);
        target = modern + (vintage - modern) * mode;
    }

    return x + (target - x) * amount;
}
} // namespace murok
