// A host's audio callback: any sample rate, channel count and block size, every parameter at any
// normalised value (NaN and infinities among them), once more changed part-way, and raw samples
// that may be NaN, infinite or huge. Every output sample must be finite, and outside bypass it
// must stay within what the ceiling, the output gain and the safe limiter allow.
//
// Input: rate, channels, block size, block count, 16 parameter values, the block after which the
// second 16 values arrive, then samples as raw float bits, repeated to fill the blocks.

#include "fuzz/FuzzProcessor.h"

#include "engine/parameters/ParameterIds.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
using murok::fuzz::fail;

constexpr double rates[] { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };
constexpr int maxBlockSize = 2048;
constexpr int maxBlocks = 16;
constexpr size_t numParameters = std::size (murok::ids::rawParamOrder);

// The hard bound of the safe output limiter, and the most the fx stage's band filters can raise a
// bounded signal (their impulse responses sum to well under this).
constexpr float limiterBound = 0.99965f;
constexpr float fxAllowance = 4.0f;

struct Reader
{
    const uint8_t* data;
    size_t size;

    uint8_t byte() noexcept
    {
        if (size == 0)
            return 0;

        --size;
        return *data++;
    }

    uint16_t word() noexcept { return (uint16_t) (byte() | (byte() << 8)); }
};

// Mostly positions across the whole travel; the top few words give the values no host should send.
float normalisedFrom (uint16_t word) noexcept
{
    switch (word)
    {
        case 0xffff:
            return std::numeric_limits<float>::quiet_NaN();
        case 0xfffe:
            return std::numeric_limits<float>::infinity();
        case 0xfffd:
            return -std::numeric_limits<float>::infinity();
        case 0xfffc:
            return -1.0f;
        case 0xfffb:
            return 2.0f;
        case 0xfffa:
            return std::numeric_limits<float>::denorm_min();
        default:
            return (float) word / 65529.0f;
    }
}

void setParameters (MuROKAudioProcessor& processor, const std::array<float, numParameters>& values)
{
    for (size_t i = 0; i < numParameters; ++i)
        processor.apvts.getParameter (murok::ids::rawParamOrder[i])->setValueNotifyingHost (values[i]);
}

float realValue (MuROKAudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

// What bounds the output: settled, the safe limiter's bound or else the ceiling times the output
// gain (and what the fx band may add); while settings change, the larger ceiling, gain and fx of
// the two, as their ramps cross (and the limiter may be fading out). Infinite in bypass, which
// lets the input through.
struct Allowance
{
    float ceiling = 0.0f, outputGain = 0.0f, fx = 1.0f;
    bool limited = false, bypassed = false;

    float unlimited() const noexcept
    {
        return bypassed ? std::numeric_limits<float>::infinity() : ceiling * outputGain * fx * 1.0001f;
    }

    float settled() const noexcept { return limited && ! bypassed ? limiterBound * 1.00001f : unlimited(); }

    static Allowance during (const Allowance& a, const Allowance& b) noexcept
    {
        return { std::max (a.ceiling, b.ceiling), std::max (a.outputGain, b.outputGain), std::max (a.fx, b.fx), false,
                 a.bypassed || b.bypassed };
    }
};

Allowance allowance (MuROKAudioProcessor& processor)
{
    using namespace murok::ids;

    return { juce::Decibels::decibelsToGain (realValue (processor, clampCeilDb)),
             juce::Decibels::decibelsToGain (realValue (processor, outGainDb)),
             realValue (processor, murok::ids::fx) > 0.5f ? fxAllowance : 1.0f,
             realValue (processor, safeLimiterMode) > 0.5f, realValue (processor, bypassOn) > 0.5f };
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = murok::fuzz::preparedProcessor();
    Reader in { data, size };

    const auto rate = rates[in.byte() % std::size (rates)];
    const auto channels = 1 + (in.byte() & 1);
    const auto blockSize = 1 + in.word() % maxBlockSize;
    const auto blocks = 1 + in.byte() % maxBlocks;

    std::array<float, numParameters> first {}, second {};

    for (auto& value : first)
        value = normalisedFrom (in.word());

    const auto changeAfter = (int) in.byte() % (maxBlocks + 1); // 0: no change

    for (auto& value : second)
        value = normalisedFrom (in.word());

    // The rest are samples; none at all plays silence.
    std::vector<float> samples (in.size / sizeof (float));

    if (! samples.empty())
        std::memcpy (samples.data(), in.data, samples.size() * sizeof (float));

    processor.setPlayConfigDetails (channels, channels, rate, blockSize);
    setParameters (processor, first);
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    size_t next = 0;

    auto bound = allowance (processor);
    auto changing = 0.0f;
    auto changingUntil = 0;
    auto played = 0;

    for (int block = 0; block < blocks; ++block)
    {
        if (changeAfter != 0 && block == changeAfter)
        {
            const auto before = bound;
            setParameters (processor, second);
            bound = allowance (processor);
            // Every parameter ramp and crossfade ends within 40 ms; bypass fades over 20 ms.
            changing = Allowance::during (before, bound).unlimited();
            changingUntil = played + (int) (0.05 * rate) + blockSize;
        }

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, samples.empty() ? 0.0f : samples[next++ % samples.size()]);

        processor.processBlock (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto limit = played + i < changingUntil ? std::max (bound.settled(), changing) : bound.settled();

            for (int ch = 0; ch < channels; ++ch)
            {
                const auto y = buffer.getSample (ch, i);

                if (! std::isfinite (y))
                    fail ("the output is not finite");

                if (std::abs (y) > limit)
                {
                    std::fprintf (stderr, "sample %d of block %d, channel %d: %g above %g\n", i, block, ch, (double) y,
                                  (double) limit);
                    fail ("the output exceeds what the ceiling allows");
                }
            }
        }

        played += blockSize;
    }

    return 0;
}
