// The audio callback: block processing, bypass and declick, meters.

#include "engine/dsp/ProcessorFeatures.h"
#include "engine/chain/SignalChain.h"
#include "engine/chain/SignalChainKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using namespace murok;

constexpr float silenceLevel = 1.0e-6f;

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
                           const std::array<float, 2>& peaks) noexcept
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

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    if (numSamples <= 0 || numChannels <= 0)
        return;

    if (! canProcess (numChannels))
    {
        if (! buffer.hasBeenCleared())
            buffer.clear();

        return;
    }

    startRequestedDeclick (numChannels);

    const int svfOff = juce::jlimit (0, 1, devSvfOff.load (std::memory_order_relaxed));
    followChangedParameters (svfOff);
    const auto& targets = currentTargets;

    const auto bypass = followBypass (numSamples);
    handOverFollowersOnLinkChange (targets.linkMode, numChannels);
    noteStagesSwitchedOn (targets);

    const auto inputPeaks = sanitiseInput (buffer, numChannels);
    const bool silent = std::max (inputPeaks[0], inputPeaks[1]) <= silenceLevel;
    clearStagesSwitchedOn (silent, numChannels);
    advanceTrafoDrift (numSamples);

    if (bypass.full)
    {
        primeBypassedBlock (buffer, numChannels, svfOff, inputPeaks);
        return;
    }

    const int clipCurve =
        std::max (targets.modeIndex != 0 ? 1 : 0, juce::jlimit (0, 2, devStageOne.load (std::memory_order_relaxed)));
    processSubBlocks (buffer, numChannels, { clipCurve, svfOff, bypass.fading, silent });
}

bool murok::SignalChain::canProcess (int numChannels) const noexcept
{
    return blockCapacity > 0 && subBlockLength > 0 && numChannels <= 2 && dryBuffer.getNumChannels() >= numChannels;
}

// Declick: fade from the last output sample into whatever comes now.
void murok::SignalChain::startRequestedDeclick (int numChannels) noexcept
{
    if (! declickRequested.exchange (false))
        return;

    declickHold[0] = lastOutputSample[0];
    declickHold[1] = numChannels == 2 ? lastOutputSample[1] : lastOutputSample[0];
    declickRamp.setCurrentAndTargetValue (0.0f);
    declickRamp.setTargetValue (1.0f);
}

// Reading and converting every value costs hundreds of instructions, and in most blocks nothing has
// changed. The flag is cleared before the values are read, so a value stored meanwhile is read again
// in the next block.
void murok::SignalChain::followChangedParameters (int svfOff) noexcept
{
    if (! parametersChanged.exchange (false, std::memory_order_acquire) && svfOff == targetsSvfOff)
        return;

    currentTargets = readParameterTargets (svfOff == 1);
    targetsSvfOff = svfOff;
    ++targetReads;
    followParameterTargets (currentTargets);
}

void murok::SignalChain::followParameterTargets (const ParameterTargets& targets) noexcept
{
    forEachParameterRamp ([&targets] (const Smoothing& smoothing, auto& value) {
        if (! targets.held[smoothing.buffer])
            setTargetIfChanged (value, targets.ramp[smoothing.buffer]);
    });

    if (! targets.held[bufLimiterRelease])
    {
        lastLimiterMode = targets.limiterMode;
        lastLimiterSampleRate = dspSampleRate;
    }
}

// The bypass crossfade; a block longer than the dry copy can hold jumps instead of fading.
murok::SignalChain::BypassState murok::SignalChain::followBypass (int numSamples) noexcept
{
    bool fading =
        bypassRamp.isSmoothing() || bypassRamp.getCurrentValue() < 0.9999f || bypassRamp.getTargetValue() < 0.9999f;

    if (fading && (numSamples > blockCapacity || numSamples > dryBuffer.getNumSamples()))
    {
        bypassRamp.setCurrentAndTargetValue (bypassRamp.getTargetValue());
        fading = false;
    }

    return { fading, ! bypassRamp.isSmoothing() && bypassRamp.getCurrentValue() <= 1.0e-4f };
}

// A channel-mode change hands the followers over between the linked and per-channel ones. The mono
// chain uses the linked clamp and the left limiter follower whatever the mode, so in mono there is
// nothing to hand over (and overwriting them would change the sound).
void murok::SignalChain::handOverFollowersOnLinkChange (int linkMode, int numChannels) noexcept
{
    if (linkMode == lastLinkMode)
        return;

    if (numChannels != 1)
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
    }

    lastLinkMode = linkMode;
}

// A stage switched on starts from cleared memory, as soon as that cannot click.
void murok::SignalChain::noteStagesSwitchedOn (const ParameterTargets& targets) noexcept
{
    warmClearPending = warmClearPending || (targets.warmOn && ! warmWasOn);
    claraClearPending = claraClearPending || (targets.claraOn && ! claraWasOn);
    gritClearPending = gritClearPending || (targets.gritOn && ! gritWasOn);
    fxClearPending = fxClearPending || (targets.fxOn && ! fxWasOn);
    warmWasOn = targets.warmOn;
    claraWasOn = targets.claraOn;
    gritWasOn = targets.gritOn;
    fxWasOn = targets.fxOn;
}

