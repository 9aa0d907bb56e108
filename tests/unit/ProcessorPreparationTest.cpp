// prepareToPlay, releaseResources, reset and fillSmoothedBuffers on a whole processor.

#include "engine/dsp/ClaraStage.h"
#include "engine/dsp/FxStage.h"
#include "engine/dsp/GainConstants.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/dsp/TrafoStage.h"
#include "engine/dsp/WarmStage.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace murok;

// Takes a value in real units and converts it with the parameter's own range. A null parameter
// fails the test and returns from this helper only.
void setParameter (MuROKAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The expected ramp length in samples, for example floor(0.02 × 48000) = 960 or floor(0.015 ×
// 48000) = 720.
int rampSteps (double seconds, double rate) { return (int) std::floor (seconds * rate); }

// Samples until the value stops moving after a target change.
template <typename Smoothed>
int stepsToSettle (Smoothed& value, float newTarget)
{
    // Counts getNextValue calls until the smoother reports it has stopped. The cap of one million
    // stops a ramp that never ends, and a target equal to the current value gives 0.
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
    // Each test gets a fresh processor, so settings from one case cannot reach another test.
    std::unique_ptr<MuROKAudioProcessor> processor = std::make_unique<MuROKAudioProcessor>();
};

//==============================================================================
struct RateCase
{
    double hostRate;
    float dspRate;
};

// A zero, negative or NaN host rate becomes 1 for both the DSP rate and the limiter's rate, while
// valid rates pass through unchanged.
TEST_F (Preparation, SanitisesTheHostRate)
{
    const RateCase cases[] {
        { 0.0, 1.0f }, { -48000.0, 1.0f }, { std::nan (""), 1.0f }, { 44100.0, 44100.0f }, { 192000.0, 192000.0f },
    };

    for (const auto& c : cases)
    {
        processor->prepareToPlay (c.hostRate, 512);
        EXPECT_EQ (processor->chain.dspSampleRate, c.dspRate) << c.hostRate;
        EXPECT_EQ (processor->chain.lastLimiterSampleRate, c.dspRate) << c.hostRate;
    }
}

// Capacity is the larger of the host block and 32768: 512 and 0 give 32768, while 65536 gives
// 65536. The sub-block length matches the capacity, the dry buffer has two channels, and each
// parameter buffer is allocated and zero at both ends.
TEST_F (Preparation, SizesBuffersForAtLeast32768Samples)
{
    const struct
    {
        int hostBlock;
        int capacity;
    } cases[] { { 512, 32768 }, { 0, 32768 }, { 32768, 32768 }, { 65536, 65536 } };

    for (const auto& c : cases)
    {
        processor->prepareToPlay (48000.0, c.hostBlock);
        EXPECT_EQ (processor->chain.blockCapacity, c.capacity) << c.hostBlock;
        EXPECT_EQ (processor->chain.subBlockLength, c.capacity) << c.hostBlock;
        EXPECT_EQ (processor->chain.dryBuffer.getNumChannels(), 2);
        EXPECT_EQ (processor->chain.dryBuffer.getNumSamples(), c.capacity);

        for (const auto& buffer : processor->chain.parameterBuffers)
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
    // Parameters are set before prepareToPlay so that preparation has to seed each smoother from
    // the current parameter values.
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
    setParameter (*processor, ids::safeLimiterMode, 2.0f); // Aggro
    setParameter (*processor, ids::clampLinkMode, 1.0f); // Dual Mono
    setParameter (*processor, ids::bypassOn, 1.0f);

    const double rate = 48000.0;
    processor->prepareToPlay (rate, 512);
    auto& p = *processor;

    // Gains are expected as 10^(dB/20), so 6 dB gives about 1.995. The release coefficient is
    // exp(−1/(ms × 0.001 × rate)), and 50 ms at 48 kHz is 2400 samples. The limiter release uses
    // 0.01 × 48000 = 480 samples. Trafo, clara and grit were not set, so they start at 0.
    const struct
    {
        const char* name;
        LinearSmoothedValue& value;
        float expected;
    } linear[] {
        { "input gain", p.chain.smoothedInputGain, std::pow (10.0f, 6.0f / 20.0f) },
        { "output gain", p.chain.smoothedOutputGain, std::pow (10.0f, -3.0f / 20.0f) },
        { "high-pass enable", p.chain.hpfEnable, 1.0f },
        { "low-pass enable", p.chain.lpfEnable, 1.0f },
        { "ceiling", p.chain.smoothedCeilingGain, std::pow (10.0f, -6.0f / 20.0f) },
        { "warm", p.chain.warmAmount, 1.0f },
        { "trafo", p.chain.trafoAmount, 0.0f },
        { "tube", p.chain.tubeAmount, 1.0f },
        { "clara", p.chain.claraAmount, 0.0f },
        { "grit", p.chain.gritAmount, 0.0f },
        { "fx", p.chain.fxAmount, 1.0f },
        { "mode", p.chain.modeAmount, 1.0f },
        { "release", p.chain.releaseCoefficient, std::exp (-1.0f / (50.0f * 0.001f * 48000.0f)) },
        { "limiter on", p.chain.limiterOnAmount, 1.0f },
        { "link", p.chain.linkAmount, 1.0f },
        { "limiter release", p.chain.limiterReleaseCoefficient, std::exp (-1.0f / (0.01f * 48000.0f)) },
        { "bypass", p.chain.bypassRamp, 0.0f },
        { "declick", p.chain.declickRamp, 1.0f },
    };

    for (const auto& c : linear)
    {
        // No ramp may be running: preparation moves each current value straight to its target.
        EXPECT_FALSE (c.value.isSmoothing()) << c.name;
        EXPECT_NEAR (c.value.getCurrentValue(), c.expected, 1.0e-6f) << c.name;
    }

    EXPECT_FALSE (p.chain.smoothedHpfHz.isSmoothing());
    EXPECT_FALSE (p.chain.smoothedLpfHz.isSmoothing());
    // The cutoffs come straight from the parameters, and both enables sit at 1 because the cutoffs
    // were set to 100 Hz and 5000 Hz.
    EXPECT_EQ (p.chain.smoothedHpfHz.getCurrentValue(), 100.0f);
    EXPECT_EQ (p.chain.smoothedLpfHz.getCurrentValue(), 5000.0f);

    // The discrete limiter and link modes are recorded at preparation, here as Aggro (2) and Dual
    // Mono (1).
    EXPECT_EQ (p.chain.lastLimiterMode, 2);
    EXPECT_EQ (p.chain.lastLinkMode, 1);

    // The first sub-block reads the settled values.
    p.chain.fillSmoothedBuffers (64);
    // When nothing is moving, every buffer slot from 0 to 63 holds the settled value. The scalar
    // "Now" values mirror the current smoother values, with the clip ceiling and follower
    // threshold scaled by their trim gains.
    EXPECT_EQ (p.chain.parameterBuffers[bufInputGain][63], p.chain.smoothedInputGain.getCurrentValue());
    EXPECT_EQ (p.chain.parameterBuffers[bufMode][0], 1.0f);
    EXPECT_EQ (p.chain.parameterBuffers[bufBypassRamp][63], 0.0f);
    EXPECT_EQ (p.chain.parameterBuffers[bufHpfHz][10], 100.0f);
    EXPECT_FALSE (p.chain.ceilingMoving);
    EXPECT_FALSE (p.chain.releaseMoving);
    EXPECT_FALSE (p.chain.limiterReleaseMoving);
    EXPECT_EQ (p.chain.clipCeilingNow, p.chain.smoothedCeilingGain.getCurrentValue() * trimGainMinus0001dB);
    EXPECT_EQ (p.chain.followerThresholdNow, p.chain.smoothedCeilingGain.getCurrentValue() * trimGainMinus005dB);
    EXPECT_EQ (p.chain.releaseNow, p.chain.releaseCoefficient.getCurrentValue());
    EXPECT_EQ (p.chain.limiterReleaseNow, p.chain.limiterReleaseCoefficient.getCurrentValue());
}

// Each channel gets a high-pass and a low-pass filter whose cutoffs are taken from the seeded
// parameters. The low-pass resonance is 1/√2 ≈ 0.7071068, and the cutoff refresh counter starts at
// 0.
TEST_F (Preparation, SetsUpTheInputFiltersFromTheSeededCutoffs)
{
    setParameter (*processor, ids::inputHpf, 120.0f);
    setParameter (*processor, ids::inputLpf, 8000.0f);
    processor->prepareToPlay (44100.0, 512);

    for (size_t ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (processor->chain.inputHighPass[ch].getType(), juce::dsp::StateVariableTPTFilterType::highpass);
        EXPECT_EQ (processor->chain.inputLowPass[ch].getType(), juce::dsp::StateVariableTPTFilterType::lowpass);
        EXPECT_EQ (processor->chain.inputHighPass[ch].getCutoffFrequency(), 120.0f);
        EXPECT_EQ (processor->chain.inputLowPass[ch].getCutoffFrequency(), 8000.0f);
        EXPECT_FLOAT_EQ (processor->chain.inputLowPass[ch].getResonance(), 0.7071068f);
    }

    EXPECT_EQ (processor->chain.cutoffRefreshCounter, 0);
}

struct RestingCutoffCase
{
    double rate;
    float lowPassHz;
    float highPassHz;
};

// With the filters at their defaults, both enables are 0. The high-pass rests at 10 Hz and the
// low-pass at min(20000, 0.49 × rate): 32000 gives 15680, 8000 gives 3920, and 44100 would give
// 21609, so it is held at 20000.
TEST_F (Preparation, SwitchedOffFiltersRestAtTheirLimits)
{
    const RestingCutoffCase cases[] {
        { 44100.0, 20000.0f, 10.0f },
        { 48000.0, 20000.0f, 10.0f },
        { 32000.0, 15680.0f, 10.0f },
        { 8000.0, 3920.0f, 10.0f },
    };

    for (const auto& c : cases)
    {
        processor->prepareToPlay (c.rate, 512);
        EXPECT_FLOAT_EQ (processor->chain.smoothedLpfHz.getCurrentValue(), c.lowPassHz) << c.rate;
        EXPECT_EQ (processor->chain.smoothedHpfHz.getCurrentValue(), c.highPassHz) << c.rate;
        EXPECT_EQ (processor->chain.hpfEnable.getCurrentValue(), 0.0f);
        EXPECT_EQ (processor->chain.lpfEnable.getCurrentValue(), 0.0f);
    }
}

//==============================================================================
TEST_F (Preparation, ArmsEveryRampWithItsOwnLength)
{
    // Adding 0.5 to each target forces a real change. Each smoother must then take floor(seconds ×
    // rate) samples, for example 0.023 s at 48 kHz is 1104 samples and 0.04 s is 1920.
    const double rate = 48000.0;
    processor->prepareToPlay (rate, 512);
    auto& p = *processor;

    const struct
    {
        const char* name;
        LinearSmoothedValue& value;
        double seconds;
    } linear[] {
        { "input gain", p.chain.smoothedInputGain, 0.02 },
        { "output gain", p.chain.smoothedOutputGain, 0.02 },
        { "high-pass enable", p.chain.hpfEnable, 0.04 },
        { "low-pass enable", p.chain.lpfEnable, 0.03 },
        { "ceiling", p.chain.smoothedCeilingGain, 0.02 },
        { "warm", p.chain.warmAmount, 0.02 },
        { "trafo", p.chain.trafoAmount, 0.02 },
        { "tube", p.chain.tubeAmount, 0.02 },
        { "clara", p.chain.claraAmount, 0.02 },
        { "grit", p.chain.gritAmount, 0.02 },
        { "fx", p.chain.fxAmount, 0.02 },
        { "mode", p.chain.modeAmount, 0.03 },
        { "release", p.chain.releaseCoefficient, 0.02 },
        { "limiter on", p.chain.limiterOnAmount, 0.023 },
        { "link", p.chain.linkAmount, 0.02 },
        { "limiter release", p.chain.limiterReleaseCoefficient, 0.023 },
        { "bypass", p.chain.bypassRamp, 0.02 },
        { "declick", p.chain.declickRamp, 0.015 },
    };

    for (const auto& c : linear)
        EXPECT_EQ (stepsToSettle (c.value, c.value.getTargetValue() + 0.5f), rampSteps (c.seconds, rate)) << c.name;

    // The two cutoff smoothers are of another type than the linear ones and share a 0.025 s ramp,
    // which is 1200 samples at 48 kHz.
    EXPECT_EQ (stepsToSettle (p.chain.smoothedHpfHz, 200.0f), rampSteps (0.025, rate));
    EXPECT_EQ (stepsToSettle (p.chain.smoothedLpfHz, 2000.0f), rampSteps (0.025, rate));
}

// The rate of 0 is cleaned to 1, so each ramp lasts floor(0.02 × 1) = 0 samples and every new
// target is applied at once.
TEST_F (Preparation, AtAHostRateOfZeroEveryTargetAppliesAtOnce)
{
    processor->prepareToPlay (0.0, 512);
    auto& p = *processor;

    for (auto* value : { &p.chain.smoothedInputGain, &p.chain.smoothedCeilingGain, &p.chain.modeAmount,
                         &p.chain.declickRamp, &p.chain.bypassRamp })
        EXPECT_EQ (stepsToSettle (*value, 0.25f), 0);

    EXPECT_EQ (stepsToSettle (p.chain.smoothedLpfHz, 0.3f), 0);
}

// The cutoffs are pushed to the far ends, a 20000 Hz high-pass and a 10 Hz low-pass, including
// rates where 20000 Hz is above Nyquist. The only requirement is that full-scale noise yields
// finite samples.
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
            const float high = processor->chain.inputHighPass[0].processSample (0, x);
            const float low = processor->chain.inputLowPass[1].processSample (0, x);
            ASSERT_TRUE (std::isfinite (high) && std::isfinite (low)) << rate;
        }
    }
}

