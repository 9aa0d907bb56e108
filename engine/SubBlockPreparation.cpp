// What a sub-block prepares for the kernels, and the input-filter work of bypassed sub-blocks.

#include "engine/SignalChainKernels.h"

#include <cmath>

namespace
{
// Compares only the first and last samples, so a value that drifts away and comes back within the
// block reads as still. It is always false for a block of one sample or fewer.
bool movesWithin (const float* values, int numSamples, float tolerance) noexcept
{
    return numSamples > 1 && std::abs (values[numSamples - 1] - values[0]) > tolerance;
}
} // namespace

// Fills a capture with channel pointers and per-sample parameter buffers, then works out which
// controls move across this sub-block. It also has side effects: it resets the limiter gains,
// advances the trafo run-on counter and may set static filter cutoffs.
murok::KernelCapture MuROKAudioProcessor::prepareKernelCapture (juce::AudioBuffer<float>& buffer, int offset, int numSamples,
                                                                int numChannels, murok::BlockGainMinima& minima,
                                                                int clipCurve, int svfOff) noexcept
{
    using namespace murok;

    KernelCapture k { *this, minima };
    const int m = numSamples;

    // The pointers start at the offset, so the kernels index every channel from 0.
    for (int ch = 0; ch < numChannels; ++ch)
        k.channels[static_cast<size_t> (ch)] = buffer.getWritePointer (ch, offset);

    k.numChannels = numChannels;
    k.numSamples = m;

    const auto& b = parameterBuffers;
    k.inputGain = b[bufInputGain];
    k.outputGain = b[bufOutputGain];
    k.highPassHz = b[bufHpfHz];
    k.lowPassHz = b[bufLpfHz];
    k.highPassEnable = b[bufHpfEnable];
    k.lowPassEnable = b[bufLpfEnable];
    k.warm = b[bufWarm];
    k.clara = b[bufClara];
    k.trafo = b[bufTrafo];
    k.tube = b[bufTube];
    k.grit = b[bufGrit];
    k.fx = b[bufFx];
    k.mode = b[bufMode];
    k.limiterOn = b[bufLimiterOn];
    k.limiterRelease = b[bufLimiterRelease];
    k.link = b[bufLink];
    k.release = b[bufReleaseCoefficient];
    k.clipCeiling = b[bufClipCeiling];
    k.followerThreshold = b[bufFollowerThreshold];

    k.clipCeilingNow = clipCeilingNow;
    k.followerThresholdNow = followerThresholdNow;
    k.ceilingMoving = ceilingMoving;
    k.releaseNow = releaseNow;
    k.releaseMoving = releaseMoving;
    k.limiterReleaseNow = limiterReleaseNow;
    k.limiterReleaseMoving = limiterReleaseMoving;
    k.clipCurve = clipCurve;
    k.svfOff = svfOff;

    // Mode counts as moving while its smoother still glides, even if the buffer's endpoints happen
    // to match.
    k.modeMoving = modeAmount.isSmoothing() || movesWithin (k.mode, m, 1.0e-6f);

    // Takes the midpoint of the endpoints, so mode values of 0.2 and 0.6 give 0.4 for both grit
    // coefficients.
    const float meanMode = m > 1 ? 0.5f * (k.mode[0] + k.mode[m - 1]) : k.mode[0];
    k.gritAttack = gritAttackCoefficient (meanMode);
    k.gritRelease = gritReleaseCoefficient (meanMode);

    k.ceilingDbNow = gainToDecibels (clipCeilingNow);
    k.tubeShape = prepareTubeShape();

    k.linkMoving = movesWithin (k.link, m, 1.0e-6f);
    k.firstLink = k.link[0];

    // The limiter stays active while its switch changes anywhere across the block, not only while
    // it is on at the first sample.
    k.limiterActive = movesWithin (k.limiterOn, m, 1.0e-6f) || k.limiterOn[0] > 1.0e-4f;

    // Resetting all three gains to unity means a later activation starts with no leftover
    // reduction.
    if (! k.limiterActive)
        limiterGain = limiterGainLeft = limiterGainRight = 1.0f;

    // The trafo's filter and LFOs run on for about 23 ms (whole sub-blocks) after it falls silent.
    if (k.trafo[0] > 1.0e-4f || (m > 1 && k.trafo[m - 1] > 1.0e-4f) || trafoAmount.isSmoothing())
    {
        // At 48000 Hz this gives round(1104) = 1104 samples. The minimum of 1 keeps the run-on
        // alive at very low rates.
        trafoRunOn = std::max (1, static_cast<int> (std::round (0.023f * dspSampleRate)));
        k.trafoRunning = true;
    }
    else if (trafoRunOn >= 1)
    {
        // Counts down by the sub-block length and stops at 0. With 1104 samples and m = 512, it
        // reaches 592, then 80, then 0, so the third silent sub-block stops running. When the
        // counter is already 0, neither branch runs.
        trafoRunOn = std::max (trafoRunOn - m, 0);
        k.trafoRunning = trafoRunOn > 0;
    }

    k.highPassMoving = smoothedHpfHz.isSmoothing() || movesWithin (k.highPassHz, m, 1.0e-5f);
    k.lowPassMoving = smoothedLpfHz.isSmoothing() || movesWithin (k.lowPassHz, m, 1.0e-5f);

    // Static cutoffs are set once, from the first sample. Moving cutoffs are left for per-sample
    // refresh.
    if (svfOff != 1 && ! k.highPassMoving && ! k.lowPassMoving)
    {
        setInputFilterCutoffs (k.highPassHz[0], k.lowPassHz[0], numChannels);
        cutoffRefreshCounter = 0;
    }

    return k;
}

bool MuROKAudioProcessor::tickCutoffRefresh (bool force) noexcept
{
    return murok::tickCutoffRefresh (cutoffRefreshCounter, force);
}

// Runs input gain and both filters over the range only to advance the filter state. The buffer
// itself is never written.
void MuROKAudioProcessor::primeInputFilters (const juce::AudioBuffer<float>& buffer, int offset, int numSamples,
                                             int numChannels, int svfOff) noexcept
{
    using namespace murok;

    if (svfOff > 0)
        return;

    const float* highPassHz = parameterBuffers[bufHpfHz];
    const float* lowPassHz = parameterBuffers[bufLpfHz];
    const float* inputGain = parameterBuffers[bufInputGain];

    // Only the buffers tell whether a cutoff glides here.
    const bool highPassMoving = movesWithin (highPassHz, numSamples, 1.0e-5f);
    const bool lowPassMoving = movesWithin (lowPassHz, numSamples, 1.0e-5f);

    if (! highPassMoving && ! lowPassMoving)
    {
        setInputFilterCutoffs (highPassHz[0], lowPassHz[0], numChannels);
        cutoffRefreshCounter = 0;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // Refreshing moving cutoffs depends on the counter, and the last sample passes true as the
        // force flag.
        if ((highPassMoving || lowPassMoving) && tickCutoffRefresh (i == numSamples - 1))
            setInputFilterCutoffs (highPassHz[i], lowPassHz[i], numChannels);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto c = static_cast<size_t> (ch);
            const float x = buffer.getSample (ch, offset + i) * inputGain[i];
            // The filtered result is discarded.
            inputLowPass[c].processSample (0, inputHighPass[c].processSample (0, x));
        }
    }
}
