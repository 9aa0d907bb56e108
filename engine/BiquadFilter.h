#pragma once

#include <juce_dsp/juce_dsp.h>

namespace murok
{
// A second-order section on JUCE's shared coefficient object, with the arithmetic of
// juce::dsp::IIR::Filter. JUCE's filter checks its order through an out-of-line call on every
// sample, which keeps it out of the per-sample kernels; this one inlines.
class BiquadFilter
{
public:
    // Shared by the channels' filters; assign, then reset.
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients;

    void reset() noexcept
    {
        jassert (coefficients == nullptr || coefficients->getFilterOrder() == 2);
        z1 = z2 = 0.0f;
    }

    float processSample (float x) noexcept
    {
        const float* c = coefficients->getRawCoefficients();
        const float y = (c[0] * x) + z1;
        z1 = (c[1] * x) - (c[3] * y) + z2;
        z2 = (c[2] * x) - (c[4] * y);
        return y;
    }

    // The state, for kernels that run both channels' filters side by side.
    struct State
    {
        float z1 = 0.0f, z2 = 0.0f;
    };

    State getState() const noexcept { return { z1, z2 }; }
    void setState (State s) noexcept { z1 = s.z1; z2 = s.z2; }

private:
    float z1 = 0.0f, z2 = 0.0f;
};
} // namespace murok