//==============================================================================
TEST_F (Preparation, SeedsTheTubeTheDriftAndTheFollowers)
{
    // State is deliberately dirtied before preparation to show that prepareToPlay reseeds each of
    // these fields.
    auto& p = *processor;
    p.chain.characterDsp.clampGain = 0.3f;
    p.chain.limiterGainRight = 0.4f;
    p.chain.characterDsp.gritEnvelope = 0.5f;
    p.chain.warmClearPending = p.chain.fxClearPending = true;
    p.chain.declickRequested = true;
    p.chain.declickHold = { 0.5f, -0.5f };
    p.chain.lastOutputSample = { 0.25f, 0.25f };

    p.prepareToPlay (48000.0, 512);

    EXPECT_NEAR (p.chain.tubeMakeupGain, 1.0351f, 1.0e-4f);
    EXPECT_NEAR (p.chain.tubeWindows.modern.upper, 0.5012f, 1.0e-4f);
    // Right after preparation the tube windows count as current, so processing does not see them
    // as changed.
    EXPECT_FALSE (p.chain.tubeWindowsChanged());

    EXPECT_EQ (p.chain.driftValue, 0.0f);
    EXPECT_EQ (p.chain.driftTarget, 0.0f);
    // Each sample multiplies the remaining distance by 0.5^(1/(3 × rate)), so the drift halves its
    // distance to the target every 3 s. The countdown of 12000 to 28800 samples is 0.25 s to 0.6 s
    // at 48 kHz.
    EXPECT_NEAR (p.chain.driftSmoothing, std::pow (0.5, 1.0 / (3.0 * 48000.0)), 1.0e-7);
    EXPECT_GE (p.chain.driftCountdown, 12000);
    EXPECT_LE (p.chain.driftCountdown, 28800);

    // Followers and gains return to unity, the envelope returns to zero, and the pending flags are
    // cleared.
    EXPECT_EQ (p.chain.characterDsp.clampGain, 1.0f);
    EXPECT_EQ (p.chain.limiterGainRight, 1.0f);
    EXPECT_EQ (p.chain.characterDsp.gritEnvelope, 0.0f);
    EXPECT_EQ (p.chain.characterDsp.gritGain, 1.0f);
    EXPECT_FALSE (p.chain.warmClearPending);
    EXPECT_FALSE (p.chain.fxClearPending);
    EXPECT_FALSE (p.chain.declickRequested.load());
    EXPECT_EQ (p.chain.declickHold[1], 0.0f);
    EXPECT_EQ (p.chain.lastOutputSample[0], 0.0f);
}

