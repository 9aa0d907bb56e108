// processBlock on the processor itself, for what a host cannot see: block validation, the meter
// readings, bypass and declick state, the rising-edge clears, the trafo run-on, the channel-mode
// and limiter-mode handovers, the developer values and non-finite parameters.

#include "engine/dsp/GainConstants.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/parameters/RawParameterDefaults.h"

#include "support/ProcessorDriving.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{
using namespace murok;
using namespace murok::test;

// Every sample count derived below uses this rate: 20 ms is 960 samples, 15 ms is 720 and 23 ms is
// 1104.
constexpr double rate = 48000.0;

// The processor lives behind a pointer so that tests looping over cases can swap in a fresh one
// for each case.
class BlockProcessing : public testing::Test
{
protected:
    std::unique_ptr<MuROKAudioProcessor> processor = std::make_unique<MuROKAudioProcessor>();

    // The channel layout is set before prepareToPlay, so the processor prepares for that number of
    // channels.
    void prepare (int channels = 2, int blockSize = 512)
    {
        ASSERT_TRUE (setChannels (*processor, channels));
        processor->prepareToPlay (rate, blockSize);
    }

    void set (const char* id, float value) { setParameter (*processor, id, value); }

    // Builds a buffer with the given number of channels from the samples, processes it in blocks
    // of blockSize and returns the processed copy.
    juce::AudioBuffer<float> run (const std::vector<float>& samples, int channels = 2, int blockSize = 512)
    {
        auto audio = bufferOf (samples, channels);
        processInBlocks (*processor, audio, blockSize);
        return audio;
    }

    // Transparent settings: everything off, the limiter too.
    void makeTransparent() { set (ids::safeLimiterMode, 0.0f); }

    // From the tests below: even indices are left and odd ones right; 0–1 are the limiter, 2–3
    // grit, 4–5 the clamp and 6–7 the sum of all three.
    float reading (size_t i) const { return processor->gainReductionDb[i].load(); }
};

//==============================================================================
TEST_F (BlockProcessing, EmptyBlocksTouchNothing)
{
    prepare();
    juce::MidiBuffer midi;

    // One block with no samples and one with no channels; neither may count as a meter update or
    // move the peak off its -100 dB floor.
    juce::AudioBuffer<float> noSamples (2, 0), noChannels (0, 512);
    processor->processBlock (noSamples, midi);
    processor->processBlock (noChannels, midi);

    EXPECT_EQ (processor->meterUpdateCount.load(), 0);
    EXPECT_EQ (processor->outputPeakDb[0].load(), -100.0f);
}

TEST_F (BlockProcessing, ClearsBlocksItCannotProcessAndLeavesTheMeters)
{
    juce::MidiBuffer midi;

    // Filling every channel with 0.5 makes a cleared output distinguishable from input that was
    // passed through untouched.
    const auto check = [&] (juce::AudioBuffer<float>& buffer, const char* what) {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.5f, buffer.getNumSamples());

        processor->processBlock (buffer, midi);

        EXPECT_TRUE (buffer.hasBeenCleared()) << what;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            EXPECT_EQ (buffer.getMagnitude (ch, 0, buffer.getNumSamples()), 0.0f) << what;

        EXPECT_EQ (processor->meterUpdateCount.load(), 0) << what;
        EXPECT_EQ (processor->outputPeakDb[0].load(), -100.0f) << what;
    };

    // Three channels is a layout the processor cannot handle, even once it has been prepared.
    juce::AudioBuffer<float> stereo (2, 256), threeChannels (3, 256);
    check (stereo, "before prepareToPlay");

    processor->prepareToPlay (rate, 256);
    check (threeChannels, "three channels");

    processor->releaseResources();
    check (stereo, "after releaseResources");
}

TEST_F (BlockProcessing, DoesNotWriteABufferAlreadyFlaggedClear)
{
    // clear() both zeroes the samples and sets the buffer's cleared flag.
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();

    // Data behind the flag's back: a second clear would overwrite it.
    const_cast<float*> (buffer.getReadPointer (0))[10] = 0.25f;

    juce::MidiBuffer midi;
    // The processor must trust the flag and not write to the buffer; clearing it again would zero
    // the 0.25 at index 10.
    processor->processBlock (buffer, midi);

    EXPECT_TRUE (buffer.hasBeenCleared());
    EXPECT_EQ (buffer.getReadPointer (0)[10], 0.25f);
}

//==============================================================================
TEST_F (BlockProcessing, CountsEveryProcessedOrBypassedBlockAndMetersTheOutputPeak)
{
    makeTransparent();
    prepare();

    // 1024 samples in 512-sample blocks make two meter updates; a peak of 0.5 is 20·log10(0.5) ≈
    // -6.02 dB.
    run (sine (1000.0, rate, 0.5f, 1024));
    EXPECT_EQ (processor->meterUpdateCount.load(), 2);
    EXPECT_NEAR (processor->outputPeakDb[0].load(), -6.02f, 0.01f);
    EXPECT_NEAR (processor->outputPeakDb[1].load(), -6.02f, 0.01f);

    set (ids::bypassOn, 1.0f);
    run (std::vector<float> (4096, 0.0f));
    // Another 4096 samples are 8 blocks, giving 10 in all: bypassed blocks are counted too.
    EXPECT_EQ (processor->meterUpdateCount.load(), 10);
    EXPECT_EQ (processor->outputPeakDb[0].load(), -100.0f) << "silence";
}

