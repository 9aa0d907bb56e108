// prepareToPlay, releaseResources, reset and fillSmoothedBuffers on a whole processor.

#include "engine/ClaraStage.h"
#include "engine/FxStage.h"
#include "engine/GainConstants.h"
#include "engine/MuROKAudioProcessor.h"
#include "engine/TrafoStage.h"
#include "engine/WarmStage.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace murok;

void setParameter (MuROKAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

int rampSteps (double seconds, double rate)
{
    return (int) std::floor (seconds * rate);
}

// Samples until the value stops moving after a target change.
template <typename Smoothed>
int stepsToSettle (Smoothed& value, float newTarget)
{
    value.setTargetValue (newTarget);
    int steps = 0;

    while (value.isSmoothing() && steps < 1000000)
    {
        value.getNextValue();
        ++steps;
    }

    return steps;
}

class Preparation : public testing::Test
{
protected:
    std::unique_ptr<MuROKAudioProcessor> processor = std::make_unique<MuROKAudioProcessor>();
};

//==============================================================================
struct RateCase
{
    double hostRate;
    float dspRate;
};

TEST_F (Preparation, SanitisesTheHostRate)
{
    const RateCase cases[] {
        { 0.0, 1.0f }, { -48000.0, 1.0f }, { std::nan (""), 1.0f }, { 44100.0, 44100.0f }, { 192000.0, 192000.0f },
    };

    for (const auto& c : cases)
    {
        processor->prepareToPlay (c.hostRate, 512);
        EXPECT_EQ (processor->dspSampleRate, c.dspRate) << c.hostRate;
        EXPECT_EQ (processor->lastLimiterSampleRate, c.dspRate) << c.hostRate;
    }
}

TEST_F (Preparation, SizesBuffersForAtLeast32768Samples)
{
    const struct { int hostBlock; int capacity; } cases[] { { 512, 32768 }, { 0, 32768 }, { 32768, 32768 }, { 65536, 65536 } };

    for (const auto& c : cases)
    {
        processor->prepareToPlay (48000.0, c.hostBlock);
        EXPECT_EQ (processor->blockCapacity, c.capacity) << c.hostBlock;
        EXPECT_EQ (processor->subBlockLength, c.capacity) << c.hostBlock;
        EXPECT_EQ (processor->dryBuffer.getNumChannels(), 2);
        EXPECT_EQ (processor->dryBuffer.getNumSamples(), c.capacity);

        for (const auto& buffer : processor->parameterBuffers)
        {
            ASSERT_NE (buffer.get(), nullptr);
            EXPECT_EQ (buffer[0], 0.0f);
            EXPECT_EQ (buffer[(size_t) c.capacity - 1], 0.0f);
        }
    }
}

TEST_F (Preparation, ReportsNoLatency)
{
    processor->prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor->getLatencySamples(), 0);
}

