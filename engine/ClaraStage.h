#pragma once

#include "engine/CharacterDspState.h"

namespace murok
{
// A presence peak: 3 kHz +3 dB (Modern) or 2.4 kHz +5 dB (Vintage). Both filters run so either can
// take over without a stale state.
inline float claraStage (CharacterDspState& state, size_t channel, float x, float amount, float mode,
                         bool modernOnly) noexcept
{
    if (amount <= 1.0e-4f)
        return x;

    const float modern = state.claraPeakModern[channel].processSample (x);
    const float vintage = state.claraPeakVintage[channel].processSample (x);

    const float target = modernOnly ? modern : modern + (vintage - modern) * mode;
    return x + (target - x) * amount;
}
} // namespace murok