TEST_F (BlockProcessing, ShowsNoReductionForASignalBelowTheClampThreshold)
{
    makeTransparent();
    prepare();

    // The sine peaks 0.06 dB below full scale; all eight readings must be exactly zero, not merely
    // small.
    run (sine (997.0, rate, juce::Decibels::decibelsToGain (-0.06f), 4096));

    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (reading (i), 0.0f) << i;
}

struct ClampReadingCase
{
    const char* name;
    float linkMode;
    bool leftOnly;
    // NaN marks the cases where the right reading must also be about -6.05 dB.
    float expectedRightDb; // NaN: about -6
};

TEST_F (BlockProcessing, ClampReadingsFollowTheChannelLink)
{
    const ClampReadingCase cases[] {
        { "Stereo, both channels", 0.0f, false, NAN },
        { "Stereo, left only", 0.0f, true, NAN },
        { "Dual Mono, left only", 1.0f, true, 0.0f },
    };

    // Each case starts from a fresh processor, with its parameters set before preparing.
    for (const auto& c : cases)
    {
        processor = std::make_unique<MuROKAudioProcessor>();
        makeTransparent();
        set (ids::clampCeilDb, -6.0f);
        set (ids::clampLinkMode, c.linkMode);
        prepare();

        // Half a second of a full-scale sine, long enough for the follower to settle.
        auto audio = bufferOf (sine (1000.0, rate, 1.0f, 24000), 2);
        if (c.leftOnly)
            audio.clear (1, 0, audio.getNumSamples());

        processInBlocks (*processor, audio, 512);

        // The follower settles at the threshold over the peak: 6.05 dB of reduction.
        EXPECT_NEAR (reading (4), -6.05f, 0.05f) << c.name;
        EXPECT_NEAR (reading (6), -6.05f, 0.05f) << c.name;
        EXPECT_EQ (reading (0), 0.0f) << c.name << ": the limiter is off";
        EXPECT_EQ (reading (2), 0.0f) << c.name << ": grit is off";

        // In Stereo the followers are linked, so even a silent right channel shows the left's
        // reduction; in Dual Mono a silent right channel reads exactly zero.
        if (std::isnan (c.expectedRightDb))
            EXPECT_NEAR (reading (5), -6.05f, 0.05f) << c.name;
        else
            EXPECT_EQ (reading (5), c.expectedRightDb) << c.name;
    }
}

TEST_F (BlockProcessing, MonoReadingsRepeatTheLeftOnTheRight)
{
    // Clamp ceiling, grit and +12 dB of output gain make the limiter, grit and the clamp all
    // reduce in mono.
    set (ids::clampCeilDb, -6.0f);
    set (ids::grit, 1.0f);
    set (ids::outGainDb, 12.0f);
    prepare (1);

    run (sine (1000.0, rate, 1.0f, 4096), 1);

    EXPECT_LT (reading (0), -1.0f);
    EXPECT_LT (reading (2), -0.1f);
    EXPECT_LT (reading (4), -1.0f);

    // Each odd (right) reading must equal the even (left) reading before it.
    for (size_t i = 0; i < 8; i += 2)
        EXPECT_EQ (reading (i + 1), reading (i)) << i;

    EXPECT_EQ (processor->outputPeakDb[1].load(), processor->outputPeakDb[0].load());
    // The total reading is the sum of the three stage readings.
    EXPECT_NEAR (reading (6), reading (0) + reading (2) + reading (4), 0.01f);
}

//==============================================================================
TEST_F (BlockProcessing, ASettledBypassPassesTheInputAndReportsNoReduction)
{
    set (ids::clampCeilDb, -12.0f);
    prepare();

    // First builds up more than 6 dB of clamp reduction, so the bypass has something to reset.
    run (sine (1000.0, rate, 1.0f, 2048));
    ASSERT_LT (reading (4), -6.0f);

    set (ids::bypassOn, 1.0f);
    run (sine (1000.0, rate, 1.0f, 1024)); // the 20 ms fade

    const auto input = fullScaleNoise (512);
    // After the fade, noise must come out sample for sample identical to the input on both
    // channels.
    const auto output = run (input);

    EXPECT_EQ (channelOf (output, 0), input);
    EXPECT_EQ (channelOf (output, 1), input);

    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (reading (i), 0.0f) << i;

    EXPECT_FLOAT_EQ (processor->outputPeakDb[0].load(), decibels (peakFrom (input, 0)));
    // The clamp follower rests at unity while bypassed, so processing resumes with no reduction
    // left over.
    EXPECT_EQ (processor->chain.characterDsp.clampGain, 1.0f);
}

TEST_F (BlockProcessing, ABlockLongerThanTheCapacityEndsTheBypassFadeAtOnce)
{
    makeTransparent();
    set (ids::inGainDb, -6.0f);
    prepare (2, 512);
    // The capacity stays at 32768 although the host announced 512, so a 40000-sample block exceeds
    // it.
    ASSERT_EQ (processor->chain.blockCapacity, 32768);

    const auto input = fullScaleNoise (40000);

    set (ids::bypassOn, 1.0f);
    // With a block past the capacity the fade is skipped: the output is dry from sample 0 and the
    // ramp has stopped.
    EXPECT_EQ (channelOf (run (input, 2, 40000), 0), input) << "dry from the first sample";
    EXPECT_FALSE (processor->chain.bypassRamp.isSmoothing());

    set (ids::bypassOn, 0.0f);
    const auto processed = run (input, 2, 40000);
    // With transparent settings, the processed output of sample 0 is just the input times the -6
    // dB input gain, about 0.501.
    EXPECT_NEAR (processed.getSample (0, 0), input[0] * juce::Decibels::decibelsToGain (-6.0f), 1.0e-6f)
        << "processed from the first sample";
}

