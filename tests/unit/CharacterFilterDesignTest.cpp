// Prepare-time design of the character filters: JUCE-equivalent coefficients, the limit below
// Nyquist, stability at every host rate, the warm biquad's flushing and the trafo LFOs.

#include "engine/dsp/CharacterFilterDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace murok;
using State = CharacterDspState;
using ArrayCoefficientsD = juce::dsp::IIR::ArrayCoefficients<double>;
using CoefficientsF = juce::dsp::IIR::Coefficients<float>;

// The 0 Hz entry sends an unusable host rate through the design code; the stability test below
// only asks those shelf and peak filters to stay finite.
const std::vector<double> everyRate { 0.0, 8000.0, 11025.0, 16000.0, 44100.0, 48000.0, 96000.0, 192000.0 };

// b0, b1, b2, a1, a2 of a JUCE design, divided by a0.
std::array<double, 5> normalised (const std::array<double, 6>& c)
{
    // JUCE's array holds b0, b1, b2, a0, a1, a2, so c[3] is a0 and the result has the same
    // five-value layout as the asArray overloads.
    return { c[0] / c[3], c[1] / c[3], c[2] / c[3], c[4] / c[3], c[5] / c[3] };
}

// Index 3 is a1 and index 4 is a2 in every asArray layout, which expectStableBiquad relies on.
std::array<double, 5> asArray (const BiquadCoefficients& c) { return { c.b0, c.b1, c.b2, c.a1, c.a2 }; }

std::array<float, 5> asArray (const WarmBiquad& s) { return { s.b0, s.b1, s.b2, s.a1, s.a2 }; }

// The first five stored values are read as the biquad's normalised b0, b1, b2, a1, a2.
std::array<float, 5> asArray (const CoefficientsF& c)
{
    const auto* raw = c.coefficients.begin(); // b0 b1 b2 a1 a2, a0 divided out
    return { raw[0], raw[1], raw[2], raw[3], raw[4] };
}

template <typename Array>
void expectFiniteCoefficients (const Array& c, const std::string& what)
{
    // Each value is cast to double, so float and double arrays share one check.
    for (auto v : c)
        EXPECT_TRUE (std::isfinite ((double) v)) << what;
}

// Poles strictly inside the unit circle: the stability triangle of a1, a2.
template <typename Array>
void expectStableBiquad (const Array& c, const std::string& what)
{
    expectFiniteCoefficients (c, what);
    // With a double pole at 0.9, a1 = -1.8 and a2 = 0.81: |0.81| < 1 and 1.8 < 1.81, so it passes.
    EXPECT_LT (std::abs ((double) c[4]), 1.0) << what;
    EXPECT_LT (std::abs ((double) c[3]), 1.0 + (double) c[4]) << what;
}

//==============================================================================
struct WarmReference
{
    State::WarmKind kind;
    // Takes the sample rate and returns JUCE's six unnormalised coefficients.
    std::function<std::array<double, 6> (double)> make;
};

TEST (WarmSectionDesign, EqualsJuceCoefficientMakers)
{
    // Gains go in as linear factors built with pow, as the JUCE makers expect.
    const WarmReference references[] {
        { State::warmLowShelf,
          [] (double fs) { return ArrayCoefficientsD::makeLowShelf (fs, 130.0, 1.0, std::pow (10.0, 0.3)); } },
        { State::warmPresence,
          [] (double fs) { return ArrayCoefficientsD::makePeakFilter (fs, 1000.0, 0.3, std::pow (10.0, 0.075)); } },
        { State::warmLowPass, [] (double fs) { return ArrayCoefficientsD::makeLowPass (fs, 8000.0, 0.707); } },
        { State::warmHighPass, [] (double fs) { return ArrayCoefficientsD::makeHighPass (fs, 45.0, 2.0); } },
    };

    for (double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const auto& ref : references)
        {
            const auto expected = normalised (ref.make (fs));
            const auto actual = asArray (designWarmSection (ref.kind, fs));

            // The tolerance is relative above magnitude 1: a coefficient of 1.9 may differ by
            // 1.9e-12, one of 0.01 by 1e-12.
            for (size_t i = 0; i < 5; ++i)
                EXPECT_NEAR (actual[i], expected[i], 1.0e-12 * std::max (1.0, std::abs (expected[i])))
                    << "kind " << ref.kind << " at " << fs << " coefficient " << i;
        }
    }
}

