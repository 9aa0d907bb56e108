/*
 * Finds the states that a high-pass into low-pass pair of TPT filter sections reaches after a
 * block of input, without producing output. It cuts the block into runs of fixed length, filters
 * each run from silence in SIMD lanes, then joins the runs onto the channels' states in sample
 * order. Because the filters are linear, the state after a run is the run's own from-silence state
 * plus the previous state carried across that many silent steps. PrimingPropagator holds those
 * carry matrices in double, one per run length, and update must see the current coefficients
 * before any join. primeFiltersInChunks picks an AVX, paired-stereo AVX or SSE build at run time;
 * primeInChunks then works through ever shorter groups and finishes the remainder sample by
 * sample.
 */
#include "engine/chain/ChunkedFilterPriming.h"
#include "engine/dsp/ProcessorFeatures.h"
#include "engine/dsp/FilterSections.h"

#if JUCE_USE_SSE_INTRINSICS
#include <immintrin.h>
#endif

namespace murok
{
namespace
{
    // tptStep of the high-pass into the low-pass with no input, in double: the columns of the matrix.
    void silentStep (const TptCoefficients& highPass, const TptCoefficients& lowPass, PrimingState& s) noexcept
    {
        // One filter step in double. s1 ends as s1 + 2g * yHP and s2 as s2 + 2g * yBP, since yBP
        // already contains g-scaled yHP plus s1. It returns yHP so that the low-pass can take it
        // as its input.
        const auto step = [] (const TptCoefficients& c, double& s1, double& s2, double x) {
            const double g = c.g;
            const double yHP = c.h * (x - s1 * c.gPlusR2 - s2);
            const double yBP = yHP * g + s1;
            s1 = yHP * g + yBP;
            const double yLP = yBP * g + s2;
            s2 = yBP * g + yLP;
            return yHP;
        };

        // The state order is high-pass s1, s2, low-pass s1, s2, the same order used by
        // primingStateOf and the joined lanes. With zero input, the high-pass output alone feeds
        // the low-pass.
        step (lowPass, s[2], s[3], step (highPass, s[0], s[1], 0.0));
    }

    bool sameCoefficients (const TptCoefficients& a, const TptCoefficients& b) noexcept
    {
        // The comparison is exact, so any change in a coefficient, however small, rebuilds every
        // matrix in update.
        return a.g == b.g && a.h == b.h && a.gPlusR2 == b.gPlusR2;
    }

    PrimingState primingStateOf (const TptState& highPass, const TptState& lowPass) noexcept
    {
        // Widens the float states into the double vector that the joins work on. The index order
        // must match silentStep's.
        return { highPass.s1, highPass.s2, lowPass.s1, lowPass.s2 };
    }

#if JUCE_USE_SSE_INTRINSICS
    using Runs = dsp::Lanes<4>;

#if MUROK_X86_FEATURE_DISPATCH
    // PrimingPropagator::carry in double lanes, for four runs one after the other: for every row the
    // same products, added in the same order, so the same sums to the bit.
    __attribute__ ((target ("avx"))) inline void carryFourRuns (const __m256d (&columns)[4], PrimingState& state,
                                                                const __m128 (&runs)[4]) noexcept
    {
        // Runs are joined strictly in order, and each one reads the state the previous run left,
        // so this loop cannot be reordered.
        for (const auto& added : runs)
        {
            // Starts from the run's own float states widened to double, just as
            // PrimingPropagator::carry starts from added.
            __m256d carried = _mm256_cvtps_pd (added);

            // Adds column times old state component for columns 0 to 3, in the scalar carry's
            // order. state is only overwritten after all four columns, so every product sees the
            // old state.
            for (size_t column = 0; column < 4; ++column)
                carried =
                    _mm256_add_pd (carried, _mm256_mul_pd (columns[column], _mm256_broadcast_sd (&state[column])));

            _mm256_storeu_pd (state.data(), carried);
        }
    }

    __attribute__ ((target ("avx"))) inline void loadColumns (const PrimingPropagator& propagator, int runLength,
                                                              __m256d (&columns)[4]) noexcept
    {
        // matrix[column] is where a unit state in that component ends up after runLength silent
        // steps.
        const auto& matrix = propagator.matrixFor (runLength);

        for (size_t column = 0; column < 4; ++column)
            columns[column] = _mm256_loadu_pd (matrix[column].data());
    }