//==============================================================================
TEST_F (BlockProcessing, DeclickFadesFromTheLastOutputSample)
{
    for (int channels : { 2, 1 })
    {
        processor = std::make_unique<MuROKAudioProcessor>();
        makeTransparent();
        prepare (channels);

        // Transparent settings and a constant input leave 0.8 as the last output sample of each
        // channel.
        run (std::vector<float> (512, 0.8f), channels);
        processor->requestDeclick();
        const auto output = run (std::vector<float> (1536, -0.5f), channels);

        // Both hold slots hold 0.8, in the mono run as well.
        EXPECT_EQ (processor->chain.declickHold[0], 0.8f);
        EXPECT_EQ (processor->chain.declickHold[1], 0.8f);

        for (int ch = 0; ch < channels; ++ch)
        {
            EXPECT_NEAR (output.getSample (ch, 0), 0.8f, 0.01f) << channels;
            EXPECT_GT (output.getSample (ch, 359), -0.5f + 0.1f) << "still fading halfway";
            // 15 ms at 48 kHz is 720 samples, so sample 719 ends the fade and sample 359 lies
            // halfway through it.
            EXPECT_NEAR (output.getSample (ch, 719), -0.5f, 1.0e-6f) << "15 ms later";
            // Sample 1024 opens the third 512-sample block, after the fade has ended.
            EXPECT_EQ (output.getSample (ch, 1024), -0.5f) << "the first block after the fade is untouched";
        }
    }
}

//==============================================================================
struct ClearCase
{
    // The parameter that switches the stage on and off.
    const char* id;
    // Pointer to the chain's flag for a clear that is still waiting, read as
    // processor->chain.*pending.
    bool murok::SignalChain::*pending;
    // True when the stage's filter or follower memory is back at rest.
    std::function<bool (MuROKAudioProcessor&)> memoryIsClear;
};

std::vector<ClearCase> clearCases()
{
    using P = MuROKAudioProcessor;
    using C = murok::SignalChain;
    return {
        { ids::warm, &C::warmClearPending,
          [] (P& p) {
              // Every state value of every warm filter section must be zero.
              for (const auto& kind : p.chain.characterDsp.warmSections)
                  for (const auto& section : kind)
                      if (section.z1 != 0.0f || section.z2 != 0.0f)
                          return false;
              return true;
          } },
        { ids::clara, &C::claraClearPending,
          [] (P& p) {
              // A cleared filter answers silence with silence (and stays cleared).
              return p.chain.characterDsp.claraPeakModern[0].processSample (0.0f) == 0.0f;
          } },
        { ids::grit, &C::gritClearPending,
          [] (P& p) { return p.chain.characterDsp.gritEnvelope == 0.0f && p.chain.characterDsp.gritGain == 1.0f; } },
        { ids::fx, &C::fxClearPending,
          [] (P& p) { return p.chain.characterDsp.fxBandA.lowPass[1].processSample (0.0f) == 0.0f; } },
    };
}

TEST_F (BlockProcessing, AStageSwitchedOnDuringSilenceStartsCleared)
{
    for (const auto& c : clearCases())
    {
        processor = std::make_unique<MuROKAudioProcessor>();
        set (c.id, 1.0f);
        set (ids::clampCeilDb, -10.0f);
        prepare();
        run (std::vector<float> (512, 0.0f)); // the edge seen at the first block clears here

        run (fullScaleNoise (4096));
        set (c.id, 0.0f);
        run (fullScaleNoise (2048)); // faded out, its memory kept
        // Precondition: the memory must still be dirty, or the check after the switch would prove
        // nothing.
        ASSERT_FALSE (c.memoryIsClear (*processor)) << c.id;

        set (c.id, 1.0f);
        // The rising edge arrives during a silent block, so the clear can happen at once.
        run (std::vector<float> (512, 0.0f));

        EXPECT_TRUE (c.memoryIsClear (*processor)) << c.id;
        // The pending flag drops once the clear has been done.
        EXPECT_FALSE (processor->chain.*c.pending) << c.id;
    }
}

TEST_F (BlockProcessing, AQuickOffOnDuringMusicWaitsForSilenceToClear)
{
    for (const auto& c : clearCases())
    {
        processor = std::make_unique<MuROKAudioProcessor>();
        set (c.id, 1.0f);
        set (ids::clampCeilDb, -10.0f);
        prepare();
        // These runs use 256-sample blocks, so the 5 ms off stretch below is a single block.
        run (std::vector<float> (256, 0.0f), 2, 256);

        run (fullScaleNoise (4096), 2, 256);
        set (c.id, 0.0f);
        run (fullScaleNoise (256), 2, 256); // 5 ms: still audible
        set (c.id, 1.0f);
        run (fullScaleNoise (2048), 2, 256);

        // The rising edge came while noise was playing, so the clear is held back: the flag stays
        // set and the memory is kept through 2048 more samples.
        EXPECT_TRUE (processor->chain.*c.pending) << c.id;
        EXPECT_FALSE (c.memoryIsClear (*processor)) << c.id;

        // The first silent block carries out the clear that was waiting.
        run (std::vector<float> (256, 0.0f), 2, 256);
        EXPECT_FALSE (processor->chain.*c.pending) << c.id;
        EXPECT_TRUE (c.memoryIsClear (*processor)) << c.id;
    }
}