TEST_F (Preparation, MemoisedConversionsFollowTheRate)
{
    processor->prepareToPlay (48000.0, 512);
    // At 48 samples per ms, the 0.2 ms request gives exp(−1/48), the coefficient for 1 ms, which
    // shows the lower limit.
    EXPECT_FLOAT_EQ (processor->chain.releaseCoefficientFromMs (0.2f), std::exp (-1.0f / 48.0f)) << "at least 1 ms";
    // These are 2 ms (96 samples), 240 ms (11520 samples) and 150 ms (7200 samples) at 48 kHz.
    EXPECT_FLOAT_EQ (processor->chain.gritAttackCoefficient (0.0f), std::exp (-1.0f / 96.0f));
    EXPECT_FLOAT_EQ (processor->chain.gritReleaseCoefficient (1.0f), std::exp (-1.0f / 11520.0f));
    EXPECT_FLOAT_EQ (processor->chain.limiterReleaseCoefficientFor (1), std::exp (-1.0f / 7200.0f));

    processor->prepareToPlay (96000.0, 512);
    // At 96 kHz the same 2 ms is 192 samples, so the memoised values are rebuilt when the rate
    // changes.
    EXPECT_FLOAT_EQ (processor->chain.gritAttackCoefficient (0.0f), std::exp (-1.0f / 192.0f));
    EXPECT_EQ (processor->chain.ceilingGainFromDb (-100.0f), 0.0f);
}

