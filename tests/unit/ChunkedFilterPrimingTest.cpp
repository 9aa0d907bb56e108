// Priming the input filters run by run leaves them where a sample-by-sample run would, up to float
// rounding, for any length, channel count, cutoff and input gain; and every register layout leaves
// the same states to the bit, so that what follows a bypass never depends on the processor.

#include "engine/chain/ChunkedFilterPriming.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using namespace murok;
using Type = juce::dsp::StateVariableTPTFilterType;

struct FilterPair
{
    TptFilter highPass, lowPass;

    FilterPair (double rate, float highPassHz, float lowPassHz)
    {
        for (auto* f : { &highPass, &lowPass })
            f->prepare ({ rate, 512, 1 });

        highPass.setType (Type::highpass);
        lowPass.setType (Type::lowpass);
        highPass.setCutoffFrequency (highPassHz);
        lowPass.setCutoffFrequency (lowPassHz);
    }
};

struct PrimingCase
{
    double rate;
    float highPassHz, lowPassHz;
    int numChannels, numSamples;
    bool gainMoves;
};

// Both filters of every channel after running the input through them from the given states.
struct ChannelStates
{
    TptState highPass[2], lowPass[2];
};

ChannelStates sampleBySample (const FilterPair& f, ChannelStates s, const float* const* input, const float* gain,
                              int numChannels, int numSamples)
{
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            tptStep (f.lowPass.getCoefficients(), s.lowPass[ch],
                     tptStep (f.highPass.getCoefficients(), s.highPass[ch], input[ch][i] * gain[i]).highPass);

    return s;
}

void expectClose (const TptState& actual, const TptState& expected, const char* what)
{
    const float scale = 1.0f + std::max (std::abs (expected.s1), std::abs (expected.s2));
    EXPECT_NEAR (actual.s1, expected.s1, 2.0e-5f * scale) << what;
    EXPECT_NEAR (actual.s2, expected.s2, 2.0e-5f * scale) << what;
}

TEST (ChunkedFilterPriming, LeavesTheStatesOfASampleBySampleRun)
{
    const PrimingCase cases[] {
        { 48000.0, 10.0f, 20000.0f, 2, 512, false }, // both filters at their resting extremes
        { 48000.0, 80.0f, 12000.0f, 2, 512, true },
        { 44100.0, 250.0f, 3000.0f, 1, 441, false }, // runs, then a stretch sample by sample
        { 96000.0, 20.0f, 40000.0f, 2, 1024, true },
        { 48000.0, 1000.0f, 1500.0f, 2, 127, false }, // too short for runs
        { 48000.0, 60.0f, 8000.0f, 1, 128, true }, // exactly one narrow group
        { 192000.0, 15.0f, 90000.0f, 2, 4096, false },
        { 48000.0, 80.0f, 12000.0f, 2, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, " << c.highPassHz << " / " << c.lowPassHz << " Hz, "
                                         << c.numChannels << " ch, " << c.numSamples << " samples");
        const FilterPair filters (c.rate, c.highPassHz, c.lowPassHz);
        const auto left = murok::test::fullScaleNoise (c.numSamples + 1, 1);
        const auto right = murok::test::fullScaleNoise (c.numSamples + 1, 2);
        const float* input[2] { left.data(), right.data() };

        std::vector<float> gain ((size_t) c.numSamples + 1, 1.9952623f);

        if (c.gainMoves)
            for (size_t i = 0; i < gain.size(); ++i)
                gain[i] = 0.5f + 1.5f * (float) i / (float) gain.size();

        // Start from states a signal left behind, not from silence.
        ChannelStates start {};
        start = sampleBySample (filters, start, input, gain.data(), c.numChannels, std::min (c.numSamples, 300));

        const auto expected = sampleBySample (filters, start, input, gain.data(), c.numChannels, c.numSamples);

        // With eight runs per register where the processor can, and with four.
        for (const bool allowAvx : { true, false })
        {
            SCOPED_TRACE (allowAvx ? "AVX allowed" : "four runs per register");
            PrimingPropagator propagator;
            ChannelStates actual = start;
            primeFiltersInChunks (propagator, filters.highPass.getCoefficients(), filters.lowPass.getCoefficients(),
                                  actual.highPass, actual.lowPass, input, gain.data(), c.numChannels, c.numSamples,
                                  allowAvx);

            for (int ch = 0; ch < c.numChannels; ++ch)
            {
                expectClose (actual.highPass[ch], expected.highPass[ch], "high-pass");
                expectClose (actual.lowPass[ch], expected.lowPass[ch], "low-pass");
            }

            if (c.numChannels == 1)
            {
                EXPECT_EQ (actual.highPass[1].s1, start.highPass[1].s1) << "the absent channel stays as it was";
                EXPECT_EQ (actual.lowPass[1].s2, start.lowPass[1].s2);
            }
        }
    }
}

