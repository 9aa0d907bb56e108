#pragma once

#include "engine/dsp/GritCurves.h"
#include "engine/dsp/SampleBlock.h"

namespace murok
{
// Per-sample inputs of the grit stage: the clamp's clip ceiling (linear and in dB), the mode
// amount, and the sub-block's attack and release coefficients.
struct GritInputs
{
    float ceiling = 1.0f;
    float ceilingDb = 0.0f;
    float mode = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
};

// Lift (Vintage) and biased shaping of the channels, ahead of the detector.
template <typename Sample>
forcedinline Sample gritPreShape (Sample x, const GritInputs& in) noexcept
{
    const Sample lifted = in.mode > 0.001f ? gritLowLevelLift (x, in.ceiling, 0.15f * in.mode) : x;
    return gritBiasedShaper (lifted, in.mode);
}

// 65 % (Modern) to 80 % (Vintage) of the computed reduction.
inline float gritAppliedShare (float computedGain, float mode) noexcept
{
    return std::clamp (1.0f + (computedGain - 1.0f) * (0.65f + 0.15f * mode), 1.0e-6f, 1.0f);
}

// The detector: a channel's own magnitude, or for stereo 0.85 of the peak plus 0.15 of the
// magnitude of the mean (one detector links both channels).
inline float gritDetector (float shaped) noexcept { return std::abs (shaped); }

inline float gritStereoDetector (float shapedLeft, float shapedRight) noexcept
{
    return 0.85f * std::max (std::abs (shapedLeft), std::abs (shapedRight))
           + 0.15f * std::abs (0.5f * (shapedLeft + shapedRight));
}

template <int n>
forcedinline float gritDetector (dsp::Lanes<n> shaped) noexcept
{
    return gritStereoDetector (dsp::lane (shaped, 0), dsp::lane (shaped, 1));
}

// The stage's gain for the gain-reduction readings.
inline float gritReading (float gain, float amount) noexcept
{
    return std::clamp (1.0f + (gain - 1.0f) * amount, 1.0e-6f, 1.0f);
}

// The grit stage over a sub-block: in five steps over runs of samples, each step over the whole run
// before the next (shaping and detector, envelope, target gain, gain with the reading, output). A
// sample meets the same operations in the same order as in one pass, but the two short recurrences
// no longer wait for the logarithm, the power and the divisions of every sample in turn. Samples
// at an amount of at most 1e-4 pass untouched and leave the followers be.
template <typename Sample>
class GritStage
{
public:
    // inputs.forShaping (i), inputs.ceilingDb (i) and inputs.mode (i) give the values of sample i;
    // lowestReading takes the lowest reading of the sub-block.
    template <typename Inputs>
    void process (const dsp::SampleBlock<Sample>& block, const float* amounts, const Inputs& inputs,
                  CharacterDspState& state, float& lowestReading) noexcept
    {
        using Block = dsp::SampleBlock<Sample>;
        constexpr int perPack = Block::samplesPerPack;

        // The shapers act on each sample alone: samples share a register where their inputs agree.
        const auto packable = [&] (int c, int count) {
            if (c + perPack > count)
                return false;

            const auto first = inputs.forShaping (index[c]);

            for (int q = 1; q < perPack; ++q)
            {
                const auto other = inputs.forShaping (index[c + q]);

                if (! (other.ceiling == first.ceiling && other.mode == first.mode))
                    return false;
            }

            return true;
        };

        for (int start = 0; start < block.numSamples; start += runLength)
        {
            const int end = std::min (start + runLength, block.numSamples);
            int count = 0;

            for (int i = start; i < end; ++i)
                if (amounts[i] > 1.0e-4f)
                    index[count++] = i;

            for (int c = 0; c < count;)
            {
                if (packable (c, count))
                {
                    Block::unpack (gritPreShape (block.loadPackAt (index + c), inputs.forShaping (index[c])),
                                   shaped + c);
                    c += perPack;
                }
                else
                {
                    shaped[c] = gritPreShape (block.load (index[c]), inputs.forShaping (index[c]));
                    ++c;
                }
            }

            for (int c = 0; c < count; ++c)
                envelope[c] = gritEnvelopeStep (state.gritEnvelope, gritDetector (shaped[c]), attack, release);

            for (int c = 0; c < count; ++c)
                target[c] = gritTargetGain (envelope[c], inputs.ceilingDb (index[c]), inputs.mode (index[c]));

            for (int c = 0; c < count; ++c)
            {
                const int i = index[c];
                const float gain =
                    gritAppliedShare (gritGainStep (state.gritGain, target[c], attack, release), inputs.mode (i));
                lowestReading = std::min (lowestReading, gritReading (gain, amounts[i]));
                shaped[c] = shaped[c] * splat<Sample> (gain);
            }

            for (int c = 0; c < count;)
            {
                const auto in = inputs.forShaping (index[c]);

                if (packable (c, count))
                {
                    const auto x = block.loadPackAt (index + c);
                    const auto y = gritLevelShaper (Block::packOf (shaped + c), in.ceiling, in.mode);
                    block.storePackAt (index + c, dsp::blend (x, y, Block::spreadAt (amounts, index + c)));
                    c += perPack;
                }
                else
                {
                    const Sample x = block.load (index[c]);
                    block.store (index[c], dsp::blend (x, gritLevelShaper (shaped[c], in.ceiling, in.mode),
                                                       splat<Sample> (amounts[index[c]])));
                    ++c;
                }
            }
        }
    }

    float attack = 0.0f, release = 0.0f; // the sub-block's coefficients

private:
    static constexpr int runLength = 64;

    int index[runLength];
    Sample shaped[runLength];
    float envelope[runLength], target[runLength];
};
} // namespace murok