//==============================================================================
TEST_F (Preparation, MovingCeilingAndReleaseAreHandedOverAsBuffers)
{
    processor->prepareToPlay (48000.0, 512);
    auto& p = *processor;

    // Both the ceiling and the release are given new targets after preparation, so each starts a
    // 960-sample ramp.
    setTargetIfChanged (p.chain.smoothedCeilingGain, 0.5f);
    p.chain.releaseCoefficient.setTargetValue (0.9f);
    const float releaseBefore = p.chain.releaseCoefficient.getCurrentValue();

    // Filling advances the ramps by 100 samples. While a value moves, the buffer carries its
    // per-sample ramp and the scalar releaseNow keeps the value from before the block.
    p.chain.fillSmoothedBuffers (100);

    EXPECT_TRUE (p.chain.ceilingMoving);
    EXPECT_TRUE (p.chain.releaseMoving);
    EXPECT_EQ (p.chain.releaseNow, releaseBefore);
    EXPECT_EQ (p.chain.parameterBuffers[bufReleaseCoefficient][99], p.chain.releaseCoefficient.getCurrentValue());

    // The clip-ceiling and follower-threshold buffers are derived sample by sample from the
    // ceiling buffer, with the same trim gains as the scalars.
    for (size_t i = 0; i < 100; ++i)
    {
        const float ceiling = p.chain.parameterBuffers[bufCeilingGain][i];
        EXPECT_EQ (p.chain.parameterBuffers[bufClipCeiling][i], ceiling * trimGainMinus0001dB);
        EXPECT_EQ (p.chain.parameterBuffers[bufFollowerThreshold][i], ceiling * trimGainMinus005dB);
    }

    // The ceiling moves down toward 0.5 across the block.
    EXPECT_LT (p.chain.parameterBuffers[bufCeilingGain][99], p.chain.parameterBuffers[bufCeilingGain][0]);

    p.chain.fillSmoothedBuffers (860); // the ceiling's 960-sample ramp ends here
    EXPECT_EQ (p.chain.parameterBuffers[bufCeilingGain][859], 0.5f);

    // Both 960-sample ramps have ended, so the flags clear and the scalars take the target values.
    p.chain.fillSmoothedBuffers (10);
    EXPECT_FALSE (p.chain.ceilingMoving);
    EXPECT_FALSE (p.chain.releaseMoving);
    EXPECT_EQ (p.chain.clipCeilingNow, 0.5f * trimGainMinus0001dB);
    EXPECT_EQ (p.chain.followerThresholdNow, 0.5f * trimGainMinus005dB);
    EXPECT_EQ (p.chain.releaseNow, 0.9f);
}