//==============================================================================
TEST_F (BlockProcessing, TrafoRunsOnForTwoBlocksAfterItsFadeEnds)
{
    set (ids::trafo, 1.0f);
    prepare();
    run (fullScaleNoise (2048));

    set (ids::trafo, 0.0f);
    std::vector<int> runOn;

    for (int block = 0; block < 6; ++block)
    {
        run (fullScaleNoise (512));
        // trafoRunOn is read after each block: it stays at 1104 through both fade blocks (960
        // samples end inside the second), then 1104 − 512 = 592, 592 − 512 = 80, and 80 − 512
        // stops at 0.
        runOn.push_back (processor->chain.trafoRunOn);
    }

    // The 20 ms fade ends inside the second block; then 1104 samples count down by whole blocks.
    EXPECT_EQ (runOn, (std::vector<int> { 1104, 1104, 592, 80, 0, 0 }));
}

//==============================================================================
struct HandoverCase
{
    const char* name;
    float from, to;
    // Gains of the left, right and linked followers, set before the switch.
    float left, right, linked; // followers before the switch
    // The values the followers must hold after the switch and before the release step.
    float expectLeft, expectRight, expectLinked; // right after it
};

TEST_F (BlockProcessing, ChannelModeChangesHandTheFollowersOver)
{
    // Dual Mono to Stereo: the linked follower takes the smaller side, min(0.5, 0.8) = 0.5, and
    // each side keeps its own. Stereo to Dual Mono: both sides take the linked 0.6.
    const HandoverCase cases[] {
        { "Dual Mono to Stereo", 1.0f, 0.0f, 0.5f, 0.8f, 1.0f, 0.5f, 0.8f, 0.5f },
        { "Stereo to Dual Mono", 0.0f, 1.0f, 1.0f, 1.0f, 0.6f, 0.6f, 0.6f, 0.6f },
    };

    for (const auto& c : cases)
    {
        processor = std::make_unique<MuROKAudioProcessor>();
        set (ids::clampLinkMode, c.from);
        prepare();

        auto& dsp = processor->chain.characterDsp;
        // The clamp and limiter followers get the same starting values through chained assignment.
        dsp.clampGainLeft = processor->chain.limiterGainLeft = c.left;
        dsp.clampGainRight = processor->chain.limiterGainRight = c.right;
        dsp.clampGain = processor->chain.limiterGain = c.linked;

        set (ids::clampLinkMode, c.to);
        // One quiet sample lets each follower take exactly one release step toward unity.
        run ({ 1.0e-3f }, 2, 1); // one quiet sample: each follower takes one release step

        const float r = processor->chain.releaseNow;
        const float q = processor->chain.limiterReleaseNow;
        // One-pole release toward unity: with coefficient 0.99 and gain 0.5 the step gives 0.01 +
        // 0.495 = 0.505.
        const auto step = [] (float from, float coefficient) {
            return (1.0f - coefficient) * 1.0f + coefficient * from;
        };

        EXPECT_EQ (dsp.clampGain, step (c.expectLinked, r)) << c.name;
        EXPECT_EQ (dsp.clampGainLeft, step (c.expectLeft, r)) << c.name;
        EXPECT_EQ (dsp.clampGainRight, step (c.expectRight, r)) << c.name;
        EXPECT_EQ (processor->chain.limiterGain, step (c.expectLinked, q)) << c.name;
        EXPECT_EQ (processor->chain.limiterGainRight, step (c.expectRight, q)) << c.name;
        // The chain records the new mode, so the handover is not repeated on the next block.
        EXPECT_EQ (processor->chain.lastLinkMode, (int) c.to) << c.name;
    }
}

TEST_F (BlockProcessing, LimiterModeChangesRampTheReleaseOver23Milliseconds)
{
    prepare();
    // The coefficient of the default mode, read before the switch.
    const float safe = processor->chain.limiterReleaseCoefficient.getCurrentValue();

    set (ids::safeLimiterMode, 2.0f);
    run (fullScaleNoise (512));

    // Aggro's target is a 10 ms release: exp(−1 / 480) ≈ 0.99792.
    const float aggro = std::exp (-1.0f / (0.01f * (float) rate));
    // After 512 of the 1104 ramp samples the coefficient must lie strictly between the two ends.
    const float halfway = processor->chain.limiterReleaseCoefficient.getCurrentValue();
    EXPECT_LT (halfway, safe);
    EXPECT_GT (halfway, aggro);

    // The remaining 592 samples complete the 1104-sample ramp, which is 23 ms at 48 kHz.
    run (fullScaleNoise (1104 - 512));
    EXPECT_FALSE (processor->chain.limiterReleaseCoefficient.isSmoothing());
    EXPECT_FLOAT_EQ (processor->chain.limiterReleaseCoefficient.getCurrentValue(), aggro);
}

TEST_F (BlockProcessing, WithTheLimiterOffItsFollowersRestAtUnityAndItsReadingsAtZero)
{
    makeTransparent();
    set (ids::outGainDb, 12.0f);
    prepare();

    // The limiter followers start at 0.5 to show they return exactly to unity while the limiter is
    // off.
    processor->chain.limiterGain = processor->chain.limiterGainLeft = 0.5f;
    run (fullScaleNoise (2048));

    EXPECT_EQ (processor->chain.limiterGain, 1.0f);
    EXPECT_EQ (processor->chain.limiterGainLeft, 1.0f);
    EXPECT_EQ (reading (0), 0.0f);
    EXPECT_EQ (reading (1), 0.0f);
}