//==============================================================================
TEST_F (Preparation, StartsFromTheParameterValuesWithNoRampRunning)
{
    setParameter (*processor, ids::inGainDb, 6.0f);
    setParameter (*processor, ids::outGainDb, -3.0f);
    setParameter (*processor, ids::clampCeilDb, -6.0f);
    setParameter (*processor, ids::releaseMs, 50.0f);
    setParameter (*processor, ids::inputHpf, 100.0f);
    setParameter (*processor, ids::inputLpf, 5000.0f);
    setParameter (*processor, ids::warm, 1.0f);
    setParameter (*processor, ids::tube, 1.0f);
    setParameter (*processor, ids::fx, 1.0f);
    setParameter (*processor, ids::mode, 1.0f);
    setParameter (*processor, ids::safeLimiterMode, 2.0f);  // Aggro
    setParameter (*processor, ids::clampLinkMode, 1.0f);    // Dual Mono
    setParameter (*processor, ids::bypassOn, 1.0f);

    const double rate = 48000.0;
    processor->prepareToPlay (rate, 512);
    auto& p = *processor;

    const struct { const char* name; LinearSmoothedValue& value; float expected; } linear[] {
        { "input gain", p.smoothedInputGain, std::pow (10.0f, 6.0f / 20.0f) },
        { "output gain", p.smoothedOutputGain, std::pow (10.0f, -3.0f / 20.0f) },
        { "high-pass enable", p.hpfEnable, 1.0f },
        { "low-pass enable", p.lpfEnable, 1.0f },
        { "ceiling", p.smoothedCeilingGain, std::pow (10.0f, -6.0f / 20.0f) },
        { "warm", p.warmAmount, 1.0f },
        { "trafo", p.trafoAmount, 0.0f },
        { "tube", p.tubeAmount, 1.0f },
        { "clara", p.claraAmount, 0.0f },
        { "grit", p.gritAmount, 0.0f },
        { "fx", p.fxAmount, 1.0f },
        { "mode", p.modeAmount, 1.0f },
        { "release", p.releaseCoefficient, std::exp (-1.0f / (50.0f * 0.001f * 48000.0f)) },
        { "limiter on", p.limiterOnAmount, 1.0f },
        { "link", p.linkAmount, 1.0f },
        { "limiter release", p.limiterReleaseCoefficient, std::exp (-1.0f / (0.01f * 48000.0f)) },
        { "bypass", p.bypassRamp, 0.0f },
        { "declick", p.declickRamp, 1.0f },
    };

    for (const auto& c : linear)
    {
        EXPECT_FALSE (c.value.isSmoothing()) << c.name;
        EXPECT_NEAR (c.value.getCurrentValue(), c.expected, 1.0e-6f) << c.name;
    }

    EXPECT_FALSE (p.smoothedHpfHz.isSmoothing());
    EXPECT_FALSE (p.smoothedLpfHz.isSmoothing());
    EXPECT_EQ (p.smoothedHpfHz.getCurrentValue(), 100.0f);
    EXPECT_EQ (p.smoothedLpfHz.getCurrentValue(), 5000.0f);

    EXPECT_EQ (p.lastLimiterMode, 2);
    EXPECT_EQ (p.lastLinkMode, 1);

    // The first sub-block reads the settled values.
    p.fillSmoothedBuffers (64);
    EXPECT_EQ (p.parameterBuffers[bufInputGain][63], p.smoothedInputGain.getCurrentValue());
    EXPECT_EQ (p.parameterBuffers[bufMode][0], 1.0f);
    EXPECT_EQ (p.parameterBuffers[bufBypassRamp][63], 0.0f);
    EXPECT_EQ (p.parameterBuffers[bufHpfHz][10], 100.0f);
    EXPECT_FALSE (p.ceilingMoving);
    EXPECT_FALSE (p.releaseMoving);
    EXPECT_FALSE (p.limiterReleaseMoving);
    EXPECT_EQ (p.clipCeilingNow, p.smoothedCeilingGain.getCurrentValue() * trimGainMinus0001dB);
    EXPECT_EQ (p.followerThresholdNow, p.smoothedCeilingGain.getCurrentValue() * trimGainMinus005dB);
    EXPECT_EQ (p.releaseNow, p.releaseCoefficient.getCurrentValue());
    EXPECT_EQ (p.limiterReleaseNow, p.limiterReleaseCoefficient.getCurrentValue());
}

TEST_F (Preparation, SetsUpTheInputFiltersFromTheSeededCutoffs)
{
    setParameter (*processor, ids::inputHpf, 120.0f);
    setParameter (*processor, ids::inputLpf, 8000.0f);
    processor->prepareToPlay (44100.0, 512);

    for (size_t ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (processor->inputHighPass[ch].getType(), juce::dsp::StateVariableTPTFilterType::highpass);
        EXPECT_EQ (processor->inputLowPass[ch].getType(), juce::dsp::StateVariableTPTFilterType::lowpass);
        EXPECT_EQ (processor->inputHighPass[ch].getCutoffFrequency(), 120.0f);
        EXPECT_EQ (processor->inputLowPass[ch].getCutoffFrequency(), 8000.0f);
        EXPECT_FLOAT_EQ (processor->inputLowPass[ch].getResonance(), 0.7071068f);
    }

    EXPECT_EQ (processor->cutoffRefreshCounter, 0);
}

struct RestingCutoffCase
{
    double rate;
    float lowPassHz;
    float highPassHz;
};

