#pragma once

#include "engine/dsp/FilterSections.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace murok
{
// One channel's second-order section on JUCE's shared coefficient object, with the arithmetic of
// juce::dsp::IIR::Filter (dsp::BiquadSection), inlined: JUCE's filter checks its order through an
// out-of-line call on every sample, which keeps it out of the per-sample kernels.
class BiquadFilter
{
public:
    // Shared by the channels' filters; assign, then reset.
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients;

    void reset() noexcept
    {
        jassert (coefficients == nullptr || coefficients->getFilterOrder() == 2);
        state = {};
    }

    float processSample (float x) noexcept
    {
        dsp::BiquadSection<float> section;
        section.prepare (coefficients->getRawCoefficients(), state, {});
        const float y = section.process (x);
        dsp::SectionState unused;
        section.store (state, unused);
        return y;
    }

    dsp::SectionState state;
};

// The filters of one or two channels (a pair sharing its coefficients) as one section over Sample.
template <typename Sample>
struct ChannelBiquad : dsp::BiquadSection<Sample>
{
    void prepare (const std::array<BiquadFilter, 2>& filters) noexcept
    {
        dsp::BiquadSection<Sample>::prepare (filters[0].coefficients->getRawCoefficients(), filters[0].state,
                                             filters[1].state);
    }

    void store (std::array<BiquadFilter, 2>& filters) const noexcept
    {
        dsp::BiquadSection<Sample>::store (filters[0].state, filters[1].state);
    }
};
} // namespace murok
