// Types, resonance and cutoffs of the input high-pass and low-pass filters.

#include "engine/chain/SignalChain.h"

#include <algorithm>
#include <cmath>

namespace
{
size_t inputFilterChannels (int numChannels) noexcept { return static_cast<size_t> (juce::jlimit (1, 2, numChannels)); }
} // namespace

float murok::SignalChain::clampFilterCutoff (float hz) const noexcept
{
    // Just below Nyquist; dspSampleRate is at least 1, so the upper limit is always positive.
    const float upper = 0.49f * dspSampleRate;
    const float lower = std::min (upper, 10.0f);
    return juce::jlimit (lower, upper, hz);
}

void murok::SignalChain::initInputFilters (int numChannels) noexcept
{
    const auto resonance = static_cast<float> (1.0 / std::sqrt (2.0));

    for (size_t ch = 0; ch < inputFilterChannels (numChannels); ++ch)
    {
        inputHighPass[ch].setType (juce::dsp::StateVariableTPTFilterType::highpass);
        inputHighPass[ch].setResonance (resonance);
        inputLowPass[ch].setType (juce::dsp::StateVariableTPTFilterType::lowpass);
        inputLowPass[ch].setResonance (resonance);
    }
}

void murok::SignalChain::setInputFilterCutoffs (float highPassHz, float lowPassHz, int numChannels) noexcept
{
    const float highPass = clampFilterCutoff (highPassHz);
    const float lowPass = clampFilterCutoff (lowPassHz);

    // An unchanged cutoff costs nothing; a NaN one is always replaced.
    for (size_t ch = 0; ch < inputFilterChannels (numChannels); ++ch)
    {
        if (! (inputHighPass[ch].getCutoffFrequency() == highPass))
            inputHighPass[ch].setCutoffFrequency (highPass);

        if (! (inputLowPass[ch].getCutoffFrequency() == lowPass))
            inputLowPass[ch].setCutoffFrequency (lowPass);
    }
}