TEST_F (Preparation, SwitchedOffFiltersRestAtTheirLimits)
{
    const RestingCutoffCase cases[] {
        { 44100.0, 20000.0f, 10.0f }, { 48000.0, 20000.0f, 10.0f }, { 32000.0, 15680.0f, 10.0f }, { 8000.0, 3920.0f, 10.0f },
    };

    for (const auto& c : cases)
    {
        processor->prepareToPlay (c.rate, 512);
        EXPECT_FLOAT_EQ (processor->smoothedLpfHz.getCurrentValue(), c.lowPassHz) << c.rate;
        EXPECT_EQ (processor->smoothedHpfHz.getCurrentValue(), c.highPassHz) << c.rate;
        EXPECT_EQ (processor->hpfEnable.getCurrentValue(), 0.0f);
        EXPECT_EQ (processor->lpfEnable.getCurrentValue(), 0.0f);
    }
}

//==============================================================================
TEST_F (Preparation, ArmsEveryRampWithItsOwnLength)
{
    const double rate = 48000.0;
    processor->prepareToPlay (rate, 512);
    auto& p = *processor;

    const struct { const char* name; LinearSmoothedValue& value; double seconds; } linear[] {
        { "input gain", p.smoothedInputGain, 0.02 }, { "output gain", p.smoothedOutputGain, 0.02 },
        { "high-pass enable", p.hpfEnable, 0.04 }, { "low-pass enable", p.lpfEnable, 0.03 },
        { "ceiling", p.smoothedCeilingGain, 0.02 }, { "warm", p.warmAmount, 0.02 }, { "trafo", p.trafoAmount, 0.02 },
        { "tube", p.tubeAmount, 0.02 }, { "clara", p.claraAmount, 0.02 }, { "grit", p.gritAmount, 0.02 },
        { "fx", p.fxAmount, 0.02 }, { "mode", p.modeAmount, 0.03 }, { "release", p.releaseCoefficient, 0.02 },
        { "limiter on", p.limiterOnAmount, 0.023 }, { "link", p.linkAmount, 0.02 },
        { "limiter release", p.limiterReleaseCoefficient, 0.023 }, { "bypass", p.bypassRamp, 0.02 },
        { "declick", p.declickRamp, 0.015 },
    };

    for (const auto& c : linear)
        EXPECT_EQ (stepsToSettle (c.value, c.value.getTargetValue() + 0.5f), rampSteps (c.seconds, rate)) << c.name;

    EXPECT_EQ (stepsToSettle (p.smoothedHpfHz, 200.0f), rampSteps (0.025, rate));
    EXPECT_EQ (stepsToSettle (p.smoothedLpfHz, 2000.0f), rampSteps (0.025, rate));
}

TEST_F (Preparation, AtAHostRateOfZeroEveryTargetAppliesAtOnce)
{
    processor->prepareToPlay (0.0, 512);
    auto& p = *processor;

    for (auto* value : { &p.smoothedInputGain, &p.smoothedCeilingGain, &p.modeAmount, &p.declickRamp, &p.bypassRamp })
        EXPECT_EQ (stepsToSettle (*value, 0.25f), 0);

    EXPECT_EQ (stepsToSettle (p.smoothedLpfHz, 0.3f), 0);
}