void murok::SignalChain::clearStagesSwitchedOn (bool silent, int numChannels) noexcept
{
    const auto clearDue = [silent] (bool& pending, const LinearSmoothedValue& amount) {
        const bool due = pending && (amount.getCurrentValue() <= 0.001f || silent);

        if (due)
            pending = false;

        return due;
    };

    const auto channels = static_cast<size_t> (numChannels);

    if (clearDue (warmClearPending, warmAmount))
        characterDsp.resetWarmSections (channels);

    if (clearDue (claraClearPending, claraAmount))
        characterDsp.resetClaraFilters (channels);

    if (clearDue (gritClearPending, gritAmount))
        characterDsp.resetGritFollower();

    if (clearDue (fxClearPending, fxAmount))
        characterDsp.resetFxFilters (channels);
}

// Input peaks; non-finite samples are zeroed and huge ones bounded here, before anything else sees them.
std::array<float, 2> murok::SignalChain::sanitiseInput (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    std::array<float, 2> peaks {};

    if (! buffer.hasBeenCleared())
        for (int ch = 0; ch < numChannels; ++ch)
            peaks[(size_t) ch] = sanitiseAndMeasure (buffer.getWritePointer (ch), buffer.getNumSamples());

    return peaks;
}

// Slow random drift of the trafo LFO rates, advanced once per block.
void murok::SignalChain::advanceTrafoDrift (int numSamples) noexcept
{
    driftCountdown -= numSamples;

    if (driftCountdown < 1)
    {
        driftTarget = (2.0f * driftRandom.nextFloat() - 1.0f) * 0.004f;
        driftCountdown = juce::roundToInt ((0.25f + 0.35f * driftRandom.nextFloat()) * dspSampleRate);
    }

    driftValue = driftSmoothing * driftValue + (1.0f - driftSmoothing) * driftTarget;
    characterDsp.trafoLfoA.setFrequency ((1.0f + driftValue) * 0.25f);
    characterDsp.trafoLfoB.setFrequency ((1.0f + driftValue) * 0.15f);
}

// A fully bypassed block leaves the audio alone and only keeps the input filters current.
void murok::SignalChain::primeBypassedBlock (const juce::AudioBuffer<float>& buffer, int numChannels, int svfOff,
                                             const std::array<float, 2>& inputPeaks) noexcept
{
    const int numSamples = buffer.getNumSamples();

    for (int offset = 0; offset < numSamples; offset += subBlockLength)
    {
        const int m = std::min (subBlockLength, numSamples - offset);
        fillBypassedBuffers (m);
        primeInputFilters (buffer, offset, m, numChannels, svfOff);
    }

    for (auto& reading : gainReductionDb)
        reading.store (0.0f, std::memory_order_relaxed);

    resetFollowers (*this);
    publishLevelReadings (*this, buffer, numChannels, inputPeaks);
}

void murok::SignalChain::processSubBlocks (juce::AudioBuffer<float>& buffer, int numChannels,
                                           const SubBlockSettings& settings) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const bool inputClear = buffer.hasBeenCleared();
    BlockGainMinima minima;
    bool signalPresent = false;
    std::array<float, 2> outputPeaks {};

    for (int offset = 0; offset < numSamples; offset += subBlockLength)
    {
        const int m = std::min (subBlockLength, numSamples - offset);

        if (settings.bypassFading)
            keepDryCopy (buffer, offset, m, numChannels, inputClear);

        // The raw input of the block so far: the last sub-block sees the whole block's peak.
        if (! signalPresent)
        {
            if (offset + m == numSamples)
                signalPresent = ! settings.silent;
            else if (! inputClear)
                for (int ch = 0; ch < numChannels; ++ch)
                    signalPresent = signalPresent || peakOf (buffer.getReadPointer (ch, offset), m) > silenceLevel;
        }

        fillSmoothedBuffers (m);

        const auto capture =
            prepareKernelCapture (buffer, offset, m, numChannels, minima, settings.clipCurve, settings.svfOff);

        if (numChannels == 2)
            processStereoKernel (capture);
        else
            processMonoKernel (capture);

        if (! signalPresent)
            resetFollowers (*this);

        fadeSubBlockOutput (buffer, offset, m, numChannels, settings.bypassFading, outputPeaks);
    }

    publishGainReadings (*this, minima, numChannels);
    publishLevelReadings (*this, buffer, numChannels, outputPeaks);
}

void murok::SignalChain::keepDryCopy (const juce::AudioBuffer<float>& buffer, int offset, int numSamples,
                                      int numChannels, bool inputClear) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
    {
        if (inputClear)
            juce::FloatVectorOperations::clear (dryBuffer.getWritePointer (ch), numSamples);
        else
            juce::FloatVectorOperations::copy (dryBuffer.getWritePointer (ch), buffer.getReadPointer (ch, offset),
                                               numSamples);
    }
}

// The bypass and declick crossfades over a processed sub-block, and its output peaks.
void murok::SignalChain::fadeSubBlockOutput (juce::AudioBuffer<float>& buffer, int offset, int numSamples,
                                             int numChannels, bool bypassFading,
                                             std::array<float, 2>& outputPeaks) noexcept
{
    const int m = numSamples;
    const float* declick = parameterBuffers[bufDeclickRamp];
    const float* bypass = parameterBuffers[bufBypassRamp];
    const bool declickFading = (m > 1 && std::abs (declick[m - 1] - declick[0]) > 1.0e-6f) || declick[0] < 0.9999f;

    for (int ch = 0; ch < numChannels; ++ch)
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

        outputPeaks[(size_t) ch] = std::max (outputPeaks[(size_t) ch], peakOf (out, m));
    }
}