    // The four runs of a register (high-pass s1, s2, low-pass s1, s2, one run per lane) joined onto a
    // channel's state with carryFourRuns.
    __attribute__ ((target ("avx"))) inline void joinFourRunsWithAvx (const PrimingPropagator& propagator,
                                                                      int runLength, PrimingState& state,
                                                                      __m128 (&lanes)[4]) noexcept
    {
        __m256d columns[4];
        loadColumns (propagator, runLength, columns);
        // Turns four registers, each holding one component across runs, into four registers each
        // holding one run across components. lanes[run] then holds that run's high-pass s1, s2 and
        // low-pass s1, s2.
        _MM_TRANSPOSE4_PS (lanes[0], lanes[1], lanes[2], lanes[3]);
        carryFourRuns (columns, state, lanes);
    }
#endif

    // A high-pass into low-pass chain in which every lane filters a separate run.
    struct ChainLanes
    {
        dsp::TptSection<Runs> highPass, lowPass;
    };

    // Four runs of a channel per vector, chainsPerChannel vectors per channel, all from silence; then
    // joined, run after run, onto the channels' states.
    // With avxJoins (only inside the functions built for AVX), the runs are joined in AVX's double lanes.
    template <int chainsPerChannel, int length = primingChunkLength, bool avxJoins = false>
    void primeGroup (const PrimingPropagator& propagator, const TptCoefficients& highPass,
                     const TptCoefficients& lowPass, PrimingState* states, const float* const* input,
                     const float* inputGain, int numChannels, int start) noexcept
    {
        // There are two channel slots at most, and chainsPerChannel vectors hold 4 *
        // chainsPerChannel consecutive runs of each channel.
        ChainLanes chains[2][chainsPerChannel];

        for (auto& channel : chains)
        {
            for (auto& chain : channel)
            {
                chain.highPass.setCoefficients (highPass);
                chain.lowPass.setCoefficients (lowPass);
                // Every group filters its runs from a zero state; the channels' real states enter
                // only in the join.
                chain.highPass.reset();
                chain.lowPass.reset();
            }
        }

        // Four steps of the four runs of a vector: four samples from each run, turned so that each
        // register holds one step of every run.
        const auto loadSteps = [] (const float* values, int first, Runs (&steps)[4]) {
            __m128 rows[4];

            // Run r starts length samples after run r - 1, so row r holds four consecutive samples
            // of run r.
            for (int run = 0; run < 4; ++run)
                rows[run] = _mm_loadu_ps (values + first + run * length);

            // After the transpose, rows[step] holds sample first + step of each of the four runs.
            _MM_TRANSPOSE4_PS (rows[0], rows[1], rows[2], rows[3]);

            for (int step = 0; step < 4; ++step)
                steps[step] = { rows[step] };
        };

        // A resting input gain is one value for every sample (a ramp is monotonic: equal ends, no move).
        constexpr int groupLength = 4 * chainsPerChannel * length;
        // Example: if the gain runs from 1.0 to 0.5, the ends differ and every step loads its own
        // gains; if both ends are equal, one splat serves the whole group.
        const bool steadyGain = inputGain[start] == inputGain[start + groupLength - 1];
        // Steps go four samples at a time, so a run length must be a multiple of 4.
        static_assert (length % 4 == 0);

        // j walks through a run, and all runs advance together, one sample per lane.
        for (int j = 0; j < length; j += 4)
        {
            for (int v = 0; v < chainsPerChannel; ++v)
            {
                // Vector v holds runs 4v to 4v + 3, so its first run starts 4 * v * length samples
                // into the group. For a length of 64, v = 1 and j = 8, that is start + 264.
                const int first = start + 4 * v * length + j;
                const Runs steady = dsp::splat<Runs> (inputGain[start]);
                Runs gain[4] { steady, steady, steady, steady };

                // The gain buffer is shared by both channels, so it is loaded once per vector.
                if (! steadyGain)
                    loadSteps (inputGain, first, gain);

                for (int ch = 0; ch < numChannels; ++ch)
                {
                    auto& chain = chains[ch][v];
                    Runs x[4];
                    loadSteps (input[ch], first, x);

                    // Input times gain enters the high-pass, and only its high-pass output feeds
                    // the low-pass. The low-pass outputs are dropped, since only the states are
                    // wanted.
                    for (int step = 0; step < 4; ++step)
                        chain.lowPass.process (chain.highPass.process (x[step] * gain[step]).highPass);
                }
            }
        }

#if MUROK_X86_FEATURE_DISPATCH
        // The same join as the scalar loop below, run for run and in the same order, computed in
        // double lanes.
        if constexpr (avxJoins)
        {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                for (int v = 0; v < chainsPerChannel; ++v)
                {
                    const auto& chain = chains[ch][v];
                    __m128 lanes[4] { chain.highPass.s1.v, chain.highPass.s2.v, chain.lowPass.s1.v,
                                      chain.lowPass.s2.v };
                    // Runs are joined in lane order within vector order, which is sample order:
                    // run 4v + lane.
                    joinFourRunsWithAvx (propagator, length, states[ch], lanes);
                }
            }

            return;
        }
#endif