TEST_F (Preparation, GivesFiniteInputFiltersAtEveryRate)
{
    const auto noise = murok::test::fullScaleNoise (8192);

    for (double rate : { 0.0, 8000.0, 11025.0, 16000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        setParameter (*processor, ids::inputHpf, 20000.0f);
        setParameter (*processor, ids::inputLpf, 10.0f);
        processor->prepareToPlay (rate, 512);

        for (float x : noise)
        {
            const float high = processor->inputHighPass[0].processSample (0, x);
            const float low = processor->inputLowPass[1].processSample (0, x);
            ASSERT_TRUE (std::isfinite (high) && std::isfinite (low)) << rate;
        }
    }
}

//==============================================================================
TEST_F (Preparation, SeedsTheTubeTheDriftAndTheFollowers)
{
    auto& p = *processor;
    p.characterDsp.clampGain = 0.3f;
    p.limiterGainRight = 0.4f;
    p.characterDsp.gritEnvelope = 0.5f;
    p.warmClearPending = p.fxClearPending = true;
    p.declickRequested = true;
    p.declickHold = { 0.5f, -0.5f };
    p.lastOutputSample = { 0.25f, 0.25f };

    p.prepareToPlay (48000.0, 512);

    EXPECT_NEAR (p.tubeMakeupGain, 1.0351f, 1.0e-4f);
    EXPECT_NEAR (p.tubeWindows.modern.upper, 0.5012f, 1.0e-4f);
    EXPECT_FALSE (p.tubeWindowsChanged());

    EXPECT_EQ (p.driftValue, 0.0f);
    EXPECT_EQ (p.driftTarget, 0.0f);
    EXPECT_NEAR (p.driftSmoothing, std::pow (0.5, 1.0 / (3.0 * 48000.0)), 1.0e-7);
    EXPECT_GE (p.driftCountdown, 12000);
    EXPECT_LE (p.driftCountdown, 28800);

    EXPECT_EQ (p.characterDsp.clampGain, 1.0f);
    EXPECT_EQ (p.limiterGainRight, 1.0f);
    EXPECT_EQ (p.characterDsp.gritEnvelope, 0.0f);
    EXPECT_EQ (p.characterDsp.gritGain, 1.0f);
    EXPECT_FALSE (p.warmClearPending);
    EXPECT_FALSE (p.fxClearPending);
    EXPECT_FALSE (p.declickRequested.load());
    EXPECT_EQ (p.declickHold[1], 0.0f);
    EXPECT_EQ (p.lastOutputSample[0], 0.0f);
}

TEST_F (Preparation, MemoisedConversionsFollowTheRate)
{
    processor->prepareToPlay (48000.0, 512);
    EXPECT_FLOAT_EQ (processor->releaseCoefficientFromMs (0.2f), std::exp (-1.0f / 48.0f)) << "at least 1 ms";
    EXPECT_FLOAT_EQ (processor->gritAttackCoefficient (0.0f), std::exp (-1.0f / 96.0f));
    EXPECT_FLOAT_EQ (processor->gritReleaseCoefficient (1.0f), std::exp (-1.0f / 11520.0f));
    EXPECT_FLOAT_EQ (processor->limiterReleaseCoefficientFor (1), std::exp (-1.0f / 7200.0f));

    processor->prepareToPlay (96000.0, 512);
    EXPECT_FLOAT_EQ (processor->gritAttackCoefficient (0.0f), std::exp (-1.0f / 192.0f));
    EXPECT_EQ (processor->ceilingGainFromDb (-100.0f), 0.0f);
}

//==============================================================================
TEST_F (Preparation, MovingCeilingAndReleaseAreHandedOverAsBuffers)
{
    processor->prepareToPlay (48000.0, 512);
    auto& p = *processor;

    setTargetIfChanged (p.smoothedCeilingGain, 0.5f);
    p.releaseCoefficient.setTargetValue (0.9f);
    const float releaseBefore = p.releaseCoefficient.getCurrentValue();

    p.fillSmoothedBuffers (100);

    EXPECT_TRUE (p.ceilingMoving);
    EXPECT_TRUE (p.releaseMoving);
    EXPECT_EQ (p.releaseNow, releaseBefore);
    EXPECT_EQ (p.parameterBuffers[bufReleaseCoefficient][99], p.releaseCoefficient.getCurrentValue());

    for (size_t i = 0; i < 100; ++i)
    {
        const float ceiling = p.parameterBuffers[bufCeilingGain][i];
        EXPECT_EQ (p.parameterBuffers[bufClipCeiling][i], ceiling * trimGainMinus0001dB);
        EXPECT_EQ (p.parameterBuffers[bufFollowerThreshold][i], ceiling * trimGainMinus005dB);
    }

    EXPECT_LT (p.parameterBuffers[bufCeilingGain][99], p.parameterBuffers[bufCeilingGain][0]);

    p.fillSmoothedBuffers (860);  // the ceiling's 960-sample ramp ends here
    EXPECT_EQ (p.parameterBuffers[bufCeilingGain][859], 0.5f);

    p.fillSmoothedBuffers (10);
    EXPECT_FALSE (p.ceilingMoving);
    EXPECT_FALSE (p.releaseMoving);
    EXPECT_EQ (p.clipCeilingNow, 0.5f * trimGainMinus0001dB);
    EXPECT_EQ (p.followerThresholdNow, 0.5f * trimGainMinus005dB);
    EXPECT_EQ (p.releaseNow, 0.9f);
}

//==============================================================================
TEST_F (Preparation, ReleaseMakesTheProcessorUnpreparedButKeepsItsBuffers)
{
    processor->prepareToPlay (48000.0, 512);
    const float* buffer = processor->parameterBuffers[bufWarm].get();

    processor->messagePoller.pending = true;
    processor->changeMessagePending = true;
    processor->releaseResources();

    EXPECT_EQ (processor->blockCapacity, 0);
    EXPECT_EQ (processor->parameterBuffers[bufWarm].get(), buffer);
    EXPECT_EQ (processor->subBlockLength, 32768);
    EXPECT_EQ (processor->dryBuffer.getNumSamples(), 32768);
    EXPECT_FALSE (processor->messagePoller.pending.load());
    EXPECT_FALSE (processor->changeMessagePending.load());

    processor->prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor->blockCapacity, 32768);
}

