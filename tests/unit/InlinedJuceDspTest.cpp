// The chain's inline copies of JUCE's filters and oscillator give JUCE's results bit for bit.

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/LookupOscillator.h"
#include "engine/dsp/TptFilter.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace murok;

// One filter setup. The cutoff is halved mid-run, so each case also covers a change while the
// filter holds state.
struct TptCase
{
    double rate;
    float cutoff;
    float resonance;
    juce::dsp::StateVariableTPTFilterType type;
};

TEST (InlinedJuceDsp, TptFilterMatchesJucesStateVariableFilter)
{
    using Type = juce::dsp::StateVariableTPTFilterType;
    // The cutoffs sit near both ends of the band. For example, 3920 Hz at a rate of 8000 Hz is
    // just under the 4000 Hz Nyquist limit, and 10 Hz is deep in the bass.
    const TptCase cases[] {
        { 48000.0, 10.0f, 0.7071068f, Type::highpass }, { 48000.0, 20000.0f, 0.7071068f, Type::lowpass },
        { 44100.0, 1234.5f, 2.0f, Type::highpass },     { 8000.0, 3920.0f, 0.5f, Type::lowpass },
        { 192000.0, 80.0f, 0.7071068f, Type::lowpass },
    };

    // Both filters take the same 4096 noise samples on channel 0, as set by the one-channel spec.
    const auto noise = murok::test::fullScaleNoise (4096);

    for (const auto& c : cases)
    {
        juce::dsp::StateVariableTPTFilter<float> reference;
        TptFilter filter;

        reference.prepare ({ c.rate, 512, 1 });
        filter.prepare ({ c.rate, 512, 1 });

        // The setters are called in the same order on both filters, so any coefficient update they
        // trigger happens at the same point.
        reference.setType (c.type);
        filter.setType (c.type);
        reference.setResonance (c.resonance);
        filter.setResonance (c.resonance);
        reference.setCutoffFrequency (c.cutoff);
        filter.setCutoffFrequency (c.cutoff);

        for (size_t i = 0; i < noise.size(); ++i)
        {
            if (i == 2000) // a cutoff change on the way keeps the state
            {
                reference.setCutoffFrequency (c.cutoff * 0.5f);
                filter.setCutoffFrequency (c.cutoff * 0.5f);
            }

            // ASSERT_EQ compares the floats exactly and stops the case at the first sample that
            // differs.
            ASSERT_EQ (filter.processSample (0, noise[i]), reference.processSample (0, noise[i]))
                << c.cutoff << " at " << i;
        }

        // After reset, one sample shows that both filters clear their state to the same values.
        reference.reset();
        filter.reset();
        EXPECT_EQ (filter.processSample (0, 0.5f), reference.processSample (0, 0.5f));
    }
}

TEST (InlinedJuceDsp, BiquadFilterMatchesJucesIirFilter)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    // Each design is a shared coefficient pointer given to both filters, so only the per-sample
    // processing is being compared.
    const Coefficients::Ptr designs[] {
        Coefficients::makeLowShelf (48000.0, 75.0f, 1.0f, 1.1885f),
        Coefficients::makePeakFilter (44100.0, 3000.0f, 0.707f, 1.4125f),
        Coefficients::makeHighPass (96000.0, 350.0f, 0.707f),
        Coefficients::makeLowPass (32000.0, 2200.0f, 0.707f),
    };

    const auto noise = murok::test::fullScaleNoise (4096, 99);

    for (const auto& design : designs)
    {
        juce::dsp::IIR::Filter<float> reference (design);
        BiquadFilter filter;
        filter.coefficients = design;
        // The filter is reset after the coefficients are assigned, matching the state the
        // reference starts from.
        filter.reset();

        for (size_t i = 0; i < noise.size(); ++i)
            ASSERT_EQ (filter.processSample (noise[i]), reference.processSample (noise[i])) << i;
    }
}

TEST (InlinedJuceDsp, LookupOscillatorMatchesJucesOscillator)
{
    // Both oscillators build their lookup table from this sine at 128 points, using identical
    // calls in the same order.
    const auto sine = [] (float x) { return std::sin (x); };

    for (double rate : { 44100.0, 48000.0, 96000.0 })
    {
        juce::dsp::Oscillator<float> reference;
        LookupOscillator oscillator;

        reference.prepare ({ rate, 512, 1 });
        oscillator.prepare ({ rate, 512, 1 });
        reference.setFrequency (0.25f);
        oscillator.setFrequency (0.25f);
        reference.initialise (sine, 128);
        oscillator.initialise (sine, 128);

        for (int i = 0; i < 100000; ++i)
        {
            if (i % 512 == 0) // drifting targets restart the frequency ramp, as the trafo's do
            {
                const float target = 0.25f * (1.0f + 0.004f * std::sin ((float) i * 1.0e-4f));
                reference.setFrequency (target);
                oscillator.setFrequency (target);
            }

            ASSERT_EQ (oscillator.processSample (0.0f), reference.processSample (0.0f)) << rate << " at " << i;
        }

        // After the last ramp, both oscillators must report the same current frequency.
        EXPECT_EQ (oscillator.getFrequency(), reference.getFrequency());
    }
}
} // namespace
