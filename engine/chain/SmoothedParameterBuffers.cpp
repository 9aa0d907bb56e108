// Expanding the smoothed values into the per-sample parameter buffers of a sub-block.

#include "engine/dsp/GainConstants.h"
#include "engine/chain/SignalChain.h"

namespace
{
// Coefficient ramps are written only while they move; settled, the kernels read the scalar.
void takeCoefficientRamp (murok::LinearSmoothedValue& value, float* buffer, float& now, bool& moving, int numSamples) noexcept
{
    now = value.getCurrentValue();
    moving = value.isSmoothing();

    if (! moving)
    {
        value.skip (numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        buffer[i] = value.getNextValue();
}
} // namespace

void murok::SignalChain::fillSmoothedBuffers (int numSamples) noexcept
{
    using namespace murok;

    jassert (numSamples > 0 && numSamples <= subBlockLength);

    const auto linear = [this, numSamples] (LinearSmoothedValue& value, ParameterBufferIndex index)
    {
        fillLinearRamp (value, parameterBuffers[index], fillCache[index], numSamples);
    };

    const auto multiplicative = [this, numSamples] (MultiplicativeSmoothedValue& value, ParameterBufferIndex index)
    {
        fillMultiplicativeRamp (value, parameterBuffers[index], fillCache[index], numSamples);
    };

    linear (smoothedInputGain, bufInputGain);
    linear (smoothedOutputGain, bufOutputGain);
    multiplicative (smoothedHpfHz, bufHpfHz);
    multiplicative (smoothedLpfHz, bufLpfHz);
    linear (hpfEnable, bufHpfEnable);
    linear (lpfEnable, bufLpfEnable);

    ceilingMoving = smoothedCeilingGain.isSmoothing();
    linear (smoothedCeilingGain, bufCeilingGain);

    takeCoefficientRamp (releaseCoefficient, parameterBuffers[bufReleaseCoefficient], releaseNow, releaseMoving, numSamples);

    linear (warmAmount, bufWarm);
    linear (claraAmount, bufClara);
    linear (trafoAmount, bufTrafo);
    linear (tubeAmount, bufTube);
    linear (gritAmount, bufGrit);
    linear (fxAmount, bufFx);
    linear (modeAmount, bufMode);
    linear (declickRamp, bufDeclickRamp);
    linear (limiterOnAmount, bufLimiterOn);

    takeCoefficientRamp (limiterReleaseCoefficient, parameterBuffers[bufLimiterRelease], limiterReleaseNow,
                         limiterReleaseMoving, numSamples);

    linear (linkAmount, bufLink);
    linear (bypassRamp, bufBypassRamp);

    if (! ceilingMoving)
    {
        const float ceiling = smoothedCeilingGain.getCurrentValue();
        clipCeilingNow = ceiling * trimGainMinus0001dB;
        followerThresholdNow = ceiling * trimGainMinus005dB;
        return;
    }

    const float* ceiling = parameterBuffers[bufCeilingGain];
    float* clip = parameterBuffers[bufClipCeiling];
    float* threshold = parameterBuffers[bufFollowerThreshold];

    for (int i = 0; i < numSamples; ++i)
    {
        clip[i] = ceiling[i] * trimGainMinus0001dB;
        threshold[i] = ceiling[i] * trimGainMinus005dB;
    }
}

// A fully bypassed sub-block only primes the input filters, so only their three buffers are filled.
// Every other value moves on only where it moves, step by step as in a full fill; a settled one's
// buffer is left as its fill cache describes it, for the next processed sub-block to fill.
void murok::SignalChain::fillBypassedBuffers (int numSamples) noexcept
{
    using namespace murok;

    jassert (numSamples > 0 && numSamples <= subBlockLength);

    fillLinearRamp (smoothedInputGain, parameterBuffers[bufInputGain], fillCache[bufInputGain], numSamples);
    fillMultiplicativeRamp (smoothedHpfHz, parameterBuffers[bufHpfHz], fillCache[bufHpfHz], numSamples);
    fillMultiplicativeRamp (smoothedLpfHz, parameterBuffers[bufLpfHz], fillCache[bufLpfHz], numSamples);

    const auto advance = [this, numSamples] (LinearSmoothedValue& value, ParameterBufferIndex index)
    {
        if (value.isSmoothing())
            fillLinearRamp (value, parameterBuffers[index], fillCache[index], numSamples);
    };

    advance (smoothedOutputGain, bufOutputGain);
    advance (hpfEnable, bufHpfEnable);
    advance (lpfEnable, bufLpfEnable);
    advance (smoothedCeilingGain, bufCeilingGain);

    if (releaseCoefficient.isSmoothing())
        takeCoefficientRamp (releaseCoefficient, parameterBuffers[bufReleaseCoefficient], releaseNow, releaseMoving, numSamples);

    advance (warmAmount, bufWarm);
    advance (claraAmount, bufClara);
    advance (trafoAmount, bufTrafo);
    advance (tubeAmount, bufTube);
    advance (gritAmount, bufGrit);
    advance (fxAmount, bufFx);
    advance (modeAmount, bufMode);
    advance (declickRamp, bufDeclickRamp);
    advance (limiterOnAmount, bufLimiterOn);

    if (limiterReleaseCoefficient.isSmoothing())
        takeCoefficientRamp (limiterReleaseCoefficient, parameterBuffers[bufLimiterRelease], limiterReleaseNow,
                             limiterReleaseMoving, numSamples);

    advance (linkAmount, bufLink);
    advance (bypassRamp, bufBypassRamp);
}
