#pragma once

// Small signal generators and measurements shared by the DSP tests.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace murok::test
{
inline std::vector<float> sine (double frequencyHz, double sampleRate, float amplitude, int numSamples)
{
    std::vector<float> samples ((size_t) numSamples);

    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * frequencyHz * (double) i / sampleRate);

    return samples;
}

// Uniform noise in [-1, 1) from a fixed seed.
inline std::vector<float> fullScaleNoise (int numSamples, juce::int64 seed = 1234)
{
    juce::Random random (seed);
    std::vector<float> samples ((size_t) numSamples);

    for (auto& s : samples)
        s = random.nextFloat() * 2.0f - 1.0f;

    return samples;
}

// Largest magnitude from sample `from` on.
inline float peakFrom (const std::vector<float>& samples, size_t from)
{
    float peak = 0.0f;

    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max (peak, std::abs (samples[i]));

    return peak;
}

inline float decibels (float ratio) { return 20.0f * std::log10 (ratio); }
} // namespace murok::test