//==============================================================================
TEST_F (Preparation, ReleaseMakesTheProcessorUnpreparedButKeepsItsBuffers)
{
    // releaseResources marks the processor unprepared by setting blockCapacity to 0. It keeps the
    // same buffer allocation, sub-block length and dry buffer, and clears both pending message
    // flags. Preparing again restores the capacity.
    processor->prepareToPlay (48000.0, 512);
    const float* buffer = processor->chain.parameterBuffers[bufWarm].get();

    processor->messagePoller.pending = true;
    processor->changeMessagePending = true;
    processor->releaseResources();

    EXPECT_EQ (processor->chain.blockCapacity, 0);
    EXPECT_EQ (processor->chain.parameterBuffers[bufWarm].get(), buffer);
    EXPECT_EQ (processor->chain.subBlockLength, 32768);
    EXPECT_EQ (processor->chain.dryBuffer.getNumSamples(), 32768);
    EXPECT_FALSE (processor->messagePoller.pending.load());
    EXPECT_FALSE (processor->changeMessagePending.load());

    processor->prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor->chain.blockCapacity, 32768);
}

// Reset must clear everything a signal has written while leaving parameter ramps running.
TEST_F (Preparation, ResetClearsSignalMemoryButLeavesTheRamps)
{
    auto& p = *processor;
    p.prepareToPlay (48000.0, 512);

    const auto noise = murok::test::fullScaleNoise (2048);
    auto& dsp = p.chain.characterDsp;

    {
        // The stages live only in this scope. store writes their state into characterDsp, which is
        // the state that reset has to clear.
        WarmStage<murok::dsp::Stereo> warm;
        ClaraStage<murok::dsp::Stereo> clara;
        FxStage<murok::dsp::Stereo> fx;
        warm.prepare (dsp);
        clara.prepare (dsp);
        fx.prepare (dsp);

        for (size_t i = 0; i < noise.size(); ++i)
        {
            // Opposite signs on the two channels make sure both lanes build up state of their own.
            const auto x = murok::dsp::stereoOf (noise[i], -noise[i]);
            warm.process (x, 1.0f, 0.5f);
            clara.process (x, 1.0f, 0.5f, false);
            fx.process (x, 1.0f, 0.5f, false);
            nextTrafoModulation (dsp);

            for (size_t ch = 0; ch < 2; ++ch)
            {
                dsp.trafoShelf[ch].processSample (noise[i]);
                p.chain.inputHighPass[ch].processSample (0, noise[i]);
                p.chain.inputLowPass[ch].processSample (0, noise[i]);
            }
        }

        warm.store (dsp);
        clara.store (dsp);
        fx.store (dsp);
    }

    dsp.clampGain = dsp.clampGainLeft = dsp.clampGainRight = 0.5f;
    p.chain.limiterGain = p.chain.limiterGainLeft = p.chain.limiterGainRight = 0.5f;
    dsp.gritEnvelope = 0.8f;
    dsp.gritGain = 0.4f;
    p.chain.declickHold = { 0.3f, 0.3f };
    p.chain.lastOutputSample = { 0.2f, 0.2f };
    // A ramp is started just before reset to show that reset leaves it running.
    p.chain.smoothedInputGain.setTargetValue (2.0f);

    p.reset();

    EXPECT_EQ (dsp.clampGain, 1.0f);
    EXPECT_EQ (dsp.clampGainRight, 1.0f);
    EXPECT_EQ (p.chain.limiterGainLeft, 1.0f);
    EXPECT_EQ (dsp.gritEnvelope, 0.0f);
    EXPECT_EQ (dsp.gritGain, 1.0f);
    EXPECT_EQ (p.chain.declickHold[0], 0.0f);
    EXPECT_EQ (p.chain.lastOutputSample[1], 0.0f);
    EXPECT_TRUE (p.chain.smoothedInputGain.isSmoothing()) << "ramps are not signal memory";

    // New stages prepared from the reset characterDsp must give exact zeros on silence, which
    // proves that the stored state was cleared.
    WarmStage<murok::dsp::Stereo> warm;
    ClaraStage<murok::dsp::Stereo> clara;
    FxStage<murok::dsp::Stereo> fx;
    warm.prepare (dsp);
    clara.prepare (dsp);
    fx.prepare (dsp);
    const auto silence = murok::dsp::stereoOf (0.0f, 0.0f);
    const auto warmOut = warm.process (silence, 1.0f, 0.5f);
    const auto claraOut = clara.process (silence, 1.0f, 0.5f, false);
    const auto fxOut = fx.process (silence, 1.0f, 0.5f, false);

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (murok::dsp::lane (warmOut, ch), 0.0f);
        EXPECT_EQ (murok::dsp::lane (claraOut, ch), 0.0f);
        EXPECT_EQ (murok::dsp::lane (fxOut, ch), 0.0f);
    }

    for (size_t ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (dsp.trafoShelf[ch].processSample (0.0f), 0.0f);
        EXPECT_EQ (p.chain.inputHighPass[ch].processSample (0, 0.0f), 0.0f);
        EXPECT_EQ (p.chain.inputLowPass[ch].processSample (0, 0.0f), 0.0f);
    }

    // The LFOs restart at phase 0 at their own rates, without the glide from 440 Hz.
    dsp.trafoLfoA.processSample (0.0f);
    // The first LFO sample is thrown away. The second must lie within 1e-3 of zero, as it does for
    // an LFO that restarts at phase 0.
    EXPECT_LT (std::abs (dsp.trafoLfoA.processSample (0.0f)), 1.0e-3f);
}

// Resetting a processor that was never prepared leaves it unprepared, with blockCapacity 0, and
// with grit gain at unity.
TEST_F (Preparation, ResetBeforeAnyPreparationIsHarmless)
{
    processor->reset();
    EXPECT_EQ (processor->chain.blockCapacity, 0);
    EXPECT_EQ (processor->chain.characterDsp.gritGain, 1.0f);
}
} // namespace
