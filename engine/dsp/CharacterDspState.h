#pragma once

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/LookupOscillator.h"
#include "engine/dsp/WarmBiquad.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>

namespace murok
{
// Filters, oscillators and followers of the character stages and the clamp, for up to two
// channels. designCharacterFilters gives the filters their coefficients.
struct CharacterDspState
{
    static constexpr size_t maxChannels = 2;

    using Filter = BiquadFilter; // juce::dsp::IIR::Filter's arithmetic, inlined
    using ChannelFilters = std::array<Filter, maxChannels>;

    // Indices into warmSections.
    enum WarmKind : size_t
    {
        warmLowShelf, // 130 Hz, +6 dB
        warmPresence, // peak 1 kHz, +1.5 dB
        warmLowPass, // 8 kHz
        warmHighPass, // 45 Hz, Q 2
        numWarmKinds
    };

    // A band-pass made of a high-pass followed by a low-pass.
    struct FxBand
    {
        ChannelFilters highPass, lowPass;
    };

    // The clamp's followers: linked, left, right (linear gain, 1 = no reduction).
    float clampGain = 1.0f;
    float clampGainLeft = 1.0f;
    float clampGainRight = 1.0f;

    std::array<std::array<WarmBiquad, maxChannels>, numWarmKinds> warmSections {};

    ChannelFilters trafoShelf;
    using Lfo = LookupOscillator; // juce::dsp::Oscillator's arithmetic, without its std::function
    Lfo trafoLfoA, trafoLfoB;

    FxBand fxBandA; // 350 Hz .. 3 kHz
    FxBand fxBandB; // 500 Hz .. 2.2 kHz

    ChannelFilters claraPeakModern; // 3 kHz, +3 dB
    ChannelFilters claraPeakVintage; // 2.4 kHz, +5 dB

    // The grit gain computer's state, shared by both channels.
    float gritEnvelope = 0.0f;
    float gritGain = 1.0f;

    //==============================================================================
    // Clears that never allocate once the filters have their coefficients.
    void resetWarmSections (size_t numChannels) noexcept
    {
        for (auto& kind : warmSections)
            for (size_t ch = 0; ch < std::min (numChannels, maxChannels); ++ch)
                kind[ch].reset();
    }

    void resetClaraFilters (size_t numChannels) noexcept
    {
        resetFilters (claraPeakModern, numChannels);
        resetFilters (claraPeakVintage, numChannels);
    }

    void resetFxFilters (size_t numChannels) noexcept
    {
        for (auto* band : { &fxBandA, &fxBandB })
        {
            resetFilters (band->highPass, numChannels);
            resetFilters (band->lowPass, numChannels);
        }
    }

    void resetTrafoShelf (size_t numChannels) noexcept { resetFilters (trafoShelf, numChannels); }

    void resetGritFollower() noexcept
    {
        gritEnvelope = 0.0f;
        gritGain = 1.0f;
    }

    void resetClampFollowers() noexcept { clampGain = clampGainLeft = clampGainRight = 1.0f; }

private:
    static void resetFilters (ChannelFilters& filters, size_t numChannels) noexcept
    {
        for (size_t ch = 0; ch < std::min (numChannels, maxChannels); ++ch)
            filters[ch].reset();
    }
};
} // namespace murok
