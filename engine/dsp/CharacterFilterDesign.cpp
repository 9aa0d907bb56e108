// Prepare-time design of the character stages' filters and LFOs.

#include "engine/dsp/CharacterFilterDesign.h"

#include <cmath>

namespace murok
{
namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;

    // Every coefficient is divided by a0, which leaves a0 implied as 1 and returns b0, b1, b2, a1,
    // a2.
    BiquadCoefficients normalised (double b0, double b1, double b2, double a0, double a1, double a2) noexcept
    {
        return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
    }

    BiquadCoefficients lowShelf (double sampleRate, double frequency, double gainFactor) noexcept
    {
        // A is the square root of the linear gain; 10^0.3 (about 1.995, +6 dB) gives A of about
        // 1.413.
        const double A = std::sqrt (gainFactor);
        const double w = 2.0 * pi * frequency / sampleRate;
        const double cosW = std::cos (w);
        // The sin(w) times sqrt(A) term fixes the shelf's slope in place of a free Q.
        const double beta = std::sin (w) * std::sqrt (A); // Q 1

        return normalised (A * ((A + 1.0) - (A - 1.0) * cosW + beta), 2.0 * A * ((A - 1.0) - (A + 1.0) * cosW),
                           A * ((A + 1.0) - (A - 1.0) * cosW - beta), (A + 1.0) + (A - 1.0) * cosW + beta,
                           -2.0 * ((A - 1.0) + (A + 1.0) * cosW), (A + 1.0) + (A - 1.0) * cosW - beta);
    }

    BiquadCoefficients peak (double sampleRate, double frequency, double q, double gainFactor) noexcept
    {
        // A gain factor above 1 boosts; 10^0.075 (about 1.189, +1.5 dB) gives A of about 1.090.
        const double A = std::sqrt (gainFactor);
        const double w = 2.0 * pi * frequency / sampleRate;
        const double alpha = std::sin (w) / (2.0 * q);
        const double c = -2.0 * std::cos (w);

        return normalised (1.0 + alpha * A, c, 1.0 - alpha * A, 1.0 + alpha / A, c, 1.0 - alpha / A);
    }

    BiquadCoefficients lowPass (double sampleRate, double frequency, double q) noexcept
    {
        // n is the cotangent of pi f / fs. At f = fs/4, n = 1, and with q 0.707, c = 1 / (2 +
        // 1.414), about 0.293.
        const double n = 1.0 / std::tan (pi * frequency / sampleRate);
        const double c = 1.0 / (1.0 + n / q + n * n);
        return { c, 2.0 * c, c, 2.0 * c * (1.0 - n * n), c * (1.0 - n / q + n * n) };
    }

    BiquadCoefficients highPass (double sampleRate, double frequency, double q) noexcept
    {
        // The high-pass takes the tangent instead, flips b1's sign and gives a1 as 2c(n² − 1).
        const double n = std::tan (pi * frequency / sampleRate);
        const double c = 1.0 / (1.0 + n / q + n * n);
        return { c, -2.0 * c, c, 2.0 * c * (n * n - 1.0), c * (1.0 - n / q + n * n) };
    }

    using CoefficientsPtr = juce::dsp::IIR::Coefficients<float>::Ptr;

    // One coefficient object shared by every channel's filter.
    void assign (CharacterDspState::ChannelFilters& filters, const CoefficientsPtr& coefficients)
    {
        for (auto& filter : filters)
        {
            // Every channel holds the same coefficient object; reset then clears its state.
            filter.coefficients = coefficients;
            filter.reset();
        }
    }

    void prepareLfo (CharacterDspState::Lfo& lfo, double sampleRate, int maximumBlockSize, float frequencyHz)
    {
        // The block size is kept at least 1, on one channel.
        lfo.prepare ({ sampleRate, static_cast<juce::uint32> (std::max (maximumBlockSize, 1)), 1 });
        lfo.setFrequency (frequencyHz); // glides over the oscillator's 50 ms ramp
        // A 128-point sine table.
        lfo.initialise ([] (float x) { return std::sin (x); }, 128);
    }
} // namespace

double limitDesignFrequency (double frequencyHz, double sampleRate) noexcept
{
    // Caps the frequency at a fixed fraction of the sample rate, so design frequencies stay below
    // the rate's limit at low rates.
    return std::min (frequencyHz, maxDesignFrequencyRatio * sampleRate);
}

BiquadCoefficients designWarmSection (CharacterDspState::WarmKind kind, double sampleRate) noexcept
{
    const auto limited = [sampleRate] (double hz) { return limitDesignFrequency (hz, sampleRate); };

    switch (kind)
    {
        case CharacterDspState::warmLowShelf:
            return lowShelf (sampleRate, limited (130.0), std::pow (10.0, 0.3));
        case CharacterDspState::warmPresence:
            return peak (sampleRate, limited (1000.0), 0.3, std::pow (10.0, 0.075));
        case CharacterDspState::warmLowPass:
            return lowPass (sampleRate, limited (8000.0), 0.707);
        case CharacterDspState::warmHighPass:
            return highPass (sampleRate, limited (45.0), 2.0);
        // Not a section, so it falls through to value-initialised coefficients.
        case CharacterDspState::numWarmKinds:
            break;
    }

    return {};
}

void designCharacterFilters (CharacterDspState& state, double sampleRate, int maximumBlockSize)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    // A zero or negative rate is replaced by 1 so the design never divides by it.
    const double fs = sampleRate > 1.0 ? sampleRate : 1.0;
    const auto limited = [fs] (double hz) { return static_cast<float> (limitDesignFrequency (hz, fs)); };

    // Every channel is designed, so a channel count that changes without a new preparation never
    // meets an undesigned section.
    for (size_t kind = 0; kind < CharacterDspState::numWarmKinds; ++kind)
    {
        const auto coefficients = designWarmSection (static_cast<CharacterDspState::WarmKind> (kind), fs);

        for (auto& section : state.warmSections[kind])
        {
            section.setCoefficients (coefficients);
            section.reset();
        }
    }

    // 75 Hz low shelf, Q 1, gain factor 10^0.075 (+1.5 dB).
    assign (state.trafoShelf, Coefficients::makeLowShelf (fs, limited (75.0), 1.0f, std::pow (10.0f, 0.075f)));

    // The two trafo LFOs run at 0.25 Hz and 0.15 Hz.
    prepareLfo (state.trafoLfoA, fs, maximumBlockSize, 0.25f);
    prepareLfo (state.trafoLfoB, fs, maximumBlockSize, 0.15f);

    assign (state.fxBandA.highPass, Coefficients::makeHighPass (fs, limited (350.0), 0.707f));
    assign (state.fxBandA.lowPass, Coefficients::makeLowPass (fs, limited (3000.0), 0.707f));
    assign (state.fxBandB.highPass, Coefficients::makeHighPass (fs, limited (500.0), 0.707f));
    assign (state.fxBandB.lowPass, Coefficients::makeLowPass (fs, limited (2200.0), 0.707f));

    // Gain factors 10^0.15 and 10^0.25 are +3 dB and +5 dB.
    assign (state.claraPeakModern,
            Coefficients::makePeakFilter (fs, limited (3000.0), 0.707f, std::pow (10.0f, 0.15f)));
    assign (state.claraPeakVintage, Coefficients::makePeakFilter (fs, limited (2400.0), 0.9f, std::pow (10.0f, 0.25f)));

    // Design also restarts the grit and clamp followers at unity gain.
    state.resetGritFollower();
    state.resetClampFollowers();
}
} // namespace murok