        for (int ch = 0; ch < numChannels; ++ch)
        {
            for (int v = 0; v < chainsPerChannel; ++v)
            {
                const auto& chain = chains[ch][v];
                // _mm_store_ps needs 16-byte alignment.
                alignas (16) float values[4][4];
                _mm_store_ps (values[0], chain.highPass.s1.v);
                _mm_store_ps (values[1], chain.highPass.s2.v);
                _mm_store_ps (values[2], chain.lowPass.s1.v);
                _mm_store_ps (values[3], chain.lowPass.s2.v);

                // Lane order within vector order is again sample order. Each join reads the state
                // the previous one wrote.
                for (int lane = 0; lane < 4; ++lane)
                    propagator.carry (states[ch],
                                      { values[0][lane], values[1][lane], values[2][lane], values[3][lane] }, length);
            }
        }
    }
#if MUROK_X86_FEATURE_DISPATCH

    // Eight runs per register where the processor has AVX, chosen at run time. The same operations as
    // above (AVX alone brings no fused multiply-add), only twice as many runs per instruction.
    struct WideFilter
    {
        // Integrator states s1 and s2 for eight runs, one run per lane.
        __m256 s1, s2;
    };

    struct WideCoefficients
    {
        __m256 g, h, gPlusR2;
    };

    __attribute__ ((target ("avx"))) inline WideCoefficients wideCoefficientsOf (const TptCoefficients& c) noexcept
    {
        return { _mm256_set1_ps (c.g), _mm256_set1_ps (c.h), _mm256_set1_ps (c.gPlusR2) };
    }

    // tptStep on eight lanes; returns the high-pass output.
    __attribute__ ((target ("avx"))) inline __m256 wideStep (const WideCoefficients& c, WideFilter& s,
                                                             __m256 x) noexcept
    {
        // The same operations in the same order as the step in silentStep, in float. The high-pass
        // output goes on as the low-pass input.
        const __m256 yHP =
            _mm256_mul_ps (c.h, _mm256_sub_ps (_mm256_sub_ps (x, _mm256_mul_ps (s.s1, c.gPlusR2)), s.s2));
        const __m256 yBP = _mm256_add_ps (_mm256_mul_ps (yHP, c.g), s.s1);
        s.s1 = _mm256_add_ps (_mm256_mul_ps (yHP, c.g), yBP);
        const __m256 yLP = _mm256_add_ps (_mm256_mul_ps (yBP, c.g), s.s2);
        s.s2 = _mm256_add_ps (_mm256_mul_ps (yBP, c.g), yLP);
        return yHP;
    }

    // Four steps of eight runs: two turned blocks of four runs side by side.
    __attribute__ ((target ("avx"))) inline void loadWideSteps (const float* values, int first,
                                                                __m256 (&steps)[4]) noexcept
    {
        constexpr int length = primingChunkLength;
        __m128 low[4], high[4];

        for (int run = 0; run < 4; ++run)
        {
            low[run] = _mm_loadu_ps (values + first + run * length);
            // Runs 4 to 7 follow runs 0 to 3, so their starts lie 4 * length samples further on.
            high[run] = _mm_loadu_ps (values + first + (run + 4) * length);
        }

        _MM_TRANSPOSE4_PS (low[0], low[1], low[2], low[3]);
        _MM_TRANSPOSE4_PS (high[0], high[1], high[2], high[3]);

        // _mm256_set_m128 takes the high half first, so runs 0 to 3 land in lanes 0 to 3 and runs
        // 4 to 7 in lanes 4 to 7.
        for (int step = 0; step < 4; ++step)
            steps[step] = _mm256_set_m128 (high[step], low[step]);
    }

