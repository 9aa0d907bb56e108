/*
 * Advances a high-pass into low-pass filter chain over a block of gained input to reach its end
 * states, splitting the work by linearity. With SSE, each group of four or eight chunks of
 * primingChunkLength samples runs from silence in vector lanes, one chunk per lane, and
 * PrimingPropagator joins the runs in time order: the state after a chunk is that chunk's own
 * silent-start state plus the earlier state carried through primingChunkLength silent steps.
 * Samples left over after the groups run one at a time.
 */
#include "engine/ChunkedFilterPriming.h"
#include "engine/StereoLanes.h"

namespace murok
{
namespace
{
// tptStep of the high-pass into the low-pass with no input, in double: the columns of the matrix.
void silentStep (const TptCoefficients& highPass, const TptCoefficients& lowPass, PrimingState& s) noexcept
{
    // One state-variable step returning only the high-pass output, so the low-pass call's result
    // goes unused here.
    const auto step = [] (const TptCoefficients& c, double& s1, double& s2, double x)
    {
        const double g = c.g;
        const double yHP = c.h * (x - s1 * c.gPlusR2 - s2);
        const double yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const double yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        return yHP;
    };

    // Zero input enters the high-pass, whose output feeds the low-pass, in the same order as the
    // per-sample chain at the end of primeFiltersInChunks.
    step (lowPass, s[2], s[3], step (highPass, s[0], s[1], 0.0));
}

// Exact equality: any change at all makes update rebuild the columns.
bool sameCoefficients (const TptCoefficients& a, const TptCoefficients& b) noexcept
{
    return a.g == b.g && a.h == b.h && a.gPlusR2 == b.gPlusR2;
}

// Component order is high-pass s1, s2, then low-pass s1, s2; primeGroup's stores and the final
// write-back use the same order.
PrimingState primingStateOf (const TptState& highPass, const TptState& lowPass) noexcept
{
    return { highPass.s1, highPass.s2, lowPass.s1, lowPass.s2 };
}

#if JUCE_USE_SSE_INTRINSICS
using namespace lanes;

struct ChainLanes
{
    TptLanes highPass { _mm_setzero_ps(), _mm_setzero_ps() };
    TptLanes lowPass { _mm_setzero_ps(), _mm_setzero_ps() };
};

// Four runs of a channel per vector, chainsPerChannel vectors per channel, all from silence; then
// joined, run after run, onto the channels' states.
template <int chainsPerChannel>
void primeGroup (const PrimingPropagator& propagator, const TptCoefficients& highPass, const TptCoefficients& lowPass,
                 PrimingState* states, const float* const* input, const float* inputGain, int numChannels, int start) noexcept
{
    constexpr int length = primingChunkLength;
    const TptCoefficientLanes highPassLanes (highPass);
    const TptCoefficientLanes lowPassLanes (lowPass);
    // Indexed by channel, so at most two channels; each lane of a chain is a separate run that
    // starts from a zero state.
    ChainLanes chains[2][chainsPerChannel];

    // Four steps of the four runs of a vector: four samples from each run, turned so that each
    // register holds one step of every run.
    const auto loadSteps = [] (const float* values, int first, Lanes (&steps)[4])
    {
        // Before the transpose steps[run] holds four samples of one run; after it steps[k] holds
        // sample first + k of every run, for example run 2 at first + 2 * length + k.
        for (int run = 0; run < 4; ++run)
            steps[run] = _mm_loadu_ps (values + first + run * length);

        _MM_TRANSPOSE4_PS (steps[0], steps[1], steps[2], steps[3]);
    };

    // A resting input gain is one value for every sample (a ramp is monotonic: equal ends, no move).
    constexpr int groupLength = 4 * chainsPerChannel * length;
    // When the ends match, one broadcast serves every step and the gain loads are skipped.
    const bool steadyGain = inputGain[start] == inputGain[start + groupLength - 1];
    static_assert (length % 4 == 0);

    for (int j = 0; j < length; j += 4)
    {
        for (int v = 0; v < chainsPerChannel; ++v)
        {
            // Vector v covers runs 4v to 4v + 3, so the run in lane r starts at start + (4v + r) *
            // length.
            const int first = start + 4 * v * length + j;
            const Lanes steady = broadcast (inputGain[start]);
            Lanes gain[4] { steady, steady, steady, steady };

            if (! steadyGain)
                loadSteps (inputGain, first, gain);

            for (int ch = 0; ch < numChannels; ++ch)
            {
                auto& chain = chains[ch][v];
                Lanes x[4];
                loadSteps (input[ch], first, x);

                for (int step = 0; step < 4; ++step)
                    tptStepLanes (lowPassLanes, chain.lowPass,
                                  tptStepLanes (highPassLanes, chain.highPass, _mm_mul_ps (x[step], gain[step])).highPass);
            }
        }
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        for (int v = 0; v < chainsPerChannel; ++v)
        {
            const auto& chain = chains[ch][v];
            // Aligned because _mm_store_ps needs 16-byte addresses.
            alignas (16) float values[4][4];
            _mm_store_ps (values[0], chain.highPass.s1);
            _mm_store_ps (values[1], chain.highPass.s2);
            _mm_store_ps (values[2], chain.lowPass.s1);
            _mm_store_ps (values[3], chain.lowPass.s2);

            // Carried in vector-then-lane order, which is the runs' time order; the order matters
            // because each carry first moves the joined state through a silent chunk.
            for (int lane = 0; lane < 4; ++lane)
                propagator.carry (states[ch], { values[0][lane], values[1][lane], values[2][lane], values[3][lane] });
        }
    }
}
#endif
} // namespace

void PrimingPropagator::update (const TptCoefficients& highPass, const TptCoefficients& lowPass) noexcept
{
    if (sameCoefficients (highPass, highPassCoefficients) && sameCoefficients (lowPass, lowPassCoefficients))
        return;

    highPassCoefficients = highPass;
    lowPassCoefficients = lowPass;

    // Column c is the state after primingChunkLength silent steps from a state that is 1 in
    // component c and 0 elsewhere, so by linearity carry's matrix product moves any state through
    // a silent chunk.
    for (size_t column = 0; column < columns.size(); ++column)
    {
        PrimingState s {};
        s[column] = 1.0;

        for (int i = 0; i < primingChunkLength; ++i)
            silentStep (highPass, lowPass, s);

        columns[column] = s;
    }
}

void PrimingPropagator::carry (PrimingState& state, const PrimingState& added) const noexcept
{
    // The result is the chunk's zero-state response plus the columns weighted by the old state,
    // that is the old state's free decay.
    PrimingState carried = added;

    for (size_t column = 0; column < columns.size(); ++column)
        for (size_t row = 0; row < carried.size(); ++row)
            carried[row] += columns[column][row] * state[column];

    state = carried;
}

void primeFiltersInChunks (PrimingPropagator& propagator, const TptCoefficients& highPass, const TptCoefficients& lowPass,
                           TptState* highPassStates, TptState* lowPassStates, const float* const* input,
                           const float* inputGain, int numChannels, int numSamples) noexcept
{
    int done = 0;

   #if JUCE_USE_SSE_INTRINSICS
    constexpr int wideGroup = 8 * primingChunkLength;
    constexpr int narrowGroup = 4 * primingChunkLength;

    // Blocks shorter than four chunks skip the propagator and run entirely in the scalar loop.
    if (numSamples >= narrowGroup)
    {
        propagator.update (highPass, lowPass);
        // The joined states stay in double and are narrowed to float once, below.
        PrimingState states[2];

        for (int ch = 0; ch < numChannels; ++ch)
            states[ch] = primingStateOf (highPassStates[ch], lowPassStates[ch]);

        // For 13 chunks plus 5 samples: one wide group of 8 chunks, one narrow group of 4, then
        // one chunk plus 5 samples left for the scalar loop.
        for (; numSamples - done >= wideGroup; done += wideGroup)
            primeGroup<2> (propagator, highPass, lowPass, states, input, inputGain, numChannels, done);

        for (; numSamples - done >= narrowGroup; done += narrowGroup)
            primeGroup<1> (propagator, highPass, lowPass, states, input, inputGain, numChannels, done);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            highPassStates[ch] = { static_cast<float> (states[ch][0]), static_cast<float> (states[ch][1]) };
            lowPassStates[ch] = { static_cast<float> (states[ch][2]), static_cast<float> (states[ch][3]) };
        }
    }
   #else
    juce::ignoreUnused (propagator);
   #endif

    // Starts at done, the first sample no group covered, which is 0 without SSE or for short
    // blocks.
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = done; i < numSamples; ++i)
            tptStep (lowPass, lowPassStates[ch], tptStep (highPass, highPassStates[ch], input[ch][i] * inputGain[i]).highPass);
}
} // namespace murok
