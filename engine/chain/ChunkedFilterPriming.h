#pragma once

#include "engine/dsp/TptFilter.h"

#include <array>

// Priming the input filters of a bypassed sub-block whose cutoffs rest, several stretches at once.
//
// The high-pass into the low-pass is a linear system with four state values per channel. Run one
// sample after the other, its recurrence costs the full latency of a chain of dependent operations
// per sample; but the state at the end of a stretch of samples is the state at its start carried
// across the stretch, plus what the stretch's input does from silence. So runs of
// primingChunkLength samples start from silence side by side, in the lanes of vector registers,
// and are then joined in order by a 4 x 4 matrix: the state carried across a run. The outputs are
// not needed (a bypassed block is not written), and the states agree with a sample-by-sample run
// up to float rounding. Runs are 32 samples long; what is left of a sub-block below four such runs
// (all of a short host block) goes in runs of 16 and 8, so that short blocks are primed as cheaply.
namespace murok
{
constexpr int primingChunkLength = 32;
constexpr int shortestPrimingChunkLength = 8;

// One channel's input filters as a vector: high-pass s1, s2, then low-pass s1, s2.
using PrimingState = std::array<double, 4>;

// The matrices that carry a state across a run of 32, 16 or 8 silent samples, for the coefficients
// they were worked out for.
class PrimingPropagator
{
public:
    // Works the matrices out again when the coefficients differ from the last ones.
    void update (const TptCoefficients& highPass, const TptCoefficients& lowPass) noexcept;

    // state = carried (state) + added, across a run of runLength samples (32, 16 or 8).
    void carry (PrimingState& state, const PrimingState& added, int runLength = primingChunkLength) const noexcept;

    // The matrix of a run length, column by column.
    const std::array<PrimingState, 4>& matrixFor (int runLength) const noexcept;

private:
    static constexpr size_t numRunLengths = 3;

    TptCoefficients highPassCoefficients { -1.0f, -1.0f, -1.0f }, lowPassCoefficients { -1.0f, -1.0f, -1.0f };
    std::array<std::array<PrimingState, 4>, numRunLengths> columns {};
};

// The filters of numChannels channels (1 or 2) over numSamples samples of input times inputGain;
// input[1] is only read for two channels. A stretch at the end shorter than four runs of 8 goes
// sample by sample. Eight runs share a register where the processor has AVX (below eight runs, the
// four runs of each of two channels do), unless allowAvx is false (so that the tests reach the
// four-run path too); the states are the same to the bit either way. No allocation, no lock.
void primeFiltersInChunks (PrimingPropagator& propagator, const TptCoefficients& highPass,
                           const TptCoefficients& lowPass, TptState* highPassStates, TptState* lowPassStates,
                           const float* const* input, const float* inputGain, int numChannels, int numSamples,
                           bool allowAvx = true) noexcept;
} // namespace murok