    // The states of the eight runs in a high-pass and low-pass register pair, as one vector per run:
    // runs 0 to 3 in low, runs 4 to 7 in high.
    __attribute__ ((target ("avx"))) inline void turnRunStates (const WideFilter& highPass, const WideFilter& lowPass,
                                                                __m128 (&low)[4], __m128 (&high)[4]) noexcept
    {
        // The lower 128 bits of each component hold runs 0 to 3, and the upper 128 bits hold runs
        // 4 to 7.
        low[0] = _mm256_castps256_ps128 (highPass.s1);
        low[1] = _mm256_castps256_ps128 (highPass.s2);
        low[2] = _mm256_castps256_ps128 (lowPass.s1);
        low[3] = _mm256_castps256_ps128 (lowPass.s2);
        high[0] = _mm256_extractf128_ps (highPass.s1, 1);
        high[1] = _mm256_extractf128_ps (highPass.s2, 1);
        high[2] = _mm256_extractf128_ps (lowPass.s1, 1);
        high[3] = _mm256_extractf128_ps (lowPass.s2, 1);
        // After the transposes, low[run] and high[run] each hold one run's four components, ready
        // for carryFourRuns.
        _MM_TRANSPOSE4_PS (low[0], low[1], low[2], low[3]);
        _MM_TRANSPOSE4_PS (high[0], high[1], high[2], high[3]);
    }

    template <int chainsPerChannel>
    __attribute__ ((target ("avx"), noinline)) void
        primeWideGroup (const PrimingPropagator& propagator, const TptCoefficients& highPass,
                        const TptCoefficients& lowPass, PrimingState* states, const float* const* input,
                        const float* inputGain, int numChannels, int start) noexcept
    {
        constexpr int length = primingChunkLength;
        // A group spans 8 * chainsPerChannel full chunks, and primeInChunks calls this only while
        // that many samples remain.
        constexpr int groupLength = 8 * chainsPerChannel * length;
        const WideCoefficients highPassLanes = wideCoefficientsOf (highPass);
        const WideCoefficients lowPassLanes = wideCoefficientsOf (lowPass);
        const bool steadyGain = inputGain[start] == inputGain[start + groupLength - 1];
        const __m256 steady = _mm256_set1_ps (inputGain[start]);

        WideFilter highPassChains[2][chainsPerChannel], lowPassChains[2][chainsPerChannel];

        // Both channel slots are zeroed even in mono, but only numChannels of them are filtered or
        // joined.
        for (int ch = 0; ch < 2; ++ch)
            for (int v = 0; v < chainsPerChannel; ++v)
                highPassChains[ch][v] = lowPassChains[ch][v] = { _mm256_setzero_ps(), _mm256_setzero_ps() };

        for (int j = 0; j < length; j += 4)
        {
            for (int v = 0; v < chainsPerChannel; ++v)
            {
                // Vector v covers runs 8v to 8v + 7 of the group.
                const int first = start + 8 * v * length + j;
                __m256 gain[4] { steady, steady, steady, steady };

                if (! steadyGain)
                    loadWideSteps (inputGain, first, gain);

                for (int ch = 0; ch < numChannels; ++ch)
                {
                    __m256 x[4];
                    loadWideSteps (input[ch], first, x);

                    for (int step = 0; step < 4; ++step)
                        wideStep (lowPassLanes, lowPassChains[ch][v],
                                  wideStep (highPassLanes, highPassChains[ch][v], _mm256_mul_ps (x[step], gain[step])));
                }
            }
        }

        __m256d columns[4];
        // Every run here has the full chunk length, so one set of columns serves every join.
        loadColumns (propagator, length, columns);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            for (int v = 0; v < chainsPerChannel; ++v)
            {
                __m128 low[4], high[4];
                turnRunStates (highPassChains[ch][v], lowPassChains[ch][v], low, high);
                // Joining low before high keeps runs 0 to 3 ahead of runs 4 to 7, which is sample
                // order.
                carryFourRuns (columns, states[ch], low);
                carryFourRuns (columns, states[ch], high);
            }
        }
    }

    // Two channels' runs in one register: four runs of the left channel in the low half, the same four
    // of the right channel in the high half. Each lane does what primeGroup<1, length> does in its
    // lane, so the states come out the same to the bit, for half the filter instructions.
    template <int length>
    __attribute__ ((target ("avx"), noinline)) void
        primePairedGroup (const PrimingPropagator& propagator, const TptCoefficients& highPass,
                          const TptCoefficients& lowPass, PrimingState* states, const float* const* input,
                          const float* inputGain, int start) noexcept
    {
        static_assert (length % 4 == 0);
        constexpr int groupLength = 4 * length;
        const WideCoefficients highPassLanes = wideCoefficientsOf (highPass);
        const WideCoefficients lowPassLanes = wideCoefficientsOf (lowPass);
        // Both halves share one gain, as the channels share the input gain buffer.
        const bool steadyGain = inputGain[start] == inputGain[start + groupLength - 1];
        const __m256 steady = _mm256_set1_ps (inputGain[start]);

        WideFilter highPassChain { _mm256_setzero_ps(), _mm256_setzero_ps() };
        WideFilter lowPassChain { _mm256_setzero_ps(), _mm256_setzero_ps() };

        // Four steps of the four runs of one channel, turned so that each register holds one step.
        const auto loadSteps = [] (const float* values, int first, __m128 (&steps)[4]) {
            for (int run = 0; run < 4; ++run)
                steps[run] = _mm_loadu_ps (values + first + run * length);

            _MM_TRANSPOSE4_PS (steps[0], steps[1], steps[2], steps[3]);
        };

        for (int j = 0; j < length; j += 4)
        {
            // Both channels' runs start at the same sample, so a left lane and its right
            // counterpart hold the same sample position.
            const int first = start + j;
            __m256 gain[4] { steady, steady, steady, steady };

            if (! steadyGain)
            {
                __m128 steps[4];
                loadSteps (inputGain, first, steps);

                // The same gain step goes into both halves.
                for (int step = 0; step < 4; ++step)
                    gain[step] = _mm256_set_m128 (steps[step], steps[step]);
            }

            __m128 left[4], right[4];
            loadSteps (input[0], first, left);
            loadSteps (input[1], first, right);

            // The left channel fills lanes 0 to 3 and the right channel lanes 4 to 7, and both
            // pass through one chain.
            for (int step = 0; step < 4; ++step)
                wideStep (lowPassLanes, lowPassChain,
                          wideStep (highPassLanes, highPassChain,
                                    _mm256_mul_ps (_mm256_set_m128 (right[step], left[step]), gain[step])));
        }

        // The left channel's runs sit in the low half, the right channel's in the high half.
        __m256d columns[4];
        loadColumns (propagator, length, columns);
        __m128 left[4], right[4];
        // Here turnRunStates' low output is the left channel and its high output the right, each
        // holding that channel's four runs in order.
        turnRunStates (highPassChain, lowPassChain, left, right);
        carryFourRuns (columns, states[0], left);
        carryFourRuns (columns, states[1], right);
    }

