// Expanding the smoothed values into the per-sample parameter buffers of a sub-block.

#include "engine/dsp/GainConstants.h"
#include "engine/chain/SignalChain.h"

namespace
{
// Coefficient ramps are written only while they move; settled, the kernels read the scalar.
void takeCoefficientRamp (murok::LinearSmoothedValue& value, float* buffer, float& now, bool& moving,
                          int numSamples) noexcept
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

void fillRamp (murok::LinearSmoothedValue& value, float* buffer, murok::FillCacheEntry& cache, int numSamples) noexcept
{
    murok::fillLinearRamp (value, buffer, cache, numSamples);
}

void fillRamp (murok::MultiplicativeSmoothedValue& value, float* buffer, murok::FillCacheEntry& cache,
               int numSamples) noexcept
{
    murok::fillMultiplicativeRamp (value, buffer, cache, numSamples);
}

// The input filters' buffers, which a fully bypassed sub-block still reads to prime the filters.
constexpr bool primesInputFilters (murok::ParameterBufferIndex buffer) noexcept
{
    return buffer == murok::bufInputGain || buffer == murok::bufHpfHz || buffer == murok::bufLpfHz;
}
} // namespace

void murok::SignalChain::fillSmoothedBuffers (int numSamples) noexcept
{
    using namespace murok;

    jassert (numSamples > 0 && numSamples <= subBlockLength);

    ceilingMoving = smoothedCeilingGain.isSmoothing();

    for (size_t index = 0; index < numParameterBuffers; ++index)
    {
        const auto buffer = static_cast<ParameterBufferIndex> (index);

        if (buffer == bufReleaseCoefficient)
            takeCoefficientRamp (releaseCoefficient, parameterBuffers[buffer], releaseNow, releaseMoving, numSamples);
        else if (buffer == bufLimiterRelease)
            takeCoefficientRamp (limiterReleaseCoefficient, parameterBuffers[buffer], limiterReleaseNow,
                                 limiterReleaseMoving, numSamples);
        else
            ramps.visit (buffer, [&] (auto& value) {
                fillRamp (value, parameterBuffers[buffer], fillCache[buffer], numSamples);
            });
    }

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

    for (size_t index = 0; index < numParameterBuffers; ++index)
    {
        const auto buffer = static_cast<ParameterBufferIndex> (index);

        if (buffer == bufReleaseCoefficient)
        {
            if (releaseCoefficient.isSmoothing())
                takeCoefficientRamp (releaseCoefficient, parameterBuffers[buffer], releaseNow, releaseMoving,
                                     numSamples);
        }
        else if (buffer == bufLimiterRelease)
        {
            if (limiterReleaseCoefficient.isSmoothing())
                takeCoefficientRamp (limiterReleaseCoefficient, parameterBuffers[buffer], limiterReleaseNow,
                                     limiterReleaseMoving, numSamples);
        }
        else
        {
            ramps.visit (buffer, [&] (auto& value) {
                if (primesInputFilters (buffer) || value.isSmoothing())
                    fillRamp (value, parameterBuffers[buffer], fillCache[buffer], numSamples);
            });
        }
    }
}
