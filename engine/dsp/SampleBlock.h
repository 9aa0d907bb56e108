/*
 * Presents a sub-block's audio to a stage in two layouts: one Sample per index (a float, or both
 * channels as a Stereo) through load and store, and Packs of several samples through the pack
 * calls, which read from and write to either consecutive indices or an index list. The At variants
 * serve index lists that skip samples, and spread and spreadAt line up per-sample values such as
 * amounts with a pack's samples.
 */
#pragma once

#include "engine/dsp/SampleLanes.h"

// The audio of a sub-block as a stage sees it: sample i of every channel as one Sample, and, for
// the memoryless curves, several samples at once as a Pack (two stereo samples, or four samples of
// one channel) with each sample's own values spread over its lanes.
namespace murok::dsp
{
template <typename Sample>
struct SampleBlock;

template <>
struct SampleBlock<float>
{
    // Four samples of one channel fill the four lanes, one sample per lane.
    static constexpr int samplesPerPack = 4;
    using Pack = Lanes<4>;

    float* samples;
    int numSamples;

    forcedinline float load (int i) const noexcept { return samples[i]; }
    forcedinline void store (int i, float x) const noexcept { samples[i] = x; }

    // Reads samples i to i + 3, so i + 3 must stay below numSamples.
    forcedinline Pack loadPack (int i) const noexcept { return loadRun (samples + i, samplesPerPack); }
    forcedinline void storePack (int i, Pack x) const noexcept { storeRun (samples + i, samplesPerPack, x); }
    static forcedinline Pack spread (const float* values) noexcept { return loadRun (values, samplesPerPack); }
    static forcedinline Pack packOf (const float* samplesOfRun) noexcept
    {
        return loadRun (samplesOfRun, samplesPerPack);
    }

    static forcedinline void unpack (Pack x, float* out) noexcept { storeRun (out, samplesPerPack, x); }

    // Samples at the given indices (not necessarily next to each other), and their values.
    forcedinline Pack loadPackAt (const int* indices) const noexcept
    {
        // The indices need not be adjacent, so the values are copied into a local run first; for
        // example, indices {0, 2, 5, 6} give lanes samples[0], samples[2], samples[5] and
        // samples[6].
        float values[samplesPerPack];

        for (int q = 0; q < samplesPerPack; ++q)
            values[q] = samples[indices[q]];

        return loadRun (values, samplesPerPack);
    }

    forcedinline void storePackAt (const int* indices, Pack x) const noexcept
    {
        float values[samplesPerPack];
        storeRun (values, samplesPerPack, x);

        for (int q = 0; q < samplesPerPack; ++q)
            samples[indices[q]] = values[q];
    }

    static forcedinline Pack spreadAt (const float* values, const int* indices) noexcept
    {
        float picked[samplesPerPack];

        for (int q = 0; q < samplesPerPack; ++q)
            picked[q] = values[indices[q]];

        return loadRun (picked, samplesPerPack);
    }
};

template <>
struct SampleBlock<Stereo>
{
    // Two stereo samples share one four-lane Pack.
    static constexpr int samplesPerPack = 2;
    using Pack = Lanes<4>;

    float* left;
    float* right;
    int numSamples;

    forcedinline Stereo load (int i) const noexcept { return loadStereo (left, right, i); }
    forcedinline void store (int i, Stereo x) const noexcept { storeStereo (left, right, i, x); }

    // Reads samples i and i + 1, so i + 1 must stay below numSamples.
    forcedinline Pack loadPack (int i) const noexcept { return joinStereo (load (i), load (i + 1)); }

    forcedinline void storePack (int i, Pack x) const noexcept
    {
        store (i, firstStereo (x));
        store (i + 1, secondStereo (x));
    }

    // Takes one value per stereo sample, values[0] and values[1], each applied to both channels of
    // its sample.
    static forcedinline Pack spread (const float* values) noexcept { return perStereoSample (values[0], values[1]); }
    static forcedinline Pack packOf (const Stereo* samplesOfRun) noexcept
    {
        return joinStereo (samplesOfRun[0], samplesOfRun[1]);
    }

    static forcedinline void unpack (Pack x, Stereo* out) noexcept
    {
        out[0] = firstStereo (x);
        out[1] = secondStereo (x);
    }

    forcedinline Pack loadPackAt (const int* indices) const noexcept
    {
        return joinStereo (load (indices[0]), load (indices[1]));
    }

    forcedinline void storePackAt (const int* indices, Pack x) const noexcept
    {
        store (indices[0], firstStereo (x));
        store (indices[1], secondStereo (x));
    }

    // The stereo form of spreadAt: values[indices[0]] goes with the first sample and
    // values[indices[1]] with the second.
    static forcedinline Pack spreadAt (const float* values, const int* indices) noexcept
    {
        return perStereoSample (values[indices[0]], values[indices[1]]);
    }
};
} // namespace murok::dsp
