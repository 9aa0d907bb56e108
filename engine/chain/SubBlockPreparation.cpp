// What a sub-block prepares for the kernels, and the input-filter work of bypassed sub-blocks.

#include "engine/chain/ChunkedFilterPriming.h"
#include "engine/chain/SignalChain.h"
#include "engine/chain/SignalChainKernels.h"
#include "engine/dsp/GritCurves.h"

#include <cmath>

namespace
{
// Only the two ends are compared, which is enough for a linear ramp; a one-sample sub-block never
// counts as moving. For example, ends 1.0 and 1.00002 with tolerance 1.0e-5 differ by 2.0e-5, so
// the values move.
bool movesWithin (const float* values, int numSamples, float tolerance) noexcept
{
    return numSamples > 1 && std::abs (values[numSamples - 1] - values[0]) > tolerance;
}

// A ramp is linear within a sub-block, so its ends bound every value in between.
bool soundsWithin (const float* amounts, int numSamples) noexcept
{
    // There is no length check, so with one sample both reads are index 0. Either end above 1.0e-4
    // makes the stage count as sounding.
    return amounts[0] > 1.0e-4f || amounts[numSamples - 1] > 1.0e-4f;
}

// The input gain into the high-pass and its output straight into the low-pass, for every sample
// and channel; the outputs are discarded, only the filter states move on.
template <typename Sample>
void primeChannels (murok::SignalChain& p, const juce::AudioBuffer<float>& buffer, int offset, int numSamples,
                    int numChannels) noexcept
{
    using namespace murok;

    // Local sections loaded from both channel slots' states, run over the sub-block, then stored
    // back, so the chain's filter memory carries through this loop.
    dsp::TptSection<Sample> highPass, lowPass;
    // Channel 0's coefficients are reloaded after each cutoff change and serve both channels.
    const auto takeCoefficients = [&] {
        highPass.setCoefficients (p.inputHighPass[0].getCoefficients());
        lowPass.setCoefficients (p.inputLowPass[0].getCoefficients());
    };

    highPass.prepare (p.inputHighPass[0].getCoefficients(), p.inputHighPass[0].state, p.inputHighPass[1].state);
    lowPass.prepare (p.inputLowPass[0].getCoefficients(), p.inputLowPass[0].state, p.inputLowPass[1].state);

    const float* left = buffer.getReadPointer (0, offset);
    // With one channel this reads channel 0 again, so the mono gather sees the same samples twice.
    const float* right = buffer.getReadPointer (numChannels - 1, offset);
    const float* inputGain = p.parameterBuffers[bufInputGain];
    const float* highPassHz = p.parameterBuffers[bufHpfHz];
    const float* lowPassHz = p.parameterBuffers[bufLpfHz];

    for (int i = 0; i < numSamples; ++i)
    {
        // While gliding, coefficients refresh on every 32nd sample. The last sample is forced so
        // the filters leave the sub-block on its final cutoffs. The counter lives in the chain, so
        // the cadence carries across sub-blocks.
        if (tickCutoffRefresh (p.cutoffRefreshCounter, i == numSamples - 1))
        {
            p.setInputFilterCutoffs (highPassHz[i], lowPassHz[i], numChannels);
            takeCoefficients();
        }

        // The input gain is applied before the high-pass, whose high-pass output feeds the
        // low-pass.
        const Sample x = dsp::gather<Sample> (left[i], right[i]) * dsp::splat<Sample> (inputGain[i]);
        lowPass.process (highPass.process (x).highPass);
    }

    highPass.store (p.inputHighPass[0].state, p.inputHighPass[1].state);
    lowPass.store (p.inputLowPass[0].state, p.inputLowPass[1].state);
}
} // namespace