#endif
#endif
} // namespace

// Rebuilds the carry matrices only when a coefficient differs from those they were built for. Each
// join assumes the matrices match the coefficients the runs were filtered with.
void PrimingPropagator::update (const TptCoefficients& highPass, const TptCoefficients& lowPass) noexcept
{
    if (sameCoefficients (highPass, highPassCoefficients) && sameCoefficients (lowPass, lowPassCoefficients))
        return;

    highPassCoefficients = highPass;
    lowPassCoefficients = lowPass;

    for (size_t length = 0; length < numRunLengths; ++length)
    {
        for (size_t column = 0; column < 4; ++column)
        {
            PrimingState s {};
            // A unit state in one component, run through the silent filters, gives that column of
            // the matrix.
            s[column] = 1.0;

            // Index 0 is a full chunk, 1 half a chunk and 2 a quarter, because the steps are
            // primingChunkLength >> length.
            for (int i = 0; i < (primingChunkLength >> length); ++i)
                silentStep (highPass, lowPass, s);

            columns[length][column] = s;
        }
    }
}

const std::array<PrimingState, 4>& PrimingPropagator::matrixFor (int runLength) const noexcept
{
    // Only a full chunk and half a chunk are told apart. Any other run length gets the
    // quarter-chunk matrix.
    return columns[runLength == primingChunkLength ? 0 : (runLength == primingChunkLength / 2 ? 1 : 2)];
}

