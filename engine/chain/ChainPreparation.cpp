// Preparing, releasing and resetting the processor's signal-chain state.

#include "engine/dsp/CharacterFilterDesign.h"
#include "engine/chain/SignalChain.h"
#include "engine/parameters/ParameterMappings.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RawParameterDefaults.h"

#include <algorithm>
#include <cmath>

namespace
{
// Large enough that nearly every host block runs as one sub-block with buffers that never grow.
constexpr int minimumBlockCapacity = 32768;

constexpr double declickSeconds = 0.015;

float switchAmount (float rawValue) noexcept { return rawValue > 0.5f ? 1.0f : 0.0f; }
} // namespace

void murok::SignalChain::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock, int numChannels)
{
    using namespace murok::ids;

    // A missing or nonsensical host rate must not reach a filter design or a ramp length.
    const double rate = sampleRate > 1.0 ? sampleRate : 1.0;
    dspSampleRate = static_cast<float> (rate);
    blockCapacity = std::max (maximumExpectedSamplesPerBlock, minimumBlockCapacity);

    tubeMakeupGain = std::pow (10.0f, 0.015f);
    updateTubeWindows();

    // Every ramp length for the new rate, each parameter's from the parameter table.
    for (const auto& facts : murok::parameterTable)
        for (const auto& smoothing : facts.smoothing)
            withSmoothedValue (smoothing.buffer,
                               [rate, &smoothing] (auto& value) { value.reset (rate, smoothing.seconds); });

    declickRamp.reset (rate, declickSeconds);

    // Seed every value from the parameters, so the first block does not ramp from the defaults.
    const auto raw = [this] (RawParam p) { return readRawParameter (rawParams, p); };

    smoothedInputGain.setCurrentAndTargetValue (inputGainFromDb (raw (rawInGainDb)));
    smoothedOutputGain.setCurrentAndTargetValue (outputGainFromDb (raw (rawOutGainDb)));

    const float highPassHz = murok::hpfSnap (0.0f, murok::filterMaxHz, raw (rawInputHpf));
    const float lowPassHz = murok::lpfSnap (murok::filterMinHz, murok::lpfOff, raw (rawInputLpf));
    const bool highPassOn = highPassHz >= murok::filterMinHz;
    const bool lowPassOn = lowPassHz < murok::lpfOff;
    const float highPassCutoff = clampFilterCutoff (std::max (highPassHz, murok::filterMinHz));
    const float lowPassCutoff = clampFilterCutoff (lowPassOn ? lowPassHz : murok::filterMaxHz);

    smoothedHpfHz.setCurrentAndTargetValue (highPassCutoff);
    hpfEnable.setCurrentAndTargetValue (highPassOn ? 1.0f : 0.0f);
    smoothedLpfHz.setCurrentAndTargetValue (lowPassCutoff);
    lpfEnable.setCurrentAndTargetValue (lowPassOn ? 1.0f : 0.0f);

    smoothedCeilingGain.setCurrentAndTargetValue (ceilingGainFromDb (raw (rawClampCeilDb)));
    releaseCoefficient.setCurrentAndTargetValue (releaseCoefficientFromMs (raw (rawReleaseMs)));

    warmAmount.setCurrentAndTargetValue (switchAmount (raw (rawWarm)));
    trafoAmount.setCurrentAndTargetValue (switchAmount (raw (rawTrafo)));
    tubeAmount.setCurrentAndTargetValue (switchAmount (raw (rawTube)));
    claraAmount.setCurrentAndTargetValue (switchAmount (raw (rawClara)));
    gritAmount.setCurrentAndTargetValue (switchAmount (raw (rawGrit)));
    fxAmount.setCurrentAndTargetValue (switchAmount (raw (rawFx)));
    modeAmount.setCurrentAndTargetValue (switchAmount (raw (rawMode)));
    declickRamp.setCurrentAndTargetValue (1.0f);

    characterDsp.resetClampFollowers();
    limiterGain = limiterGainLeft = limiterGainRight = 1.0f;
    characterDsp.resetGritFollower();
    warmClearPending = claraClearPending = gritClearPending = fxClearPending = false;
    declickRequested.store (false);
    declickHold.fill (0.0f);
    lastOutputSample.fill (0.0f);

    driftRandom.setSeedRandomly();
    driftSmoothing = static_cast<float> (std::pow (0.5, 1.0 / (3.0 * rate)));
    driftValue = driftTarget = 0.0f;
    driftCountdown = juce::roundToInt ((0.25f + 0.35f * driftRandom.nextFloat()) * dspSampleRate);

    if (dryBuffer.getNumChannels() != 2 || dryBuffer.getNumSamples() != blockCapacity)
        dryBuffer.setSize (2, blockCapacity, false, false, true);

    allocateParameterBuffers (blockCapacity);

    const juce::dsp::ProcessSpec filterSpec { rate, static_cast<juce::uint32> (blockCapacity), 1 };

    for (size_t ch = 0; ch < inputHighPass.size(); ++ch)
    {
        inputHighPass[ch].prepare (filterSpec);
        inputHighPass[ch].reset();
        inputLowPass[ch].prepare (filterSpec);
        inputLowPass[ch].reset();
    }

    initInputFilters (numChannels);
    setInputFilterCutoffs (highPassCutoff, lowPassCutoff, numChannels);
    cutoffRefreshCounter = 0;

    murok::designCharacterFilters (characterDsp, rate, maximumExpectedSamplesPerBlock);
    characterDsp.resetGritFollower();

    bypassRamp.setCurrentAndTargetValue (raw (rawBypassOn) > 0.5f ? 0.0f : 1.0f);

    const int limiterMode = static_cast<int> (raw (rawSafeLimiterMode));
    lastLimiterMode = limiterMode;
    lastLimiterSampleRate = dspSampleRate;
    limiterReleaseCoefficient.setCurrentAndTargetValue (limiterReleaseCoefficientFor (limiterMode));
    limiterOnAmount.setCurrentAndTargetValue (limiterMode != 0 ? 1.0f : 0.0f);

    lastLinkMode = static_cast<int> (raw (rawClampLinkMode));
    linkAmount.setCurrentAndTargetValue (lastLinkMode != 0 ? 1.0f : 0.0f);

    characterDsp.resetClampFollowers();
    limiterGain = limiterGainLeft = limiterGainRight = 1.0f;
}

void murok::SignalChain::resetDspState() noexcept
{
    characterDsp.resetClampFollowers();
    limiterGain = limiterGainLeft = limiterGainRight = 1.0f;
    characterDsp.resetGritFollower();
    declickHold.fill (0.0f);
    lastOutputSample.fill (0.0f);

    characterDsp.trafoLfoA.reset();
    characterDsp.trafoLfoB.reset();

    for (size_t ch = 0; ch < inputHighPass.size(); ++ch)
    {
        inputHighPass[ch].reset();
        inputLowPass[ch].reset();
    }

    constexpr auto allChannels = murok::CharacterDspState::maxChannels;
    characterDsp.resetWarmSections (allChannels);
    characterDsp.resetTrafoShelf (allChannels);
    characterDsp.resetFxFilters (allChannels);
    characterDsp.resetClaraFilters (allChannels);
}

void murok::SignalChain::allocateParameterBuffers (int length)
{
    subBlockLength = std::max (length, 1);
    fillCache.fill ({});

    for (auto& buffer : parameterBuffers)
        buffer.allocate (static_cast<size_t> (subBlockLength), true);
}