// It reads the buffers and the scalar values (clipCeilingNow, releaseNow and the like) that
// fillSmoothedBuffers writes, so that fill must run first for the same sub-block.
murok::KernelCapture murok::SignalChain::prepareKernelCapture (juce::AudioBuffer<float>& buffer, int offset,
                                                               int numSamples, int numChannels,
                                                               murok::BlockGainMinima& minima, int clipCurve,
                                                               int svfOff) noexcept
{
    using namespace murok;

    KernelCapture k { *this, minima };
    const int m = numSamples;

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

    // The mode still counts as moving while its smoother runs, even if the buffer's ends look
    // equal.
    k.modeMoving = modeAmount.isSmoothing() || movesWithin (k.mode, m, 1.0e-6f);

    // The grit coefficients take the mean of the ramp's ends; mode 0.2 to 0.6 gives 0.4.
    const float meanMode = m > 1 ? 0.5f * (k.mode[0] + k.mode[m - 1]) : k.mode[0];
    k.gritAttack = gritAttackCoefficient (meanMode);
    k.gritRelease = gritReleaseCoefficient (meanMode);

    k.ceilingDbNow = gainToDecibels (clipCeilingNow);
    k.tubeShape = prepareTubeShape();

    k.linkMoving = movesWithin (k.link, m, 1.0e-6f);
    k.firstLink = k.link[0];

    // Active when the on-flag ramps or starts above 1.0e-4. When inactive, the limiter gains reset
    // to unity, so re-enabling starts with no reduction.
    k.limiterActive = movesWithin (k.limiterOn, m, 1.0e-6f) || k.limiterOn[0] > 1.0e-4f;

    if (! k.limiterActive)
        limiterGain = limiterGainLeft = limiterGainRight = 1.0f;

    // The trafo's filter and LFOs run on for about 23 ms (whole sub-blocks) after it falls silent.
    if (k.trafo[0] > 1.0e-4f || (m > 1 && k.trafo[m - 1] > 1.0e-4f) || trafoAmount.isSmoothing())
    {
        // At 48000 Hz this is round(1104) = 1104 samples. With 256-sample sub-blocks, quiet blocks
        // leave 848, 592, 336 and 80 (running), then 0 (stopped).
        trafoRunOn = std::max (1, static_cast<int> (std::round (0.023f * dspSampleRate)));
        k.trafoRunning = true;
    }
    else if (trafoRunOn >= 1)
    {
        trafoRunOn = std::max (trafoRunOn - m, 0);
        k.trafoRunning = trafoRunOn > 0;
    }

    k.warmActive = soundsWithin (k.warm, m);
    k.claraActive = soundsWithin (k.clara, m);
    k.tubeActive = soundsWithin (k.tube, m);
    k.gritActive = soundsWithin (k.grit, m);
    k.fxActive = soundsWithin (k.fx, m);
    // Any nonzero end counts here, a looser test than the 1.0e-4 of gritActive.
    k.gritInClamp = k.grit[0] != 0.0f || k.grit[m - 1] != 0.0f;

    k.highPassMoving = smoothedHpfHz.isSmoothing() || movesWithin (k.highPassHz, m, 1.0e-5f);
    k.lowPassMoving = smoothedLpfHz.isSmoothing() || movesWithin (k.lowPassHz, m, 1.0e-5f);
    k.cutoffsGliding = k.highPassMoving || k.lowPassMoving;

    // With both cutoffs settled and svfOff not 1, the cutoffs are set once from the first sample.
    // The counter resets so that a later glide refreshes on its first sample.
    if (svfOff != 1 && ! k.highPassMoving && ! k.lowPassMoving)
    {
        setInputFilterCutoffs (k.highPassHz[0], k.lowPassHz[0], numChannels);
        cutoffRefreshCounter = 0;
    }

    return k;
}

bool murok::SignalChain::tickCutoffRefresh (bool force) noexcept
{
    // Forwards the chain's own counter to the shared cadence.
    return murok::tickCutoffRefresh (cutoffRefreshCounter, force);
}

void murok::SignalChain::primeInputFilters (const juce::AudioBuffer<float>& buffer, int offset, int numSamples,
                                            int numChannels, int svfOff) noexcept
{
    using namespace murok;

    // Unlike prepareKernelCapture's svfOff != 1 test, any positive svfOff skips all priming here.
    if (svfOff > 0)
        return;

    const float* highPassHz = parameterBuffers[bufHpfHz];
    const float* lowPassHz = parameterBuffers[bufLpfHz];

    // Only the buffers tell whether a cutoff glides here.
    const bool gliding = movesWithin (highPassHz, numSamples, 1.0e-5f) || movesWithin (lowPassHz, numSamples, 1.0e-5f);

    // Settled cutoffs are set once and the glide cadence restarts from zero.
    if (! gliding)
    {
        setInputFilterCutoffs (highPassHz[0], lowPassHz[0], numChannels);
        cutoffRefreshCounter = 0;
    }

    // With fixed coefficients the sub-block is primed in chunks on local copies of the states.
    // Only the first numChannels states are written back.
    if (! gliding)
    {
        // For mono both inputs point at channel 0.
        const float* input[2] { buffer.getReadPointer (0, offset), buffer.getReadPointer (numChannels - 1, offset) };
        TptState highPass[2] { inputHighPass[0].state, inputHighPass[1].state };
        TptState lowPass[2] { inputLowPass[0].state, inputLowPass[1].state };

        primeFiltersInChunks (primingPropagator, inputHighPass[0].getCoefficients(), inputLowPass[0].getCoefficients(),
                              highPass, lowPass, input, parameterBuffers[bufInputGain], numChannels, numSamples);

        for (size_t ch = 0; ch < static_cast<size_t> (numChannels); ++ch)
        {
            inputHighPass[ch].state = highPass[ch];
            inputLowPass[ch].state = lowPass[ch];
        }
    }
    else if (numChannels == 2)
        primeChannels<dsp::Stereo> (*this, buffer, offset, numSamples, numChannels);
    else
        primeChannels<float> (*this, buffer, offset, numSamples, numChannels);
}
