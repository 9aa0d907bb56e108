#pragma once

#include "engine/dsp/ExactBlendShortcut.h"
#include "engine/dsp/SampleBlock.h"
#include "engine/dsp/TransferCurves.h"

#include <algorithm>
#include <cmath>

namespace murok
{
// A level range, in linear magnitude, over which the tube fades in.
struct TubeWindow
{
    float lower = 0.0f, upper = 0.0f, scale = 0.0f;
};

struct TubeWindows
{
    TubeWindow modern, vintage;
};

// Modern window: half width either side of the centre; Vintage: the same, 3 dB lower.
inline TubeWindows computeTubeWindows (float centreDb, float halfWidthDb) noexcept
{
    const float halfWidth = std::pow (10.0f, halfWidthDb / 20.0f);

    const auto around = [halfWidth] (float centre) {
        TubeWindow w;
        w.lower = centre / halfWidth;
        w.upper = centre * halfWidth;
        w.scale = 1.0f / std::max (w.upper - w.lower, 1.0e-20f);
        return w;
    };

    return { around (decibelsToGainFloored (centreDb)), around (decibelsToGainFloored (centreDb - 3.0f)) };
}

// Everything the tube needs for a sub-block.
struct TubeShape
{
    TubeWindows windows;
    float drive = 0.6f; // Modern tanh drive
    float vintageDrive = 0.6f; // Vintage rational-saturator drive
    float makeupGain = 1.0f;
};

// Saturation that acts on each sample's own magnitude: nothing below the window, fully above it.
// Memoryless, so several samples run side by side where they can; in settled Vintage the tanh is
// skipped where the blend of it into the rational curve is exact (ExactBlendShortcut.h).
struct TubeStage
{
    // One sample (or a pack of them, each lane with its own amount); amount is above the skip level.
    template <typename Sample>
    static forcedinline Sample process (Sample x, Sample amount, float mode, bool modernOnly,
                                        const TubeShape& shape) noexcept
    {
        const Sample level = dsp::magnitude (x);
        const Sample g = modernWeight (level, amount, shape);
        const auto saturating = dsp::greaterThan (g, splat<Sample> (1.0e-4f));
        Sample y1 = x;

        if (dsp::anyOf (saturating))
        {
            const float drive = shape.drive;
            const Sample curved = dsp::perLane (x, [drive] (float s) { return std::tanh (drive * s); });
            y1 = dsp::select (saturating,
                              dsp::blend (x, curved / splat<Sample> (drive) * splat<Sample> (shape.makeupGain), g), x);
        }

        if (modernOnly)
            return y1;

        return dsp::blend (y1, vintageValue (x, level, amount, shape), splat<Sample> (mode));
    }

    // Settled Vintage (mode exactly 1): the rational curve alone, when that is exactly the blend.
    template <typename Sample>
    static forcedinline bool vintageWithoutTanh (Sample x, Sample amount, const TubeShape& shape, Sample& y2) noexcept
    {
        // |y1| = |x| + (tanh (drive |x|) / drive * makeup - |x|) * g rises with the tanh; its bounds
        // need no exact division.
        const Sample level = dsp::magnitude (x);
        const Sample g = modernWeight (level, amount, shape);
        const Sample share = dsp::onlyWhere (dsp::greaterThan (g, splat<Sample> (1.0e-4f)), g);
        const Sample inverseDrive = splat<Sample> (1.0f / shape.drive);
        const auto y1With = [&] (Sample curved) {
            return dsp::blend (level, curved * inverseDrive * splat<Sample> (shape.makeupGain), share);
        };
        Sample lower, upper;
        dsp::tanhBounds (splat<Sample> (shape.drive) * level, lower, upper);
        y2 = vintageValue (x, level, amount, shape);
        return dsp::withinFactorOfTwo (y1With (lower), y1With (upper), dsp::magnitude (y2));
    }

    // The stage over a sub-block; valuesOf (i) gives the mode and the modern-only flag of sample i.
    template <typename Sample, typename ValuesOf>
    static void process (const dsp::SampleBlock<Sample>& block, const float* amounts, const ValuesOf& valuesOf,
                         const TubeShape& shape) noexcept
    {
        using Block = dsp::SampleBlock<Sample>;
        using Pack = typename Block::Pack;
        constexpr int perPack = Block::samplesPerPack;

        const auto settledVintage = [&] (int i) {
            const auto& v = valuesOf (i);
            return ! v.modernOnly && v.mode == 1.0f;
        };
        const auto packable = [&] (int i) {
            if (i + perPack > block.numSamples)
                return false;

            for (int q = 0; q < perPack; ++q)
                if (! (amounts[i + q] > 1.0e-4f) || ! settledVintage (i + q))
                    return false;

            return true;
        };

        for (int i = 0; i < block.numSamples;)
        {
            const float amount = amounts[i];

            if (amount <= 1.0e-4f)
            {
                ++i;
                continue;
            }

            if (packable (i))
            {
                Pack y2;

                if (vintageWithoutTanh (block.loadPack (i), Block::spread (amounts + i), shape, y2))
                {
                    block.storePack (i, y2);
                    i += perPack;
                    continue;
                }
            }

            const Sample x = block.load (i);
            Sample y2;

            if (settledVintage (i) && vintageWithoutTanh (x, splat<Sample> (amount), shape, y2))
            {
                block.store (i, y2);
                ++i;
                continue;
            }

            const auto& v = valuesOf (i);
            block.store (i, process (x, splat<Sample> (amount), v.mode, v.modernOnly, shape));
            ++i;
        }
    }

private:
    template <typename Sample>
    static forcedinline Sample modernWeight (Sample level, Sample amount, const TubeShape& shape) noexcept
    {
        const auto& w = shape.windows.modern;
        return splat<Sample> (0.8f) * amount * levelWindow (level, w.lower, w.upper, w.scale);
    }

    template <typename Sample>
    static forcedinline Sample vintageValue (Sample x, Sample level, Sample amount, const TubeShape& shape) noexcept
    {
        const auto& w = shape.windows.vintage;
        const Sample k = amount * levelWindow (level, w.lower, w.upper, w.scale);
        const Sample drive = splat<Sample> (shape.vintageDrive);
        const Sample rational = padeSaturate (drive * x) / drive * splat<Sample> (shape.makeupGain);
        return dsp::select (dsp::greaterThan (k, splat<Sample> (1.0e-4f)), dsp::blend (x, rational, k), x);
    }
};

// One sample of one channel, for callers outside the kernels.
inline float tubeStage (float x, float amount, float mode, bool modernOnly, const TubeShape& shape) noexcept
{
    return amount <= 1.0e-4f ? x : TubeStage::process (x, amount, mode, modernOnly, shape);
}
} // namespace murok
