#pragma once

#include "engine/dsp/CharacterDspState.h"

namespace murok
{
// Fixed design frequencies stay below this fraction of the sample rate; a low host rate would
// otherwise push them past Nyquist and make the filters unstable.
inline constexpr double maxDesignFrequencyRatio = 0.45;

double limitDesignFrequency (double frequencyHz, double sampleRate) noexcept;

// Coefficients of one kind of warm section at a sample rate.
BiquadCoefficients designWarmSection (CharacterDspState::WarmKind kind, double sampleRate) noexcept;

// Designs every filter of the state for the sample rate (rates below 1 count as 1), prepares the
// trafo LFOs, and clears all filter memory and the followers. Allocates: never call it on the audio
// thread.
void designCharacterFilters (CharacterDspState& state, double sampleRate, int maximumBlockSize);
} // namespace murok
