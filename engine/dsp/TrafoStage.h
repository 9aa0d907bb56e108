#pragma once

#include "engine/dsp/CharacterDspState.h"
#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/ExactBlendShortcut.h"
#include "engine/dsp/SampleBlock.h"
#include "engine/dsp/TransferCurves.h"

#include <algorithm>
#include <cmath>

namespace murok
{
// The two slow LFO values of one sample, shared by the channels, and the Vintage drive they set.
struct TrafoModulation
{
    float lfoA = 0.0f;
    float lfoB = 0.0f;
    float vintageDrive = 1.0f;
};

// Advances both LFOs by one sample; called once per sample while the trafo section runs.
inline TrafoModulation nextTrafoModulation (CharacterDspState& state) noexcept
{
    TrafoModulation m;
    m.lfoA = state.trafoLfoA.processSample (0.0f);
    m.lfoB = state.trafoLfoB.processSample (0.0f);
    m.vintageDrive = std::max ((0.2f * m.lfoB + 1.3f) * 1.35f * 1.55f, 1.0e-6f);
    return m;
}

// The 75 Hz shelf into a 40 % tanh blend whose gain and drive wander with the LFOs; Vintage blends
// in a 75 % rational saturation. The shelf and the LFOs run on every sample of a running section,
// even at amount 0, so that they are current when the amount rises again.
//
// A sub-block goes through in runs, in two steps: the LFOs and the shelf, then the curves, several
// samples at a time where that can be. In settled Vintage the tanh is skipped where the blend of it
// into the rational curve is exact (ExactBlendShortcut.h).
template <typename Sample>
class TrafoStage
{
public:
    void prepare (const CharacterDspState& state) noexcept { shelf.prepare (state.trafoShelf); }
    void reset() noexcept { shelf.reset(); }
    void store (CharacterDspState& state) const noexcept { shelf.store (state.trafoShelf); }

    // valuesOf (i) gives the mode and the modern-only flag of sample i.
    template <typename ValuesOf>
    void process (const dsp::SampleBlock<Sample>& block, const float* amounts, const ValuesOf& valuesOf,
                  CharacterDspState& state) noexcept
    {
        using Block = dsp::SampleBlock<Sample>;
        using Pack = typename Block::Pack;
        constexpr int perPack = Block::samplesPerPack;

        const auto settledVintage = [&] (int i) {
            const auto& v = valuesOf (i);
            return ! v.modernOnly && v.mode == 1.0f;
        };

        for (int start = 0; start < block.numSamples; start += runLength)
        {
            const int end = std::min (start + runLength, block.numSamples);

            for (int i = start; i < end; ++i)
            {
                const int j = i - start;
                const auto m = nextTrafoModulation (state);
                shelved[j] = shelf.process (block.load (i));
                modernGain[j] = 1.0f + 0.02f * m.lfoA;
                drive[j] = 1.3f + 0.1f * m.lfoB;
                vintageGain[j] = 1.0f + 0.04f * m.lfoA;
                vintageDrive[j] = m.vintageDrive;
            }

            for (int i = start; i < end;)
            {
                const int j = i - start;
                const float amount = amounts[i];

                if (amount <= 1.0e-4f)
                {
                    ++i;
                    continue;
                }

                if (i + perPack <= end && allSound (amounts + i, perPack) && allOf (settledVintage, i, perPack))
                {
                    const Curves<Pack> c { Block::packOf (shelved + j), Block::spread (modernGain + j),
                                           Block::spread (drive + j), Block::spread (vintageGain + j),
                                           Block::spread (vintageDrive + j) };
                    Pack vintage;

                    if (vintageWithoutTanh (c, vintage))
                    {
                        block.storePack (i, dsp::blend (block.loadPack (i), vintage, Block::spread (amounts + i)));
                        i += perPack;
                        continue;
                    }
                }

                const Curves<Sample> c { shelved[j], splat<Sample> (modernGain[j]), splat<Sample> (drive[j]),
                                         splat<Sample> (vintageGain[j]), splat<Sample> (vintageDrive[j]) };
                const Sample x = block.load (i);
                Sample vintage;

                if (settledVintage (i) && vintageWithoutTanh (c, vintage))
                {
                    block.store (i, dsp::blend (x, vintage, splat<Sample> (amount)));
                    ++i;
                    continue;
                }

                const auto& v = valuesOf (i);
                const Sample u = c.modernGain * c.shelved;
                const float d = drive[j];
                const Sample curved = dsp::perLane (u, [d] (float s) { return std::tanh (d * s); });
                Sample t = u + splat<Sample> (0.4f) * (curved - u);

                if (! v.modernOnly)
                    t = dsp::blend (t, vintageValue (c), splat<Sample> (v.mode));

                block.store (i, dsp::blend (x, t, splat<Sample> (amount)));
                ++i;
            }
        }
    }

private:
    static constexpr int runLength = 64;

    // The values of the curves for one sample (or a pack of them).
    template <typename S>
    struct Curves
    {
        S shelved, modernGain, drive, vintageGain, vintageDrive;
    };

    template <typename S>
    static forcedinline S vintageValue (const Curves<S>& c) noexcept
    {
        const S w = c.vintageGain * c.shelved;
        return w + splat<S> (0.75f) * (padeSaturate (c.vintageDrive * w) / c.vintageDrive - w);
    }

    // |t| = |u| + 0.4 (tanh (drive |u|) - |u|) rises with the tanh, so bounds of the tanh bound it.
    template <typename S>
    static forcedinline bool vintageWithoutTanh (const Curves<S>& c, S& vintage) noexcept
    {
        const S level = dsp::magnitude (c.modernGain * c.shelved);
        const auto tWith = [&] (S curved) { return level + splat<S> (0.4f) * (curved - level); };
        S lower, upper;
        dsp::tanhBounds (c.drive * level, lower, upper);
        vintage = vintageValue (c);
        return dsp::withinFactorOfTwo (tWith (lower), tWith (upper), dsp::magnitude (vintage));
    }

    static forcedinline bool allSound (const float* amounts, int count) noexcept
    {
        for (int q = 0; q < count; ++q)
            if (! (amounts[q] > 1.0e-4f))
                return false;

        return true;
    }

    template <typename Predicate>
    static forcedinline bool allOf (const Predicate& predicate, int first, int count) noexcept
    {
        for (int q = 0; q < count; ++q)
            if (! predicate (first + q))
                return false;

        return true;
    }

    ChannelBiquad<Sample> shelf;
    Sample shelved[runLength];
    float modernGain[runLength], drive[runLength], vintageGain[runLength], vintageDrive[runLength];
};
} // namespace murok
