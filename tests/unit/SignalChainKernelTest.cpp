// The kernels against each other: in Dual Mono every stage but grit treats the two channels of a
// stereo block independently, so each channel must come out bit-identical to a mono processor fed
// that channel alone. Stereo runs its stages with both channels side by side (in the lanes of one
// register where the processor has them), mono one channel at a time, so this holds the stereo
// variants of every kernel to the mono ones.

#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include "support/ProcessorDriving.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
using namespace murok;
using namespace murok::test;

constexpr double rate = 48000.0;

struct Setting
{
    const char* id;
    float value;
};

struct KernelCase
{
    const char* name;
    std::vector<Setting> settings;
    std::vector<Setting> changedAfterAWhile; // so that ramps run through some sub-blocks
};

std::unique_ptr<MuROKAudioProcessor> prepared (int channels, const std::vector<Setting>& settings)
{
    auto p = std::make_unique<MuROKAudioProcessor>();
    EXPECT_TRUE (setChannels (*p, channels));

    for (const auto& s : settings)
        setParameter (*p, s.id, s.value);

    p->prepareToPlay (rate, 512);

    // The trafo's rate drift is random: give every processor the same.
    p->chain.driftRandom.setSeed (7);
    p->chain.driftCountdown = 3000;
    return p;
}