//==============================================================================
TEST_F (BlockProcessing, DeveloperStageTwoNeverChangesTheOutput)
{
    // Turns every character stage and the mode on, adds 12 dB of input gain and a 50 Hz high-pass,
    // and sets the developer value before preparing.
    const auto configure = [] (MuROKAudioProcessor& p, int stageTwo) {
        for (auto* id : { ids::warm, ids::clara, ids::tube, ids::grit, ids::fx, ids::mode })
            setParameter (p, id, 1.0f);

        setParameter (p, ids::inGainDb, 12.0f);
        setParameter (p, ids::inputHpf, 50.0f);
        p.devStageTwo = stageTwo;
        p.prepareToPlay (rate, 512);
    };

    const auto input = bufferOf (fullScaleNoise (4096), 2);
    auto reference = input;
    configure (*processor, 0);
    processInBlocks (*processor, reference, 512);

    // Values 1 and 2 must both give output identical, sample for sample, to that of 0.
    for (int stageTwo : { 1, 2 })
    {
        MuROKAudioProcessor other;
        configure (other, stageTwo);
        auto output = input;
        processInBlocks (other, output, 512);

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (channelOf (output, ch), channelOf (reference, ch)) << stageTwo;
    }
}

TEST_F (BlockProcessing, DeveloperStageOneSoftensTheModernClamp)
{
    set (ids::clampCeilDb, -6.0f);
    set (ids::inGainDb, 12.0f);
    makeTransparent();
    prepare();
    const auto hard = run (fullScaleNoise (4096));

    // The developer value is set before preparing again, and the second run must differ from the
    // first.
    processor->devStageOne = 2;
    processor->prepareToPlay (rate, 512);
    const auto soft = run (fullScaleNoise (4096));

    EXPECT_NE (channelOf (hard, 0), channelOf (soft, 0));
    // The softened clamp must still keep every sample at or below the chain's clip ceiling.
    EXPECT_LE (soft.getMagnitude (0, 4096), processor->chain.clipCeilingNow);
}

TEST_F (BlockProcessing, DeveloperSvfOffSilencesTheInputFilters)
{
    // A 2 kHz high-pass and a 20 Hz low-pass would both strip this 50 Hz tone, so identical output
    // shows the filters were skipped.
    const auto input = sine (50.0, rate, 0.5f, 4096);

    makeTransparent();
    prepare();
    const auto unfiltered = run (input);

    processor = std::make_unique<MuROKAudioProcessor>();
    makeTransparent();
    set (ids::inputHpf, 2000.0f);
    set (ids::inputLpf, 20.0f);
    processor->devSvfOff = 1;
    prepare();
    const auto skipped = run (input);

    EXPECT_EQ (channelOf (skipped, 0), channelOf (unfiltered, 0));
    EXPECT_EQ (processor->chain.hpfEnable.getTargetValue(), 0.0f);
}

//==============================================================================
struct CutoffGlideCase
{
    const char* name;
    bool bypassed;
};

TEST_F (BlockProcessing, GlidingCutoffsAreRefreshedEvery32SamplesAndAtTheEndOfEachBlock)
{
    // Both processed and bypassed blocks must keep the filter cutoffs current.
    for (const auto& c : { CutoffGlideCase { "processing", false }, CutoffGlideCase { "bypassed", true } })
    {
        processor = std::make_unique<MuROKAudioProcessor>();
        set (ids::inputHpf, 20.0f);
        set (ids::bypassOn, c.bypassed ? 1.0f : 0.0f);
        prepare();

        // The jump from 20 to 200 Hz starts a glide that lasts beyond this 100-sample block.
        set (ids::inputHpf, 200.0f);
        run (fullScaleNoise (100), 2, 100);

        // The buffer holds the cutoff of each sample in the block.
        const float* glide = processor->chain.parameterBuffers[bufHpfHz];
        EXPECT_GT (glide[99], glide[0]) << c.name;
        EXPECT_EQ (processor->chain.inputHighPass[0].getCutoffFrequency(), glide[99])
            << c.name << ": the block's last sample";
        EXPECT_EQ (processor->chain.inputHighPass[1].getCutoffFrequency(), glide[99]) << c.name;
        // Refreshes at calls 0, 32, 64 and 96 leave calls 96 to 99 counted, so 100 % 32 = 4.
        EXPECT_EQ (processor->chain.cutoffRefreshCounter, 100 % 32) << c.name;
    }
}

TEST (CutoffRefresh, TicksEvery32CallsAndWhenForced)
{
    MuROKAudioProcessor processor;
    std::vector<int> due;

    // The forced refresh at call 40 does not reset the schedule: the next one still comes at 64,
    // not at 72.
    for (int i = 0; i < 70; ++i)
        if (processor.chain.tickCutoffRefresh (i == 40))
            due.push_back (i);

    EXPECT_EQ (due, (std::vector<int> { 0, 32, 40, 64 }));
}

