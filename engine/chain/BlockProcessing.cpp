// The audio callback: block processing, bypass and declick, meters.

#include "engine/parameters/ParameterMappings.h"
#include "engine/dsp/ProcessorFeatures.h"
#include "engine/parameters/RawParameterDefaults.h"
#include "engine/chain/SignalChain.h"
#include "engine/chain/SignalChainKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using namespace murok;
using namespace murok::ids;

constexpr float silenceLevel = 1.0e-6f;

float switchAmount (bool on) noexcept { return on ? 1.0f : 0.0f; }

// Largest magnitude of some samples, from their bit patterns: for non-negative floats integer order
// is float order, and an integer maximum vectorises. A non-finite sample shows as 0x7f800000 or more.
inline juce::uint32 scanMagnitudeBits (const float* samples, int numSamples) noexcept
{
    juce::uint32 largest = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        juce::uint32 bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        largest = std::max (largest, bits & 0x7fffffffu);
    }

    return largest;
}

#if MUROK_X86_FEATURE_DISPATCH
// The same scan with AVX2, which has an unsigned integer maximum.
__attribute__ ((target ("avx2"))) juce::uint32 scanMagnitudeBitsWithAvx2 (const float* samples, int numSamples) noexcept
{
    return scanMagnitudeBits (samples, numSamples);
}
#endif

juce::uint32 largestMagnitudeBits (const float* samples, int numSamples) noexcept
{
#if MUROK_X86_FEATURE_DISPATCH
    if (processorHasAvx2())
        return scanMagnitudeBitsWithAvx2 (samples, numSamples);
#endif

    return scanMagnitudeBits (samples, numSamples);
}

float floatFromBits (juce::uint32 bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

constexpr juce::uint32 infinityBits = 0x7f800000u;

float peakOf (const float* samples, int numSamples) noexcept
{
    return floatFromBits (std::min (largestMagnitudeBits (samples, numSamples), infinityBits));
}

// Beyond +120 dBFS a sample is no signal but a plug-in upstream on its way to infinity. Bounded
// here, the gains, filters and followers downstream cannot overflow into Inf and then NaN.
constexpr float inputBound = 1.0e6f;

juce::uint32 bitsOf (float value) noexcept
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

const juce::uint32 inputBoundBits = bitsOf (inputBound);

// Largest magnitude of a channel; non-finite samples become 0 and huge ones are bounded first, so
// that nothing from the host can ever poison a filter, a follower or a meter. Ordinary blocks only
// pay for the scan.
float sanitiseAndMeasure (float* samples, int numSamples) noexcept
{
    const juce::uint32 largest = largestMagnitudeBits (samples, numSamples);

    if (largest <= inputBoundBits)
        return floatFromBits (largest);

    for (int i = 0; i < numSamples; ++i)
        samples[i] = std::isfinite (samples[i]) ? std::clamp (samples[i], -inputBound, inputBound) : 0.0f;

    return peakOf (samples, numSamples);
}

float gainReadingDb (float gain) noexcept { return 20.0f * std::log10 (std::clamp (gain, 1.0e-6f, 1.0f)); }

float peakReadingDb (float peak) noexcept
{
    return peak > 0.0f ? std::max (20.0f * std::log10 (peak), -100.0f) : -100.0f;
}

void resetFollowers (SignalChain& p) noexcept
{
    p.characterDsp.resetClampFollowers();
    p.limiterGain = p.limiterGainLeft = p.limiterGainRight = 1.0f;
    p.characterDsp.resetGritFollower();
}

void publishGainReadings (SignalChain& p, const BlockGainMinima& minima, int numChannels) noexcept
{
    const auto clamped = [] (float g) { return std::clamp (g, 1.0e-6f, 1.0f); };
    const size_t right = numChannels > 1 ? 1 : 0;

    const float gains[8] {
        minima.limiter[0],
        minima.limiter[right],
        minima.grit[0],
        minima.grit[right],
        minima.clamp[0],
        minima.clamp[right],
        clamped (clamped (minima.limiter[0]) * clamped (minima.grit[0]) * clamped (minima.clamp[0])),
        clamped (clamped (minima.limiter[right]) * clamped (minima.grit[right]) * clamped (minima.clamp[right])),
    };

    for (size_t i = 0; i < 8; ++i)
        p.gainReductionDb[i].store (gainReadingDb (gains[i]), std::memory_order_relaxed);
}

void publishLevelReadings (SignalChain& p, const juce::AudioBuffer<float>& buffer, int numChannels,
                           const float (&peaks)[2]) noexcept
{
    const int last = buffer.getNumSamples() - 1;
    const bool clear = buffer.hasBeenCleared();
    const int right = numChannels > 1 ? 1 : 0;

    p.lastOutputSample[0] = clear ? 0.0f : buffer.getSample (0, last);
    p.lastOutputSample[1] = clear ? 0.0f : buffer.getSample (right, last);

    p.outputPeakDb[0].exchange (peakReadingDb (peaks[0]));
    p.outputPeakDb[1].exchange (peakReadingDb (peaks[static_cast<size_t> (right)]));
    p.meterUpdateCount.fetch_add (1);
}
} // namespace