TEST (SignalChainKernels, DualMonoStereoEqualsMonoChannelByChannel)
{
    const std::vector<Setting> dualMono { { ids::clampLinkMode, 1.0f } };
    auto with = [&dualMono] (std::vector<Setting> s) {
        s.insert (s.end(), dualMono.begin(), dualMono.end());
        return s;
    };

    const KernelCase cases[] {
        { "plain, limiter Safe",
          with ({ { ids::clampCeilDb, -6.0f }, { ids::inGainDb, 6.0f } }),
          { { ids::inputHpf, 120.0f } } },
        { "plain, limiter Off, filters",
          with ({ { ids::safeLimiterMode, 0.0f }, { ids::inputHpf, 60.0f }, { ids::inputLpf, 9000.0f } }),
          { { ids::clampCeilDb, -9.0f }, { ids::inputLpf, 3000.0f } } },
        { "Vintage clip, no stages",
          with ({ { ids::mode, 1.0f }, { ids::inGainDb, 9.0f } }),
          { { ids::releaseMs, 20.0f } } },
        { "every stage but grit, Vintage, Aggro",
          with ({ { ids::warm, 1.0f },
                  { ids::clara, 1.0f },
                  { ids::trafo, 1.0f },
                  { ids::tube, 1.0f },
                  { ids::fx, 1.0f },
                  { ids::mode, 1.0f },
                  { ids::safeLimiterMode, 2.0f },
                  { ids::inGainDb, 6.0f },
                  { ids::clampCeilDb, -4.0f },
                  { ids::outGainDb, 3.0f } }),
          { { ids::mode, 0.0f }, { ids::tube, 0.0f }, { ids::clampCeilDb, -8.0f } } },
        { "character stages while the input filters glide",
          with ({ { ids::warm, 1.0f },
                  { ids::tube, 1.0f },
                  { ids::mode, 1.0f },
                  { ids::inputHpf, 40.0f },
                  { ids::inputLpf, 15000.0f } }),
          { { ids::inputHpf, 300.0f }, { ids::inputLpf, 4000.0f }, { ids::mode, 0.0f } } },
        { "tube and trafo in Vintage, loud, then quiet",
          with ({ { ids::trafo, 1.0f },
                  { ids::tube, 1.0f },
                  { ids::mode, 1.0f },
                  { ids::inGainDb, 18.0f },
                  { ids::clampCeilDb, -3.0f } }),
          { { ids::inGainDb, -30.0f } } },
        { "Modern stages switching on",
          with ({ { ids::inGainDb, 3.0f } }),
          { { ids::warm, 1.0f }, { ids::clara, 1.0f }, { ids::fx, 1.0f }, { ids::tube, 1.0f }, { ids::trafo, 1.0f } } },
    };

    const auto left = fullScaleNoise (12288, 11);
    auto right = sine (220.0, rate, 0.9f, 12288);

    for (size_t i = 0; i < right.size(); ++i)
        right[i] += 0.1f * left[(i * 7) % left.size()];

    for (const auto& c : cases)
    {
        auto stereo = prepared (2, c.settings);
        auto monoLeft = prepared (1, c.settings);
        auto monoRight = prepared (1, c.settings);

        juce::AudioBuffer<float> both (2, (int) left.size());
        both.copyFrom (0, 0, left.data(), (int) left.size());
        both.copyFrom (1, 0, right.data(), (int) right.size());
        auto justLeft = bufferOf (left, 1);
        auto justRight = bufferOf (right, 1);

        const auto firstPart = [] (juce::AudioBuffer<float>& b) {
            return juce::AudioBuffer<float> (b.getArrayOfWritePointers(), b.getNumChannels(), 0, 6000);
        };
        const auto secondPart = [] (juce::AudioBuffer<float>& b) {
            return juce::AudioBuffer<float> (b.getArrayOfWritePointers(), b.getNumChannels(), 6000,
                                             b.getNumSamples() - 6000);
        };

        for (auto* p : { stereo.get(), monoLeft.get(), monoRight.get() })
        {
            auto& audio = p == stereo.get() ? both : (p == monoLeft.get() ? justLeft : justRight);
            auto first = firstPart (audio);
            processInBlocks (*p, first, 500);

            for (const auto& s : c.changedAfterAWhile)
                setParameter (*p, s.id, s.value);

            auto second = secondPart (audio);
            processInBlocks (*p, second, 333);
        }

        EXPECT_EQ (channelOf (both, 0), channelOf (justLeft, 0)) << c.name << ": left";
        EXPECT_EQ (channelOf (both, 1), channelOf (justRight, 0)) << c.name << ": right";

        // Clamp and limiter readings of each channel.
        for (size_t reading : { size_t { 0 }, size_t { 4 } })
        {
            EXPECT_EQ (stereo->gainReductionDb[reading].load(), monoLeft->gainReductionDb[reading].load())
                << c.name << reading;
            EXPECT_EQ (stereo->gainReductionDb[reading + 1].load(), monoRight->gainReductionDb[reading].load())
                << c.name << reading;
        }
    }
}
// In settled Vintage the stereo tube and trafo skip their tanh where the blend cannot need it. A
// sweep from far below the tube's window to far above full scale, through every skip decision,
// must come out of each channel exactly as from a mono processor, which always computes the tanh.
TEST (SignalChainKernels, VintageTanhShortcutsLeaveTheOutputAsItWas)
{
    const std::vector<Setting> settings { { ids::clampLinkMode, 1.0f }, { ids::tube, 1.0f },
                                          { ids::trafo, 1.0f },         { ids::mode, 1.0f },
                                          { ids::inGainDb, 12.0f },     { ids::safeLimiterMode, 0.0f } };
    constexpr int length = 96000;
    std::vector<float> left ((size_t) length), right ((size_t) length);

    for (size_t i = 0; i < left.size(); ++i)
    {
        const double position = (double) i / length;
        const double amplitude = std::pow (10.0, -5.0 + 6.5 * position); // -100 dB to +30 dB
        left[i] = (float) (amplitude * std::sin (juce::MathConstants<double>::twoPi * 311.0 * (double) i / rate));
        right[i] =
            (float) (amplitude * 0.7 * std::sin (juce::MathConstants<double>::twoPi * 1733.0 * (double) i / rate));
    }

    auto stereo = prepared (2, settings);
    auto monoLeft = prepared (1, settings);
    auto monoRight = prepared (1, settings);

    juce::AudioBuffer<float> both (2, length);
    both.copyFrom (0, 0, left.data(), length);
    both.copyFrom (1, 0, right.data(), length);
    auto justLeft = bufferOf (left, 1);
    auto justRight = bufferOf (right, 1);

    processInBlocks (*stereo, both, 512);
    processInBlocks (*monoLeft, justLeft, 512);
    processInBlocks (*monoRight, justRight, 512);

    EXPECT_EQ (channelOf (both, 0), channelOf (justLeft, 0));
    EXPECT_EQ (channelOf (both, 1), channelOf (justRight, 0));
}

} // namespace