TEST_F (Preparation, ResetClearsSignalMemoryButLeavesTheRamps)
{
    auto& p = *processor;
    p.prepareToPlay (48000.0, 512);

    const auto noise = murok::test::fullScaleNoise (2048);
    auto& dsp = p.characterDsp;

    for (size_t i = 0; i < noise.size(); ++i)
    {
        const size_t ch = i % 2;
        warmStage (dsp, ch, noise[i], 1.0f, 0.5f);
        claraStage (dsp, ch, noise[i], 1.0f, 0.5f, false);
        fxStage (dsp, ch, noise[i], 1.0f, 0.5f, false);
        trafoStage (dsp, ch, noise[i], 1.0f, 0.5f, false, nextTrafoModulation (dsp));
        p.inputHighPass[ch].processSample (0, noise[i]);
        p.inputLowPass[ch].processSample (0, noise[i]);
    }

    dsp.clampGain = dsp.clampGainLeft = dsp.clampGainRight = 0.5f;
    p.limiterGain = p.limiterGainLeft = p.limiterGainRight = 0.5f;
    dsp.gritEnvelope = 0.8f;
    dsp.gritGain = 0.4f;
    p.declickHold = { 0.3f, 0.3f };
    p.lastOutputSample = { 0.2f, 0.2f };
    p.smoothedInputGain.setTargetValue (2.0f);

    p.reset();

    EXPECT_EQ (dsp.clampGain, 1.0f);
    EXPECT_EQ (dsp.clampGainRight, 1.0f);
    EXPECT_EQ (p.limiterGainLeft, 1.0f);
    EXPECT_EQ (dsp.gritEnvelope, 0.0f);
    EXPECT_EQ (dsp.gritGain, 1.0f);
    EXPECT_EQ (p.declickHold[0], 0.0f);
    EXPECT_EQ (p.lastOutputSample[1], 0.0f);
    EXPECT_TRUE (p.smoothedInputGain.isSmoothing()) << "ramps are not signal memory";

    for (size_t ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (warmStage (dsp, ch, 0.0f, 1.0f, 0.5f), 0.0f);
        EXPECT_EQ (claraStage (dsp, ch, 0.0f, 1.0f, 0.5f, false), 0.0f);
        EXPECT_EQ (fxStage (dsp, ch, 0.0f, 1.0f, 0.5f, false), 0.0f);
        EXPECT_EQ (dsp.trafoShelf[ch].processSample (0.0f), 0.0f);
        EXPECT_EQ (p.inputHighPass[ch].processSample (0, 0.0f), 0.0f);
        EXPECT_EQ (p.inputLowPass[ch].processSample (0, 0.0f), 0.0f);
    }

    // The LFOs restart at phase 0 at their own rates, without the glide from 440 Hz.
    dsp.trafoLfoA.processSample (0.0f);
    EXPECT_LT (std::abs (dsp.trafoLfoA.processSample (0.0f)), 1.0e-3f);
}

TEST_F (Preparation, ResetBeforeAnyPreparationIsHarmless)
{
    processor->reset();
    EXPECT_EQ (processor->blockCapacity, 0);
    EXPECT_EQ (processor->characterDsp.gritGain, 1.0f);
}
} // namespace
