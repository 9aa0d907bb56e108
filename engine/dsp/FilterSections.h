#pragma once

#include "engine/dsp/SampleLanes.h"

#include <array>

// The filter arithmetic of the chain, written once for any sample type: a section takes the
// coefficients and the states of one or two channels' filters (prepare), runs sample after sample
// on them in registers (process) and hands the states back (store). The filters themselves, one
// object per channel, keep the states between runs.
namespace murok::dsp
{
// One value per channel in a Sample: the left one for a float, both for stereo lanes.
template <typename Sample>
forcedinline Sample gather (float left, float right) noexcept
{
    if constexpr (std::is_same_v<Sample, float>)
    {
        juce::ignoreUnused (right);
        return left;
    }
    else
    {
        return stereoOf (left, right);
    }
}

template <typename Sample>
forcedinline void scatter (Sample x, float& left, float& right) noexcept
{
    if constexpr (std::is_same_v<Sample, float>)
    {
        juce::ignoreUnused (right);
        left = x;
    }
    else
    {
        left = lane (x, 0);
        right = lane (x, 1);
    }
}

// Stored filter states of a channel pair, for the sections below.
struct SectionState
{
    float z1 = 0.0f, z2 = 0.0f;
};

//==============================================================================
// A transposed direct-form II second-order section (juce::dsp::IIR::Filter's arithmetic).
template <typename Sample>
struct BiquadSection
{
    Sample b0, b1, b2, a1, a2, z1, z2;

    // Coefficients b0, b1, b2, a1, a2 (divided by a0), shared by the channels.
    void prepare (const float* c, const SectionState& left, const SectionState& right) noexcept
    {
        b0 = splat<Sample> (c[0]);
        b1 = splat<Sample> (c[1]);
        b2 = splat<Sample> (c[2]);
        a1 = splat<Sample> (c[3]);
        a2 = splat<Sample> (c[4]);
        z1 = gather<Sample> (left.z1, right.z1);
        z2 = gather<Sample> (left.z2, right.z2);
    }

    void reset() noexcept { z1 = z2 = splat<Sample> (0.0f); }

    forcedinline Sample process (Sample x) noexcept
    {
        const Sample y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }

    void store (SectionState& left, SectionState& right) const noexcept
    {
        scatter (z1, left.z1, right.z1);
        scatter (z2, left.z2, right.z2);
    }
};

// The warm stage's section: the same, but an output within 1e-8 of zero (or NaN) becomes 0, so a
// decaying tail never reaches denormal values.
template <typename Sample>
struct FlushingBiquadSection : BiquadSection<Sample>
{
    forcedinline Sample process (Sample u) noexcept
    {
        auto& s = *this;
        Sample y = s.b0 * u + s.z1;
        y = onlyWhere (greaterThan (magnitude (y), splat<Sample> (1.0e-8f)), y);
        s.z1 = s.b1 * u - s.a1 * y + s.z2;
        s.z2 = s.b2 * u - s.a2 * y;
        return y;
    }
};

//==============================================================================
// The topology-preserving-transform state-variable filter (juce::dsp::StateVariableTPTFilter's
// arithmetic); one step gives the high-pass and the low-pass output.
struct TptCoefficients
{
    float g = 0.0f, h = 0.0f, gPlusR2 = 0.0f;
};

struct TptState
{
    float s1 = 0.0f, s2 = 0.0f;
};

template <typename Sample>
struct TptOutputs
{
    Sample highPass, lowPass;
};

template <typename Sample>
struct TptSection
{
    Sample g, h, gPlusR2, s1, s2;

    void prepare (const TptCoefficients& c, const TptState& left, const TptState& right) noexcept
    {
        setCoefficients (c);
        s1 = gather<Sample> (left.s1, right.s1);
        s2 = gather<Sample> (left.s2, right.s2);
    }

    void setCoefficients (const TptCoefficients& c) noexcept
    {
        g = splat<Sample> (c.g);
        h = splat<Sample> (c.h);
        gPlusR2 = splat<Sample> (c.gPlusR2);
    }

    void reset() noexcept { s1 = s2 = splat<Sample> (0.0f); }

    forcedinline TptOutputs<Sample> process (Sample x) noexcept
    {
        const Sample yHP = h * (x - s1 * gPlusR2 - s2);
        const Sample yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const Sample yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        return { yHP, yLP };
    }

    void store (TptState& left, TptState& right) const noexcept
    {
        scatter (s1, left.s1, right.s1);
        scatter (s2, left.s2, right.s2);
    }
};

// One step on a single channel's stored state, for code that keeps its own states.
forcedinline TptOutputs<float> tptStep (const TptCoefficients& c, TptState& s, float x) noexcept
{
    TptSection<float> section;
    section.prepare (c, s, s);
    const auto y = section.process (x);
    TptState unused;
    section.store (s, unused);
    return y;
}
} // namespace murok::dsp