TEST (WarmSectionDesign, LimitsTheLowPassBelowNyquistAtLowRates)
{
    for (double fs : { 8000.0, 11025.0, 16000.0 })
    {
        // At 8000 Hz the 8000 Hz corner would sit past Nyquist, so 0.45 × 8000 = 3600 Hz is
        // expected instead.
        const auto expected = normalised (ArrayCoefficientsD::makeLowPass (fs, 0.45 * fs, 0.707));
        const auto actual = asArray (designWarmSection (State::warmLowPass, fs));

        for (size_t i = 0; i < 5; ++i)
            EXPECT_NEAR (actual[i], expected[i], 1.0e-12) << fs;
    }

    // The first argument is the design frequency and the second the sample rate: 0.45 × 17800 =
    // 8010 sits above 8000, so 8000 is kept, while 0.45 × 11025 = 4961.25 replaces it.
    EXPECT_EQ (limitDesignFrequency (8000.0, 17800.0), 8000.0);
    EXPECT_EQ (limitDesignFrequency (8000.0, 11025.0), 0.45 * 11025.0);
}

//==============================================================================
struct SharedDesign
{
    const char* name;
    // A pointer to member lets one loop reach each shared channel pair in the state.
    State::ChannelFilters State::*filters;
    std::function<CoefficientsF::Ptr (double)> make;
};

TEST (CharacterFilterDesign, SharesJuceDesignedCoefficientsAcrossChannels)
{
    const SharedDesign designs[] {
        { "trafo shelf", &State::trafoShelf,
          [] (double fs) { return CoefficientsF::makeLowShelf (fs, 75.0f, 1.0f, std::pow (10.0f, 0.075f)); } },
        { "clara modern", &State::claraPeakModern,
          [] (double fs) { return CoefficientsF::makePeakFilter (fs, 3000.0f, 0.707f, std::pow (10.0f, 0.15f)); } },
        { "clara vintage", &State::claraPeakVintage,
          [] (double fs) { return CoefficientsF::makePeakFilter (fs, 2400.0f, 0.9f, std::pow (10.0f, 0.25f)); } },
    };

    State state;

    for (double fs : { 44100.0, 48000.0, 96000.0 })
    {
        // One state is redesigned at each rate, so every pass also checks that new coefficients
        // replace the old ones.
        designCharacterFilters (state, fs, 512);

        for (const auto& d : designs)
        {
            const auto& filters = state.*(d.filters);
            // Equal pointers mean both channels hold one coefficient object rather than two
            // copies.
            EXPECT_EQ (filters[0].coefficients.get(), filters[1].coefficients.get()) << d.name;
            // Exact equality holds because both sides come from the same float makers.
            EXPECT_EQ (asArray (*filters[0].coefficients), asArray (*d.make (fs))) << d.name << " at " << fs;
        }

        // Index 1 checks the second channel of each effect band filter.
        EXPECT_EQ (asArray (*state.fxBandA.highPass[1].coefficients),
                   asArray (*CoefficientsF::makeHighPass (fs, 350.0f, 0.707f)));
        EXPECT_EQ (asArray (*state.fxBandA.lowPass[1].coefficients),
                   asArray (*CoefficientsF::makeLowPass (fs, 3000.0f, 0.707f)));
        EXPECT_EQ (asArray (*state.fxBandB.highPass[1].coefficients),
                   asArray (*CoefficientsF::makeHighPass (fs, 500.0f, 0.707f)));
        EXPECT_EQ (asArray (*state.fxBandB.lowPass[1].coefficients),
                   asArray (*CoefficientsF::makeLowPass (fs, 2200.0f, 0.707f)));
    }
}

TEST (CharacterFilterDesign, EveryFilterIsStableAtEveryHostRate)
{
    for (double fs : everyRate)
    {
        State state;
        designCharacterFilters (state, fs, 512);
        const auto at = " at " + std::to_string (fs);

        // Each warm kind holds a section per channel, and every one is checked.
        for (size_t kind = 0; kind < State::numWarmKinds; ++kind)
            for (const auto& section : state.warmSections[kind])
                expectStableBiquad (asArray (section), "warm kind " + std::to_string (kind) + at);

        for (const auto* filters :
             { &state.trafoShelf, &state.claraPeakModern, &state.claraPeakVintage, &state.fxBandA.highPass,
               &state.fxBandA.lowPass, &state.fxBandB.highPass, &state.fxBandB.lowPass })
        {
            for (const auto& filter : *filters)
            {
                // JUCE's shelf and peak makers raise the frequency to at least 2 Hz, past Nyquist at the
                // 1 Hz stand-in for an unusable host rate; those filters are only required to be finite.
                if (fs < 4.0)
                    expectFiniteCoefficients (asArray (*filter.coefficients), "IIR filter" + at);
                else
                    expectStableBiquad (asArray (*filter.coefficients), "IIR filter" + at);
            }
        }
    }
}

