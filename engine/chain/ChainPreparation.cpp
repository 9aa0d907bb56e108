// Preparing, releasing and resetting the processor's signal-chain state.

#include "engine/dsp/CharacterFilterDesign.h"
#include "engine/chain/SignalChain.h"
#include "engine/parameters/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace
{
// Large enough that nearly every host block runs as one sub-block with buffers that never grow.
constexpr int minimumBlockCapacity = 32768;

constexpr double declickSeconds = 0.015;
} // namespace

void murok::SignalChain::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock, int numChannels)
{
    // A missing or nonsensical host rate must not reach a filter design or a ramp length.
    const double rate = sampleRate > 1.0 ? sampleRate : 1.0;
    dspSampleRate = static_cast<float> (rate);
    blockCapacity = std::max (maximumExpectedSamplesPerBlock, minimumBlockCapacity);

    tubeMakeupGain = std::pow (10.0f, 0.015f);
    updateTubeWindows();

    // Every ramp length for the new rate, each parameter's from the parameter table.
    forEachParameterRamp ([rate] (const Smoothing& smoothing, auto& value) { value.reset (rate, smoothing.seconds); });

    declickRamp.reset (rate, declickSeconds);

    // Seed every value from the parameters, so the first block does not ramp from the defaults. The
    // developer's filter bypass fades the filters out in the first block.
    const auto targets = readParameterTargets (false);
    forEachParameterRamp ([&targets] (const Smoothing& smoothing, auto& value) {
        value.setCurrentAndTargetValue (targets.ramp[smoothing.buffer]);
    });

    declickRamp.setCurrentAndTargetValue (1.0f);
    lastLimiterMode = targets.limiterMode;
    lastLimiterSampleRate = dspSampleRate;
    lastLinkMode = targets.linkMode;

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
    setInputFilterCutoffs (targets.ramp[bufHpfHz], targets.ramp[bufLpfHz], numChannels);
    cutoffRefreshCounter = 0;

    murok::designCharacterFilters (characterDsp, rate, maximumExpectedSamplesPerBlock);
    characterDsp.resetGritFollower();

    characterDsp.resetClampFollowers();
    limiterGain = limiterGainLeft = limiterGainRight = 1.0f;

    // The seeds above ignore the developer's filter bypass, and the rate moved the coefficients.
    noteParametersChanged();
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
    noteParametersChanged();
}

void murok::SignalChain::allocateParameterBuffers (int length)
{
    subBlockLength = std::max (length, 1);
    fillCache.fill ({});

    for (auto& buffer : parameterBuffers)
        buffer.allocate (static_cast<size_t> (subBlockLength), true);
}