// The new state is added + M * state, where added is the run's state from silence and M carries
// the old state across runLength silent samples. For example, a state of (1, 0, 0, 0) with zero
// added gives matrix[0].
void PrimingPropagator::carry (PrimingState& state, const PrimingState& added, int runLength) const noexcept
{
    const auto& matrix = matrixFor (runLength);
    PrimingState carried = added;

    for (size_t column = 0; column < matrix.size(); ++column)
        for (size_t row = 0; row < carried.size(); ++row)
            carried[row] += matrix[column][row] * state[column];

    state = carried;
}

namespace
{
    // With pairChannels (two channels, and the processor has AVX), the runs below eight of the two
    // channels share registers; avxJoins is for the functions built for AVX.
    template <bool pairChannels, bool avxJoins>
    forcedinline void primeInChunks (PrimingPropagator& propagator, const TptCoefficients& highPass,
                                     const TptCoefficients& lowPass, TptState* highPassStates, TptState* lowPassStates,
                                     const float* const* input, const float* inputGain, int numChannels, int numSamples,
                                     bool allowAvx) noexcept
    {
        // Counts the samples already folded into the states.
        int done = 0;

#if JUCE_USE_SSE_INTRINSICS
        // The number of samples in a group of eight full runs and in a group of four.
        constexpr int eightRuns = 8 * primingChunkLength;
        constexpr int fourRuns = 4 * primingChunkLength;

        // As many runs at a time as the registers hold, then shorter runs, the rest sample by sample.
        if (numSamples >= 4 * shortestPrimingChunkLength)
        {
            // Only blocks long enough for the shortest group take the run path. Shorter blocks
            // skip straight to the sample loop and leave the propagator as it was.
            propagator.update (highPass, lowPass);
            // States stay in double through all joins and are rounded to float once, at the end.
            PrimingState states[2];

            for (int ch = 0; ch < numChannels; ++ch)
                states[ch] = primingStateOf (highPassStates[ch], lowPassStates[ch]);

#if MUROK_X86_FEATURE_DISPATCH
            if (allowAvx && processorHasAvx())
            {
                // Sixteen runs at a time, then eight. Afterwards fewer than eightRuns samples
                // remain, so the primeGroup<2> loop finds nothing.
                for (; numSamples - done >= 2 * eightRuns; done += 2 * eightRuns)
                    primeWideGroup<2> (propagator, highPass, lowPass, states, input, inputGain, numChannels, done);

                for (; numSamples - done >= eightRuns; done += eightRuns)
                    primeWideGroup<1> (propagator, highPass, lowPass, states, input, inputGain, numChannels, done);
            }
#endif

            // Without AVX, groups of eight runs go through two four-run vectors per channel.
            for (; numSamples - done >= eightRuns; done += eightRuns)
                primeGroup<2, primingChunkLength, avxJoins> (propagator, highPass, lowPass, states, input, inputGain,
                                                             numChannels, done);

#if MUROK_X86_FEATURE_DISPATCH
            // Paired stereo handles four runs at a time, then at most one half-length and one
            // quarter-length group. Fewer than fourRuns / 4 samples are then left, so the
            // primeGroup<1> steps below find no work.
            if constexpr (pairChannels)
            {
                for (; numSamples - done >= fourRuns; done += fourRuns)
                    primePairedGroup<primingChunkLength> (propagator, highPass, lowPass, states, input, inputGain,
                                                          done);

                if (numSamples - done >= fourRuns / 2)
                {
                    primePairedGroup<primingChunkLength / 2> (propagator, highPass, lowPass, states, input, inputGain,
                                                              done);
                    done += fourRuns / 2;
                }

                if (numSamples - done >= fourRuns / 4)
                {
                    primePairedGroup<primingChunkLength / 4> (propagator, highPass, lowPass, states, input, inputGain,
                                                              done);
                    done += fourRuns / 4;
                }
            }
#endif

            // Example without AVX for 13 chunks: primeGroup<2> takes 8 chunks and primeGroup<1>
            // takes 4. The half group needs 2 chunks and is skipped, and the quarter group takes
            // the last one, leaving nothing for the sample loop.
            for (; numSamples - done >= fourRuns; done += fourRuns)
                primeGroup<1, primingChunkLength, avxJoins> (propagator, highPass, lowPass, states, input, inputGain,
                                                             numChannels, done);

            // At most one group of each shorter length runs, since the remainder is already below
            // the longer group's size.
            if (numSamples - done >= fourRuns / 2)
            {
                primeGroup<1, primingChunkLength / 2, avxJoins> (propagator, highPass, lowPass, states, input,
                                                                 inputGain, numChannels, done);
                done += fourRuns / 2;
            }

            if (numSamples - done >= fourRuns / 4)
            {
                primeGroup<1, primingChunkLength / 4, avxJoins> (propagator, highPass, lowPass, states, input,
                                                                 inputGain, numChannels, done);
                done += fourRuns / 4;
            }

            for (int ch = 0; ch < numChannels; ++ch)
            {
                // Each channel's state is rounded back to float once, after all its joins.
                highPassStates[ch] = { static_cast<float> (states[ch][0]), static_cast<float> (states[ch][1]) };
                lowPassStates[ch] = { static_cast<float> (states[ch][2]), static_cast<float> (states[ch][3]) };
            }
        }
#else
        juce::ignoreUnused (propagator, allowAvx);
#endif

        // What the runs left over, sample by sample (often nothing).
        for (int ch = 0; ch < numChannels && done < numSamples; ++ch)
        {
            // Continues from the states the runs left, or from the original states if none ran,
            // and filters the rest one sample at a time. This is skipped when done already equals
            // numSamples.
            dsp::TptSection<float> highPassSection, lowPassSection;
            highPassSection.prepare (highPass, highPassStates[ch], {});
            lowPassSection.prepare (lowPass, lowPassStates[ch], {});

            for (int i = done; i < numSamples; ++i)
                lowPassSection.process (highPassSection.process (input[ch][i] * inputGain[i]).highPass);

            // store writes two states, and only the first is wanted here.
            TptState unused;
            highPassSection.store (highPassStates[ch], unused);
            lowPassSection.store (lowPassStates[ch], unused);
        }
    }

// The same operations in AVX's three-operand encoding where the processor has it (no fused
// multiply-add: the same results), which saves the register copies between them.
#if MUROK_X86_FEATURE_DISPATCH
    __attribute__ ((target ("avx"), flatten)) void
        primeInChunksWithAvx (PrimingPropagator& propagator, const TptCoefficients& highPass,
                              const TptCoefficients& lowPass, TptState* highPassStates, TptState* lowPassStates,
                              const float* const* input, const float* inputGain, int numChannels,
                              int numSamples) noexcept
    {
        // In mono or above two channels, no pairing: the four-run groups use primeGroup<1> with
        // AVX joins.
        primeInChunks<false, true> (propagator, highPass, lowPass, highPassStates, lowPassStates, input, inputGain,
                                    numChannels, numSamples, true);
    }

