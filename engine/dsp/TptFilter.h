#pragma once

#include "engine/dsp/FilterSections.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace murok
{
using dsp::TptCoefficients;
using dsp::TptState;

// A one-channel juce::dsp::StateVariableTPTFilter (high-pass or low-pass) with the same interface
// and bit-identical results. JUCE compiles its processSample out of line, which keeps it out of the
// per-sample kernels; here the step is inline (dsp::TptSection) and the kernels borrow the state.
class TptFilter
{
public:
    using Type = juce::dsp::StateVariableTPTFilterType;

    TptFilter() { update(); }

    void prepare (const juce::dsp::ProcessSpec& setup) noexcept
    {
        jassert (setup.sampleRate > 0 && setup.numChannels == 1);
        sampleRate = setup.sampleRate;
        reset();
        update();
    }

    void reset() noexcept { state = {}; }

    void setType (Type newType) noexcept
    {
        jassert (newType != Type::bandpass); // high-pass and low-pass only
        type = newType;
    }
    Type getType() const noexcept { return type; }

    void setCutoffFrequency (float hz) noexcept
    {
        jassert (juce::isPositiveAndBelow (hz, static_cast<float> (sampleRate * 0.5)));
        cutoffFrequency = hz;
        update();
    }

    float getCutoffFrequency() const noexcept { return cutoffFrequency; }

    void setResonance (float newResonance) noexcept
    {
        jassert (newResonance > 0.0f);
        resonance = newResonance;
        update();
    }

    float getResonance() const noexcept { return resonance; }

    float processSample (int channel, float x) noexcept
    {
        jassertquiet (channel == 0);
        const auto y = dsp::tptStep (coefficients, state, x);
        return type == Type::highpass ? y.highPass : y.lowPass;
    }

    const TptCoefficients& getCoefficients() const noexcept { return coefficients; }
    TptState state;

private:
    void update() noexcept
    {
        const auto g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoffFrequency / sampleRate));
        const auto r2 = static_cast<float> (1.0 / resonance);
        coefficients.g = g;
        coefficients.h = static_cast<float> (1.0 / (1.0 + r2 * g + g * g));
        coefficients.gPlusR2 = g + r2;
    }

    TptCoefficients coefficients;
    double sampleRate = 44100.0;
    Type type = Type::lowpass;
    float cutoffFrequency = 1000.0f;
    float resonance = static_cast<float> (1.0 / std::sqrt (2.0));
};
} // namespace murok