TEST (CharacterFilterDesign, ClearsFollowersAndFilterMemory)
{
    State state;
    designCharacterFilters (state, 48000.0, 512);

    // A hundred unit samples leave nonzero memory in both filters before the redesign.
    for (int i = 0; i < 100; ++i)
    {
        state.warmSections[State::warmHighPass][0].processSample (1.0f);
        state.claraPeakModern[1].processSample (1.0f);
    }

    state.gritEnvelope = 0.7f;
    state.gritGain = 0.3f;
    state.clampGain = state.clampGainLeft = state.clampGainRight = 0.5f;

    // A different rate and block size must still clear filter memory and reset the followers.
    designCharacterFilters (state, 44100.0, 256);

    // A zero input gives exactly zero only if the section's memory was cleared.
    EXPECT_EQ (state.warmSections[State::warmHighPass][0].processSample (0.0f), 0.0f);
    EXPECT_EQ (state.claraPeakModern[1].processSample (0.0f), 0.0f);
    EXPECT_EQ (state.gritEnvelope, 0.0f);
    // Gains return to unity and the envelope to zero.
    EXPECT_EQ (state.gritGain, 1.0f);
    EXPECT_EQ (state.clampGain, 1.0f);
    EXPECT_EQ (state.clampGainLeft, 1.0f);
    EXPECT_EQ (state.clampGainRight, 1.0f);
}

//==============================================================================
TEST (WarmBiquad, FlushesTinyAndInvalidOutputsToZero)
{
    WarmBiquad pass;
    // These coefficients make the section a plain pass-through, so any change comes from the
    // output flush.
    pass.setCoefficients ({ 1.0, 0.0, 0.0, 0.0, 0.0 });

    // Magnitudes of 1e-8 and below become zero on either sign while 2e-8 passes, so the cutoff
    // lies between them.
    EXPECT_EQ (pass.processSample (5.0e-9f), 0.0f);
    EXPECT_EQ (pass.processSample (-1.0e-8f), 0.0f);
    EXPECT_EQ (pass.processSample (2.0e-8f), 2.0e-8f);
    // A NaN output is also flushed to zero rather than being passed on.
    EXPECT_EQ (pass.processSample (std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST (WarmBiquad, ADecayingTailEndsInExactZeros)
{
    WarmBiquad section;
    section.setCoefficients (designWarmSection (State::warmHighPass, 48000.0));
    // One impulse, then ten seconds of silence at 48 kHz: 480000 samples.
    section.processSample (1.0f);

    float out = 1.0f;

    for (int i = 0; i < 10 * 48000; ++i)
        out = section.processSample (0.0f);

    // The output and both state values z1 and z2 must reach exact zero rather than linger as tiny
    // values.
    EXPECT_EQ (out, 0.0f);
    EXPECT_EQ (section.z1, 0.0f);
    EXPECT_EQ (section.z2, 0.0f);
}

//==============================================================================
// The second value of an LFO shows its first phase step: large while gliding down from 440 Hz,
// tiny at 0.25 Hz.
float secondLfoValue (State::Lfo& lfo)
{
    // The first value is discarded; only the one after the first phase step is returned.
    lfo.processSample (0.0f);
    return lfo.processSample (0.0f);
}

TEST (TrafoLfos, GlideFromTheirDefaultRateAtFirstPreparationAndSitAtTheirRatesAfterReset)
{
    State state;
    designCharacterFilters (state, 48000.0, 512);

    // Straight after preparation the LFOs still run near 440 Hz, so the first step is large.
    EXPECT_GT (std::abs (secondLfoValue (state.trafoLfoA)), 0.01f);
    EXPECT_GT (std::abs (secondLfoValue (state.trafoLfoB)), 0.01f);

    // Reset places each LFO at its target rate with no glide.
    state.trafoLfoA.reset();
    state.trafoLfoB.reset();

    // At 0.25 Hz one sample advances the phase by 0.25/48000 of a cycle, far below 1e-3.
    EXPECT_LT (std::abs (secondLfoValue (state.trafoLfoA)), 1.0e-3f);
    EXPECT_LT (std::abs (secondLfoValue (state.trafoLfoB)), 1.0e-3f);
    EXPECT_EQ (state.trafoLfoA.getFrequency(), 0.25f);
    EXPECT_EQ (state.trafoLfoB.getFrequency(), 0.15f);
}

TEST (TrafoLfos, ReachTheirRatesAfterFiftyMilliseconds)
{
    State state;
    designCharacterFilters (state, 48000.0, 512);

    // 2400 samples at 48 kHz are the 50 ms glide.
    for (int i = 0; i < 2400; ++i)
        state.trafoLfoA.processSample (0.0f);

    // Eight seconds at 0.25 Hz are two periods: four sign changes.
    int signChanges = 0;
    float previous = state.trafoLfoA.processSample (0.0f);

    // 8 × 48000 = 384000 samples, eight seconds.
    for (int i = 0; i < 8 * 48000; ++i)
    {
        const float value = state.trafoLfoA.processSample (0.0f);
        signChanges += (value < 0.0f) != (previous < 0.0f) ? 1 : 0;
        previous = value;
    }

    // Three to five changes are allowed because the starting phase decides whether a crossing
    // falls at either edge of the window.
    EXPECT_GE (signChanges, 3);
    EXPECT_LE (signChanges, 5);
}
} // namespace
