#pragma once

#include "engine/CharacterDspState.h"

namespace murok
{
// Modern: the resonant 45 Hz high-pass; Vintage: low shelf, broad presence and 8 kHz low-pass in
// series. The mode amount crossfades the two, the amount blends with the dry sample.
inline float warmStage (CharacterDspState& state, size_t channel, float x, float amount, float mode) noexcept
{
    if (amount <= 1.0e-4f)
        return x;

    auto& sections = state.warmSections;
    const float vintage = sections[CharacterDspState::warmLowPass][channel].processSample (
                              sections[CharacterDspState::warmPresence][channel].processSample (
                                  sections[CharacterDspState::warmLowShelf][channel].processSample (x)));
    const float modern = sections[CharacterDspState::warmHighPass][channel].processSample (x);

    const float target = modern + (vintage - modern) * mode;
    return x + (target - x) * amount;
}
} // namespace murok