// Ten seconds of blocks: the rounding of the joins does not pile up, and a new cutoff is taken up.
TEST (ChunkedFilterPriming, StaysWithTheSampleBySampleRunOverALongSession)
{
    constexpr int blockSize = 512;
    const FilterPair before (48000.0, 30.0f, 16000.0f);
    const FilterPair after (48000.0, 400.0f, 5000.0f);
    const std::vector<float> gain (blockSize, 1.0f);

    PrimingPropagator propagator;
    ChannelStates expected {}, actual {};

    for (int block = 0; block < 960; ++block)
    {
        const auto& filters = block < 480 ? before : after;
        const auto left = murok::test::sine (97.0, 48000.0, 0.9f, blockSize);
        const auto right = murok::test::fullScaleNoise (blockSize, block);
        const float* input[2] { left.data(), right.data() };

        expected = sampleBySample (filters, expected, input, gain.data(), 2, blockSize);
        primeFiltersInChunks (propagator, filters.highPass.getCoefficients(), filters.lowPass.getCoefficients(),
                              actual.highPass, actual.lowPass, input, gain.data(), 2, blockSize);
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        expectClose (actual.highPass[ch], expected.highPass[ch], "high-pass");
        expectClose (actual.lowPass[ch], expected.lowPass[ch], "low-pass");
    }
}

// Eight runs of a channel per register, or the runs of two channels side by side (both only where
// the processor has AVX), against four runs per register: the same states, bit for bit.
TEST (ChunkedFilterPriming, EveryRegisterLayoutLeavesTheSameStatesToTheBit)
{
    const FilterPair filters (48000.0, 80.0f, 12000.0f);

    for (const int numChannels : { 2, 1 })
    {
        for (const int numSamples : { 32, 40, 64, 96, 127, 128, 160, 224, 256, 300, 512, 640, 1000 })
        {
            for (const bool gainMoves : { false, true })
            {
                SCOPED_TRACE (testing::Message() << numChannels << " ch, " << numSamples << " samples"
                                                 << (gainMoves ? ", gain moving" : ""));
                const auto left = murok::test::fullScaleNoise (numSamples, 3);
                const auto right = murok::test::fullScaleNoise (numSamples, 4);
                const float* input[2] { left.data(), right.data() };
                std::vector<float> gain ((size_t) numSamples, 0.8f);

                if (gainMoves)
                    for (size_t i = 0; i < gain.size(); ++i)
                        gain[i] = 0.25f + (float) i / (float) gain.size();

                ChannelStates start {};
                start = sampleBySample (filters, start, input, gain.data(), numChannels, std::min (numSamples, 50));

                ChannelStates layouts[2] { start, start };

                for (const bool allowAvx : { true, false })
                {
                    auto& states = layouts[allowAvx ? 0 : 1];
                    PrimingPropagator propagator;
                    primeFiltersInChunks (propagator, filters.highPass.getCoefficients(),
                                          filters.lowPass.getCoefficients(), states.highPass, states.lowPass, input,
                                          gain.data(), numChannels, numSamples, allowAvx);
                }

                for (int ch = 0; ch < numChannels; ++ch)
                {
                    EXPECT_EQ (layouts[0].highPass[ch].s1, layouts[1].highPass[ch].s1) << "channel " << ch;
                    EXPECT_EQ (layouts[0].highPass[ch].s2, layouts[1].highPass[ch].s2) << "channel " << ch;
                    EXPECT_EQ (layouts[0].lowPass[ch].s1, layouts[1].lowPass[ch].s1) << "channel " << ch;
                    EXPECT_EQ (layouts[0].lowPass[ch].s2, layouts[1].lowPass[ch].s2) << "channel " << ch;
                }

                EXPECT_NE (layouts[0].lowPass[0].s1, start.lowPass[0].s1) << "the filters moved";
            }
        }
    }
}
} // namespace
