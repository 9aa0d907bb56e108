// The processor's exact output for a few fixed scenes, held as hashes of the output bytes: a change
// of structure in the signal chain must leave every sample bit-identical. Each scene runs a loud
// mix with spikes and a silent stretch through automation that switches every stage, the filters,
// the modes and the bypass, in blocks that split the ramps across sub-blocks.

#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include "support/ProcessorDriving.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using namespace murok;
using namespace murok::test;

struct Change
{
    int atSample;
    const char* id;
    float value;
};

// Every parameter moves at least once, most of them while others still ramp.
const std::vector<Change> automation {
    { 5000, ids::inGainDb, 9.0f },
    { 9000, ids::clampCeilDb, -12.0f },
    { 11000, ids::releaseMs, 900.0f },
    { 14000, ids::warm, 1.0f },
    { 15000, ids::tube, 1.0f },
    { 17000, ids::inputHpf, 0.0f },
    { 19000, ids::inputLpf, 4000.0f },
    { 21000, ids::mode, 1.0f },
    { 23000, ids::clampLinkMode, 1.0f },
    { 25000, ids::safeLimiterMode, 2.0f },
    { 27000, ids::grit, 1.0f },
    { 29000, ids::bypassOn, 1.0f },
    { 33000, ids::inputHpf, 500.0f },
    { 36000, ids::bypassOn, 0.0f },
    { 38000, ids::fx, 1.0f },
    { 39000, ids::clara, 1.0f },
    { 41000, ids::trafo, 1.0f },
    { 43000, ids::warm, 0.0f },
    { 47000, ids::clampLinkMode, 0.0f },
    { 49000, ids::safeLimiterMode, 0.0f },
    { 52000, ids::inputLpf, 20001.0f },
    { 54000, ids::inputHpf, 20.0f },
    { 56000, ids::outGainDb, 6.0f },
    { 60000, ids::safeLimiterMode, 1.0f },
    { 62000, ids::mode, 0.0f },
    { 64000, ids::bypassOn, 1.0f },
    { 64100, ids::bypassOn, 0.0f },
    { 70000, ids::inGainDb, -20.0f },
    { 80000, ids::releaseMs, 1.0f },
};

constexpr int length = 96000;

std::vector<float> loudMix()
{
    const auto tone = sine (997.0, 48000.0, 0.9f, length);
    const auto noise = fullScaleNoise (length, 99);
    std::vector<float> mix ((size_t) length);

    for (size_t i = 0; i < mix.size(); ++i)
        mix[i] = tone[i] * (1.0f + 1.5f * (float) ((i / 12000) % 2)) + 0.3f * noise[i] + (i % 20000 == 7 ? 4.0f : 0.0f);

    std::fill (mix.begin() + 40000, mix.begin() + 46000, 0.0f);
    return mix;
}

// FNV-1a over the bytes of every sample, channel by channel.
juce::uint64 hashOf (const juce::AudioBuffer<float>& audio)
{
    juce::uint64 hash = 0xcbf29ce484222325ull;

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (audio.getReadPointer (ch));

        for (size_t i = 0; i < (size_t) audio.getNumSamples() * sizeof (float); ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    }

    return hash;
}

juce::uint64 renderedHash (int channels, int blockSize)
{
    MuROKAudioProcessor p;
    EXPECT_TRUE (setChannels (p, channels));
    setParameter (p, ids::inputHpf, 40.0f);
    p.prepareToPlay (48000.0, blockSize);

    // The trafo's rate drift is random: every run gets the same.
    p.chain.driftRandom.setSeed (7);
    p.chain.driftCountdown = 3000;

    const auto mix = loudMix();
    juce::AudioBuffer<float> audio (channels, length);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < length; ++i)
            audio.setSample (ch, i, mix[(size_t) i] * (ch == 0 ? 1.0f : 0.7f));

    juce::MidiBuffer midi;

    for (int start = 0; start < length; start += blockSize)
    {
        for (const auto& change : automation)
            if (change.atSample >= start && change.atSample < start + blockSize)
                setParameter (p, change.id, change.value);

        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), channels, start,
                                        std::min (blockSize, length - start));
        p.processBlock (block, midi);
    }

    return hashOf (audio);
}
} // namespace

TEST (GoldenOutput, FixedScenesComeOutBitIdentical)
{
    const struct
    {
        int channels, blockSize;
        juce::uint64 expected;
    } cases[] {
        { 2, 512, 0x0724cad5f056aebfull },
        { 2, 61, 0xce173e72680a2865ull },
        { 1, 512, 0xb0c034202942e63dull },
    };

    for (const auto& c : cases)
        EXPECT_EQ (renderedHash (c.channels, c.blockSize), c.expected)
            << c.channels << " channels, blocks of " << c.blockSize
            << ": the output changed; a change of sound must be intended, and the hash updated with it";
}