void murok::SignalChain::processBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    const int n = buffer.getNumSamples();
    const int c = buffer.getNumChannels();

    if (n <= 0 || c <= 0)
        return;

    if (blockCapacity <= 0 || subBlockLength <= 0 || c > 2 || dryBuffer.getNumChannels() < c)
    {
        if (! buffer.hasBeenCleared())
            buffer.clear();

        return;
    }

    const int k = c;
    const auto raw = [this] (RawParam which) { return readRawParameter (rawParams, which); };

    // Declick: fade from the last output sample into whatever comes now.
    if (declickRequested.exchange (false))
    {
        declickHold[0] = lastOutputSample[0];
        declickHold[1] = k == 2 ? lastOutputSample[1] : lastOutputSample[0];
        declickRamp.setCurrentAndTargetValue (0.0f);
        declickRamp.setTargetValue (1.0f);
    }

    // Bypass crossfade; a block longer than the dry copy can hold jumps instead of fading.
    setTargetIfChanged (bypassRamp, raw (rawBypassOn) > 0.5f ? 0.0f : 1.0f);

    bool bypassFading =
        bypassRamp.isSmoothing() || bypassRamp.getCurrentValue() < 0.9999f || bypassRamp.getTargetValue() < 0.9999f;

    if (bypassFading && (n > blockCapacity || n > dryBuffer.getNumSamples()))
    {
        bypassRamp.setCurrentAndTargetValue (bypassRamp.getTargetValue());
        bypassFading = false;
    }

    const bool fullyBypassed = ! bypassRamp.isSmoothing() && bypassRamp.getCurrentValue() <= 1.0e-4f;

    // Parameter targets, each raw value read once.
    const float highPassHz = hpfSnap (0.0f, filterMaxHz, raw (rawInputHpf));
    const float lowPassHz = lpfSnap (filterMinHz, lpfOff, raw (rawInputLpf));
    const bool highPassOn = highPassHz >= filterMinHz;
    const bool lowPassOn = lowPassHz < lpfOff;

    if (highPassOn)
        setTargetIfChanged (smoothedHpfHz, clampFilterCutoff (highPassHz));

    if (lowPassOn)
        setTargetIfChanged (smoothedLpfHz, clampFilterCutoff (lowPassHz));

    const bool warmOn = raw (rawWarm) > 0.5f;
    const bool claraOn = raw (rawClara) > 0.5f;
    const bool trafoOn = raw (rawTrafo) > 0.5f;
    const bool tubeOn = raw (rawTube) > 0.5f;
    const bool gritOn = raw (rawGrit) > 0.5f;
    const bool fxOn = raw (rawFx) > 0.5f;
    const int modeIndex = static_cast<int> (raw (rawMode));
    const int limiterMode = static_cast<int> (raw (rawSafeLimiterMode));
    const int linkMode = static_cast<int> (raw (rawClampLinkMode));

    const int clipCurve =
        std::max (modeIndex != 0 ? 1 : 0, juce::jlimit (0, 2, devStageOne.load (std::memory_order_relaxed)));
    const int svfOff = juce::jlimit (0, 1, devSvfOff.load (std::memory_order_relaxed));

    setTargetIfChanged (limiterOnAmount, switchAmount (limiterMode != 0));
    setTargetIfChanged (linkAmount, switchAmount (linkMode != 0));

    // A channel-mode change hands the followers over between the linked and per-channel ones. The
    // mono chain uses the linked clamp and the left limiter follower whatever the mode, so in mono
    // there is nothing to hand over (and overwriting them would change the sound).
    if (linkMode != lastLinkMode && k == 1)
    {
        lastLinkMode = linkMode;
    }
    else if (linkMode != lastLinkMode)
    {
        auto& dsp = characterDsp;

        if (linkMode != 0)
        {
            dsp.clampGainLeft = dsp.clampGainRight = dsp.clampGain;
            limiterGainLeft = limiterGainRight = limiterGain;
        }
        else
        {
            dsp.clampGain = std::min (dsp.clampGainLeft, dsp.clampGainRight);
            limiterGain = std::min (limiterGainLeft, limiterGainRight);
        }

        lastLinkMode = linkMode;
    }

    if (limiterMode != lastLimiterMode || std::abs (dspSampleRate - lastLimiterSampleRate) > 0.5f)
    {
        setTargetIfChanged (limiterReleaseCoefficient, limiterReleaseCoefficientFor (limiterMode));
        lastLimiterMode = limiterMode;
        lastLimiterSampleRate = dspSampleRate;
    }

    // A stage switched on starts from cleared memory, as soon as that cannot click.
    warmClearPending = warmClearPending || (warmOn && ! warmWasOn);
    claraClearPending = claraClearPending || (claraOn && ! claraWasOn);
    gritClearPending = gritClearPending || (gritOn && ! gritWasOn);
    fxClearPending = fxClearPending || (fxOn && ! fxWasOn);
    warmWasOn = warmOn;
    claraWasOn = claraOn;
    gritWasOn = gritOn;
    fxWasOn = fxOn;

    setTargetIfChanged (smoothedInputGain, inputGainFromDb (raw (rawInGainDb)));
    setTargetIfChanged (smoothedOutputGain, outputGainFromDb (raw (rawOutGainDb)));
    setTargetIfChanged (hpfEnable, switchAmount (svfOff != 1 && highPassOn));
    setTargetIfChanged (lpfEnable, switchAmount (svfOff != 1 && lowPassOn));
    setTargetIfChanged (smoothedCeilingGain, ceilingGainFromDb (raw (rawClampCeilDb)));
    setTargetIfChanged (warmAmount, switchAmount (warmOn));
    setTargetIfChanged (claraAmount, switchAmount (claraOn));
    setTargetIfChanged (trafoAmount, switchAmount (trafoOn));
    setTargetIfChanged (tubeAmount, switchAmount (tubeOn));
    setTargetIfChanged (gritAmount, switchAmount (gritOn));
    setTargetIfChanged (fxAmount, switchAmount (fxOn));
    setTargetIfChanged (modeAmount, switchAmount (modeIndex != 0));

    // Input peak; non-finite samples are zeroed and huge ones bounded here, before anything else sees them.
    float inputPeaks[2] {};

    if (! buffer.hasBeenCleared())
        for (int ch = 0; ch < k; ++ch)
            inputPeaks[ch] = sanitiseAndMeasure (buffer.getWritePointer (ch), n);

    const bool silent = std::max (inputPeaks[0], inputPeaks[1]) <= silenceLevel;

    const auto clearDue = [silent] (bool& pending, const LinearSmoothedValue& amount) {
        const bool due = pending && (amount.getCurrentValue() <= 0.001f || silent);

        if (due)
            pending = false;

        return due;
    };

    if (clearDue (warmClearPending, warmAmount))
        characterDsp.resetWarmSections (static_cast<size_t> (k));

    if (clearDue (claraClearPending, claraAmount))
        characterDsp.resetClaraFilters (static_cast<size_t> (k));

    if (clearDue (gritClearPending, gritAmount))
        characterDsp.resetGritFollower();

    if (clearDue (fxClearPending, fxAmount))
        characterDsp.resetFxFilters (static_cast<size_t> (k));

    // Slow random drift of the trafo LFO rates, advanced once per block.
    driftCountdown -= n;

    if (driftCountdown < 1)
    {
        driftTarget = (2.0f * driftRandom.nextFloat() - 1.0f) * 0.004f;
        driftCountdown = juce::roundToInt ((0.25f + 0.35f * driftRandom.nextFloat()) * dspSampleRate);
    }

    driftValue = driftSmoothing * driftValue + (1.0f - driftSmoothing) * driftTarget;
    characterDsp.trafoLfoA.setFrequency ((1.0f + driftValue) * 0.25f);
    characterDsp.trafoLfoB.setFrequency ((1.0f + driftValue) * 0.15f);

    setTargetIfChanged (releaseCoefficient, releaseCoefficientFromMs (raw (rawReleaseMs)));

    if (fullyBypassed)
    {
        for (int offset = 0; offset < n; offset += subBlockLength)
        {
            const int m = std::min (subBlockLength, n - offset);
            fillBypassedBuffers (m);
            primeInputFilters (buffer, offset, m, k, svfOff);
        }

        for (auto& reading : gainReductionDb)
            reading.store (0.0f, std::memory_order_relaxed);

        resetFollowers (*this);
        publishLevelReadings (*this, buffer, k, inputPeaks);
        return;
    }

    BlockGainMinima minima;
    bool signalPresent = false;
    float outputPeaks[2] {};
    const bool inputClear = buffer.hasBeenCleared();

    for (int offset = 0; offset < n; offset += subBlockLength)
    {
        const int m = std::min (subBlockLength, n - offset);

        if (bypassFading)
        {
            for (int ch = 0; ch < k; ++ch)
            {
                if (inputClear)
                    juce::FloatVectorOperations::clear (dryBuffer.getWritePointer (ch), m);
                else
                    juce::FloatVectorOperations::copy (dryBuffer.getWritePointer (ch),
                                                       buffer.getReadPointer (ch, offset), m);
            }
        }

        // The raw input of the block so far: the last sub-block sees the whole block's peak.
        if (! signalPresent)
        {
            if (offset + m == n)
                signalPresent = ! silent;
            else if (! inputClear)
                for (int ch = 0; ch < k; ++ch)
                    signalPresent = signalPresent || peakOf (buffer.getReadPointer (ch, offset), m) > silenceLevel;
        }

        fillSmoothedBuffers (m);

        const auto capture = prepareKernelCapture (buffer, offset, m, k, minima, clipCurve, svfOff);

        if (k == 2)
            processStereoKernel (capture);
        else
            processMonoKernel (capture);

        if (! signalPresent)
            resetFollowers (*this);

        const float* declick = parameterBuffers[bufDeclickRamp];
        const float* bypass = parameterBuffers[bufBypassRamp];
        const bool declickFading = (m > 1 && std::abs (declick[m - 1] - declick[0]) > 1.0e-6f) || declick[0] < 0.9999f;

        for (int ch = 0; ch < k; ++ch)
        {
            float* out = buffer.getWritePointer (ch, offset);

            if (bypassFading)
            {
                const float* dry = dryBuffer.getReadPointer (ch);

                for (int i = 0; i < m; ++i)
                    out[i] = dry[i] + (out[i] - dry[i]) * bypass[i];
            }

            if (declickFading)
            {
                const float hold = declickHold[static_cast<size_t> (ch)];

                for (int i = 0; i < m; ++i)
                    out[i] = hold + (out[i] - hold) * declick[i];
            }

            outputPeaks[ch] = std::max (outputPeaks[ch], peakOf (out, m));
        }
    }

    publishGainReadings (*this, minima, k);
    publishLevelReadings (*this, buffer, k, outputPeaks);
}