    __attribute__ ((target ("avx"), flatten)) void
        primeStereoInChunksWithAvx (PrimingPropagator& propagator, const TptCoefficients& highPass,
                                    const TptCoefficients& lowPass, TptState* highPassStates, TptState* lowPassStates,
                                    const float* const* input, const float* inputGain, int numSamples) noexcept
    {
        // Stereo: four-run and shorter groups share one register between both channels.
        primeInChunks<true, true> (propagator, highPass, lowPass, highPassStates, lowPassStates, input, inputGain, 2,
                                   numSamples, true);
    }
#endif
} // namespace

// Stereo blocks on an AVX processor with allowAvx take the paired AVX build, other AVX cases the
// plain AVX build, and everything else the SSE build. highPassStates and lowPassStates are updated
// in place for numChannels channels, which must be at most two.
void primeFiltersInChunks (PrimingPropagator& propagator, const TptCoefficients& highPass,
                           const TptCoefficients& lowPass, TptState* highPassStates, TptState* lowPassStates,
                           const float* const* input, const float* inputGain, int numChannels, int numSamples,
                           bool allowAvx) noexcept
{
#if MUROK_X86_FEATURE_DISPATCH
    if (allowAvx && processorHasAvx())
    {
        if (numChannels == 2)
            return primeStereoInChunksWithAvx (propagator, highPass, lowPass, highPassStates, lowPassStates, input,
                                               inputGain, numSamples);

        return primeInChunksWithAvx (propagator, highPass, lowPass, highPassStates, lowPassStates, input, inputGain,
                                     numChannels, numSamples);
    }
#endif

    primeInChunks<false, false> (propagator, highPass, lowPass, highPassStates, lowPassStates, input, inputGain,
                                 numChannels, numSamples, allowAvx);
}
} // namespace murok
