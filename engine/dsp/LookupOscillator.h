#pragma once

#include <juce_dsp/juce_dsp.h>

#include <functional>

namespace murok
{
// juce::dsp::Oscillator with a lookup-table waveform, with the same interface and bit-identical
// output, but calling its table directly: JUCE's reaches the table through a std::function on
// every sample.
class LookupOscillator
{
public:
    // The waveform over -pi .. pi, tabulated at the given number of points.
    void initialise (const std::function<float (float)>& function, size_t lookupTableNumPoints)
    {
        table.initialise (function, -juce::MathConstants<float>::pi, juce::MathConstants<float>::pi,
                          lookupTableNumPoints);
        initialised = true;
    }

    bool isInitialised() const noexcept { return initialised; }

    void setFrequency (float newFrequency, bool force = false) noexcept
    {
        if (force)
            frequency.setCurrentAndTargetValue (newFrequency);
        else
            frequency.setTargetValue (newFrequency);
    }

    float getFrequency() const noexcept { return frequency.getTargetValue(); }

    void prepare (const juce::dsp::ProcessSpec& setup) noexcept
    {
        sampleRate = static_cast<float> (setup.sampleRate);
        reset();
    }

    void reset() noexcept
    {
        phase.reset();

        if (sampleRate > 0)
            frequency.reset (sampleRate, 0.05);
    }

    float processSample (float input) noexcept
    {
        jassert (isInitialised());
        const auto increment = juce::MathConstants<float>::twoPi * frequency.getNextValue() / sampleRate;
        return input + table (phase.advance (increment) - juce::MathConstants<float>::pi);
    }

private:
    juce::SmoothedValue<float> frequency { 440.0f };
    float sampleRate = 48000.0f;
    juce::dsp::Phase<float> phase;
    juce::dsp::LookupTableTransform<float> table;
    bool initialised = false;
};
} // namespace murok