//==============================================================================
TEST (RawParameterDefaults, MatchTheDefaultsOfTheLayout)
{
    MuROKAudioProcessor processor;

    // rawParamDefaults follows rawParamOrder index by index; each entry must equal the layout's
    // default converted out of the 0–1 range.
    for (size_t i = 0; i < ids::rawParamOrder.size(); ++i)
    {
        auto* parameter = processor.apvts.getParameter (ids::rawParamOrder[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (ids::rawParamDefaults[i], parameter->convertFrom0to1 (parameter->getDefaultValue()))
            << ids::rawParamOrder[i];
    }
}

struct NonFiniteParameterCase
{
    ids::RawParam which;
    float value;
};

TEST_F (BlockProcessing, ANonFiniteRawParameterActsAsItsDefault)
{
    // NaN and ±infinity written straight into the raw values, which no parameter's range would let
    // through.
    const NonFiniteParameterCase cases[] {
        { ids::rawReleaseMs, std::numeric_limits<float>::quiet_NaN() },
        { ids::rawInGainDb, std::numeric_limits<float>::infinity() },
        { ids::rawClampCeilDb, std::numeric_limits<float>::quiet_NaN() },
        { ids::rawInputLpf, -std::numeric_limits<float>::infinity() },
        { ids::rawSafeLimiterMode, std::numeric_limits<float>::quiet_NaN() },
        { ids::rawMode, std::numeric_limits<float>::quiet_NaN() },
    };

    const auto input = bufferOf (fullScaleNoise (4096), 2);

    // Reference output from a processor left at its defaults.
    MuROKAudioProcessor atDefaults;
    atDefaults.prepareToPlay (rate, 512);
    auto expected = input;
    processInBlocks (atDefaults, expected, 512);

    for (const auto& c : cases)
    {
        processor = std::make_unique<MuROKAudioProcessor>();
        // Writing into the raw atomic goes past the parameter object and its range checks.
        processor->rawParams[(size_t) c.which]->store (c.value);
        processor->prepareToPlay (rate, 512);

        auto output = input;
        processInBlocks (*processor, output, 512);

        EXPECT_EQ (channelOf (output, 0), channelOf (expected, 0)) << c.which;
        EXPECT_EQ (channelOf (output, 1), channelOf (expected, 1)) << c.which;
    }
}

TEST_F (BlockProcessing, NonFiniteInputSamplesLeaveTheMetersFinite)
{
    set (ids::clampCeilDb, -6.0f);
    prepare();

    auto input = fullScaleNoise (1024);
    // A NaN in the first block and −infinity in the second.
    input[100] = std::numeric_limits<float>::quiet_NaN();
    input[700] = -std::numeric_limits<float>::infinity();
    run (input);

    EXPECT_TRUE (std::isfinite (processor->outputPeakDb[0].load()));
    EXPECT_TRUE (std::isfinite (processor->chain.lastOutputSample[0]));

    for (const auto& r : processor->gainReductionDb)
        EXPECT_TRUE (std::isfinite (r.load()));
}
//==============================================================================
// An unstable plug-in earlier in the chain sends huge but finite samples on its way to infinity.
struct HugeInputCase
{
    const char* name;
    int channels;
    // Gains in dB, limiter mode (0 off, 1 Safe, 2 Aggro) and link mode (0 Stereo, 1 Dual Mono).
    float inGainDb, outGainDb, limiterMode, linkMode;
    bool everyStage;
};

TEST_F (BlockProcessing, HugeFiniteInputSamplesNeverReachTheOutputAndTheChainRecovers)
{
    const HugeInputCase cases[] {
        { "defaults", 2, 0.0f, 0.0f, 1.0f, 0.0f, false },
        { "+30 dB in, Aggro, Dual Mono", 2, 30.0f, 0.0f, 2.0f, 1.0f, false },
        { "every stage, +30 dB in and out", 2, 30.0f, 30.0f, 1.0f, 0.0f, true },
        { "every stage, limiter off", 2, 0.0f, 0.0f, 0.0f, 1.0f, true },
        { "mono, every stage, +30 dB in", 1, 30.0f, 0.0f, 1.0f, 0.0f, true },
        { "mono, limiter off", 1, 30.0f, 0.0f, 0.0f, 0.0f, false },
    };

    // Two seconds is 96000 samples; the bad run starts 0.1 s in, at 4800.
    const int length = (int) rate * 2;
    const int badFrom = 4800;
    const auto clean = sine (997.0, rate, 0.5f, length);
    auto spiky = clean;
    const float huge[] { 3.0e38f, -3.0e38f, std::numeric_limits<float>::max(),
                         1.0e37f, -1.0e37f, 1.0e20f,
                         1.0e6f,  -5.0e7f,  2.0e5f,
                         3.0e38f };
    // Overwrites ten samples of a copy of the clean sine; everything else stays identical.
    std::copy (std::begin (huge), std::end (huge), spiky.begin() + badFrom);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto runWith = [&c] (const std::vector<float>& input) {
            MuROKAudioProcessor p;
            setParameter (p, ids::inGainDb, c.inGainDb);
            setParameter (p, ids::outGainDb, c.outGainDb);
            setParameter (p, ids::safeLimiterMode, c.limiterMode);
            setParameter (p, ids::clampLinkMode, c.linkMode);

            if (c.everyStage)
            {
                for (auto* id : { ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit, ids::fx, ids::mode })
                    setParameter (p, id, 1.0f);
                setParameter (p, ids::inputHpf, 40.0f);
                setParameter (p, ids::inputLpf, 12000.0f);
            }

            EXPECT_TRUE (setChannels (p, c.channels));
            p.prepareToPlay (rate, 512);
            // Both runs use the same drift seed, so the output after recovery can be compared
            // sample by sample.
            p.chain.driftRandom.setSeed (7);
            auto audio = bufferOf (input, c.channels);
            processInBlocks (p, audio, 512);
            return audio;
        };

        const auto output = runWith (spiky);
        const auto reference = runWith (clean);

        for (int ch = 0; ch < c.channels; ++ch)
        {
            const auto y = channelOf (output, ch);
            const auto expected = channelOf (reference, ch);

            for (int i = 0; i < length; ++i)
            {
                ASSERT_TRUE (std::isfinite (y[(size_t) i])) << "sample " << i;

                // The bound on output magnitude is only asserted while the limiter is on.
                if (c.limiterMode > 0.0f)
                {
                    ASSERT_LE (std::abs (y[(size_t) i]), safeLimitClipGain) << "sample " << i;
                }
            }

            // Once the bad samples have passed, the chain finds its way back by itself.
            for (int i = length - length / 8; i < length; ++i)
                ASSERT_NEAR (y[(size_t) i], expected[(size_t) i], 1.0e-3f) << "sample " << i;
        }
    }
}

TEST_F (BlockProcessing, InMonoTheChannelModeChangesNothing)
{
    const auto input = fullScaleNoise (48000);

    // Runs mono noise through the processor, optionally switching the channel mode during it.
    const auto runSwitching = [&input] (bool switching) {
        MuROKAudioProcessor p;
        setParameter (p, ids::clampCeilDb, -6.0f);
        setParameter (p, ids::outGainDb, 9.0f);
        EXPECT_TRUE (setChannels (p, 1));
        p.prepareToPlay (rate, 512);

        auto audio = bufferOf (input, 1);
        juce::MidiBuffer midi;

        for (int start = 0, block = 0; start < audio.getNumSamples(); start += 512, ++block)
        {
            // Switches at blocks 3, 13, 23 and so on, alternating Dual Mono and Stereo; the 48000
            // samples make 94 blocks, the last one 384 samples long.
            if (switching && block % 10 == 3)
                setParameter (p, ids::clampLinkMode, (block / 10) % 2 == 0 ? 1.0f : 0.0f);

            juce::AudioBuffer<float> view (audio.getArrayOfWritePointers(), 1, start,
                                           std::min (512, audio.getNumSamples() - start));
            p.processBlock (view, midi);
        }

        return channelOf (audio, 0);
    };

    // The output with switching must equal the output without it, sample for sample.
    EXPECT_EQ (runSwitching (true), runSwitching (false));
}

//==============================================================================
// A block reads and converts the parameter values only when one of them has changed since the last
// read. So every way a value arrives must reach the very next block.
TEST_F (BlockProcessing, ReadsTheParameterTargetsOnlyAfterAChange)
{
    prepare (2, 64);
    run (fullScaleNoise (64), 2, 64);
    const int firstReads = processor->chain.targetReads;
    // The counter goes up by one each time the parameter values are read and converted.
    EXPECT_EQ (firstReads, 1) << "the first block after preparing reads them";

    run (fullScaleNoise (64 * 20), 2, 64);
    EXPECT_EQ (processor->chain.targetReads, firstReads) << "nothing changed";

    set (ids::outGainDb, -6.0f);
    run (fullScaleNoise (64 * 20), 2, 64);
    // One change makes exactly one more read across the next 20 blocks.
    EXPECT_EQ (processor->chain.targetReads, firstReads + 1);
}

struct ValueArrivalCase
{
    const char* name;
    // Hooks run before prepareToPlay, after it, and as the change under test.
    std::function<void (MuROKAudioProcessor&)> beforePreparing, beforeQuietBlocks, change;
    // Reads the chain value that the change must reach.
    std::function<float (const SignalChain&)> target;
    float expected;
};

TEST_F (BlockProcessing, EveryWayAValueArrivesReachesTheNextBlock)
{
    const auto nothing = [] (MuROKAudioProcessor&) {};
    const auto outputGain = [] (const SignalChain& c) { return c.smoothedOutputGain.getTargetValue(); };
    const auto highPassEnable = [] (const SignalChain& c) { return c.hpfEnable.getTargetValue(); };
    const auto highPassOn = [] (MuROKAudioProcessor& p) { setParameter (p, ids::inputHpf, 2000.0f); };

    const ValueArrivalCase cases[] {
        { "host automation", nothing, nothing,
          [] (MuROKAudioProcessor& p) { setAsTheHostDoes (p, ids::outGainDb, -6.0f); }, outputGain,
          juce::Decibels::decibelsToGain (-6.0f) },
        { "the host's bypass, which no compare state tracks", nothing, nothing,
          [] (MuROKAudioProcessor& p) { setAsTheHostDoes (p, ids::bypassOn, 1.0f); },
          [] (const SignalChain& c) { return c.bypassRamp.getTargetValue(); }, 0.0f },
        { "a control in the editor", nothing, nothing,
          [] (MuROKAudioProcessor& p) { setParameter (p, ids::clampCeilDb, -3.0f); },
          [] (const SignalChain& c) { return c.smoothedCeilingGain.getTargetValue(); },
          juce::Decibels::decibelsToGain (-3.0f) },
        { "a host state restored", nothing, nothing,
          [] (MuROKAudioProcessor& p) {
              // The state comes from a second processor with the output gain at -9 dB.
              MuROKAudioProcessor saved;
              setParameter (saved, ids::outGainDb, -9.0f);
              juce::MemoryBlock state;
              saved.getStateInformation (state);
              p.setStateInformation (state.getData(), (int) state.getSize());
          },
          outputGain, juce::Decibels::decibelsToGain (-9.0f) },
        { "a preset loaded", nothing, nothing,
          [] (MuROKAudioProcessor& p) {
              // Writes a preset holding only the output gain, then loads it through the preset
              // store.
              const auto file = getPresetFile (*p.presetStore, "User/Quieter");
              ASSERT_TRUE (
                  file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                        "<MuRokParams><PARAM id=\"outGainDb\" value=\"-12\"/></MuRokParams>\n"));
              ASSERT_TRUE (loadPresetFile (*p.presetStore, file));
          },
          outputGain, juce::Decibels::decibelsToGain (-12.0f) },
        { "the other compare state", nothing, [] (MuROKAudioProcessor& p) { setParameter (p, ids::outGainDb, -4.0f); },
          [] (MuROKAudioProcessor& p) { p.switchToStateB(); }, outputGain, 1.0f },
        { "the developer's filter bypass", highPassOn, nothing, [] (MuROKAudioProcessor& p) { p.devSvfOff = 1; },
          highPassEnable, 0.0f },
        { "preparing again at another rate, the filter bypass on",
          [highPassOn] (MuROKAudioProcessor& p) {
              // The filter is on and bypassed before the first prepare; preparing again at 96 kHz
              // must keep it bypassed.
              highPassOn (p);
              p.devSvfOff = 1;
          },
          nothing, [] (MuROKAudioProcessor& p) { p.prepareToPlay (2.0 * rate, 64); }, highPassEnable, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<MuROKAudioProcessor>();
        c.beforePreparing (*processor);
        prepare (2, 64);
        c.beforeQuietBlocks (*processor);
        run (fullScaleNoise (64 * 10), 2, 64);

        c.change (*processor);
        // Precondition: the target has not moved yet, so only the one block that follows can bring
        // it.
        ASSERT_NE (c.target (processor->chain), c.expected) << "only a block follows the change";
        run (fullScaleNoise (64), 2, 64);
        // One 64-sample block is enough to carry the new value.
        EXPECT_NEAR (c.target (processor->chain), c.expected, 1.0e-6f);
    }
}

// A bypassed block leaves most parameter buffers alone, but every value that moves must move on
// sample by sample just as in a processed block, or the chain would take up a different state once
// the bypass ends.
TEST (BypassedBlocks, MoveEverySmoothedValueAsAProcessedBlockDoes)
{
    constexpr int blockSize = 64;
    MuROKAudioProcessor bypassed, processed;

    for (auto* p : { &bypassed, &processed })
    {
        ASSERT_TRUE (setChannels (*p, 2));
        p->prepareToPlay (rate, blockSize);
    }

    // Only one of the two processors is bypassed; the other processes normally with the same
    // input.
    setParameter (bypassed, ids::bypassOn, 1.0f);

    const auto input = fullScaleNoise (blockSize * 40);
    const auto runBoth = [&] (int numSamples) {
        const std::vector<float> part (input.begin(), input.begin() + numSamples);

        for (auto* p : { &bypassed, &processed })
        {
            auto audio = bufferOf (part, 2);
            processInBlocks (*p, audio, blockSize);
        }
    };

    // 40 blocks of 64 samples are 2560, well past the 960-sample fade.
    runBoth (blockSize * 40); // the bypass fade is over
    ASSERT_FALSE (bypassed.chain.bypassRamp.isSmoothing());

    // Both processors get the same changes, so their smoothed values start moving from the same
    // point.
    for (auto* p : { &bypassed, &processed })
    {
        setParameter (*p, ids::inGainDb, 7.5f);
        setParameter (*p, ids::outGainDb, -4.0f);
        setParameter (*p, ids::clampCeilDb, -9.0f);
        setParameter (*p, ids::releaseMs, 35.0f);
        setParameter (*p, ids::inputHpf, 150.0f);
        setParameter (*p, ids::inputLpf, 6000.0f);
        setParameter (*p, ids::safeLimiterMode, 2.0f);
        setParameter (*p, ids::clampLinkMode, 1.0f);
        setParameter (*p, ids::mode, 1.0f);

        for (auto* id : { ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit, ids::fx })
            setParameter (*p, id, 1.0f);
    }

    // Compares every linear smoothed value of the two chains exactly, both its current value and
    // whether it is still smoothing.
    const auto expectSameValues = [&] (const char* when) {
        SCOPED_TRACE (when);
        const auto& a = bypassed.chain;
        const auto& b = processed.chain;
        const std::pair<const LinearSmoothedValue*, const LinearSmoothedValue*> linear[] {
            { &a.smoothedInputGain, &b.smoothedInputGain },
            { &a.smoothedOutputGain, &b.smoothedOutputGain },
            { &a.hpfEnable, &b.hpfEnable },
            { &a.lpfEnable, &b.lpfEnable },
            { &a.smoothedCeilingGain, &b.smoothedCeilingGain },
            { &a.warmAmount, &b.warmAmount },
            { &a.trafoAmount, &b.trafoAmount },
            { &a.tubeAmount, &b.tubeAmount },
            { &a.claraAmount, &b.claraAmount },
            { &a.gritAmount, &b.gritAmount },
            { &a.fxAmount, &b.fxAmount },
            { &a.modeAmount, &b.modeAmount },
            { &a.releaseCoefficient, &b.releaseCoefficient },
            { &a.limiterOnAmount, &b.limiterOnAmount },
            { &a.linkAmount, &b.linkAmount },
            { &a.limiterReleaseCoefficient, &b.limiterReleaseCoefficient },
            { &a.declickRamp, &b.declickRamp },
        };

        for (size_t i = 0; i < std::size (linear); ++i)
        {
            EXPECT_EQ (linear[i].first->getCurrentValue(), linear[i].second->getCurrentValue()) << "value " << i;
            EXPECT_EQ (linear[i].first->isSmoothing(), linear[i].second->isSmoothing()) << "value " << i;
        }

        // The two cutoff smoothers are compared by current value only.
        EXPECT_EQ (a.smoothedHpfHz.getCurrentValue(), b.smoothedHpfHz.getCurrentValue());
        EXPECT_EQ (a.smoothedLpfHz.getCurrentValue(), b.smoothedLpfHz.getCurrentValue());
    };

    // After 3 blocks (192 samples) the ceiling gain is still smoothing, so the values are compared
    // mid-way.
    runBoth (blockSize * 3);
    ASSERT_TRUE (processed.chain.smoothedCeilingGain.isSmoothing()) << "the values are still on their way";
    expectSameValues ("on the way");

    // After 40 more blocks every value has arrived, and the two chains must still agree.
    runBoth (blockSize * 40);
    ASSERT_FALSE (processed.chain.smoothedCeilingGain.isSmoothing());
    expectSameValues ("arrived");
}
} // namespace
