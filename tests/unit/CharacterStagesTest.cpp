// The six character stages, each on its own: bypass at amount 0, their Modern sound, the linked
// grit detector, and finite output on full-scale noise at every host rate.

#include "engine/dsp/CharacterFilterDesign.h"
#include "engine/dsp/ClaraStage.h"
#include "engine/dsp/FxStage.h"
#include "engine/dsp/GritStage.h"
#include "engine/dsp/TrafoStage.h"
#include "engine/dsp/TubeStage.h"
#include "engine/dsp/WarmStage.h"

#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using namespace murok;
using murok::test::decibels;
using murok::test::peakFrom;

// Sample rate for every test but the host-rate sweep; the filter design, the sine for the
// steady-state gains and the grit coefficients are all worked out at it.
constexpr double testRate = 48000.0;

// Shape that the tube tests compare against, built the same way on each call; tubeStage takes it
// by argument, so no stage state is involved.
TubeShape defaultTubeShape()
{
    TubeShape shape;
    shape.windows = computeTubeWindows (-12.0f, 6.0f);
    shape.drive = 0.6f;
    // Vintage drive works out to 0.6 × 1.45 × 1.55 = 1.3485, more than twice the Modern drive of
    // 0.6.
    shape.vintageDrive = 0.6f * 1.45f * 1.55f;
    // 10^0.015 equals 10^(0.3 / 20), a make-up of +0.3 dB, about 1.0351 as a linear factor.
    shape.makeupGain = std::pow (10.0f, 0.015f);
    return shape;
}

// Grit inputs with the ceiling at unity (0 dB), so only the mode and the rate-dependent attack and
// release coefficients vary; each coefficient is exp of the exponent that the grit functions
// compute for this mode and rate.
GritInputs gritInputsAt (double rate, float mode)
{
    GritInputs in;
    in.ceiling = 1.0f;
    in.ceilingDb = 0.0f;
    in.mode = mode;
    in.attack = std::exp (gritAttackExponent (mode, (float) rate));
    in.release = std::exp (gritReleaseExponent (mode, (float) rate));
    return in;
}

// The mode of a sample as the kernels hand it to the stages.
struct SampleMode
{
    float mode = 0.0f;
    // The stages get this flag alongside the mode; StageCase callers set it true only for mode 0.
    bool modernOnly = true;
};

// What the grit stage reads, the same for every sample.
struct SteadyGritInputs
{
    GritInputs in;
    // All three accessors ignore the sample index, so every sample of the block sees the same
    // inputs.
    GritInputs forShaping (int) const noexcept { return in; }
    float ceilingDb (int) const noexcept { return in.ceilingDb; }
    float mode (int) const noexcept { return in.mode; }
};

// One sample through a stage, on one channel (a float) or both (stereo lanes).
template <typename Sample>
struct OneSample
{
    float left = 0.0f, right = 0.0f;

    // Splits x into the two floats; block() then points the stage at them and value() reads the
    // result back.
    explicit OneSample (Sample x) { dsp::scatter (x, left, right); }

    dsp::SampleBlock<Sample> block() noexcept
    {
        // A float sample gets a one-channel block over left alone; a stereo sample gets both
        // channels, each one sample long.
        if constexpr (std::is_same_v<Sample, float>)
            return { &left, 1 };
        else
            return { &left, &right, 1 };
    }

    Sample value() const noexcept { return dsp::gather<Sample> (left, right); }
};

template <typename Sample>
Sample trafoSample (CharacterDspState& s, Sample x, float amount, float mode, bool modernOnly)
{
    // The TrafoStage object is new on each call, but prepare loads its memory from s and store
    // writes it back. The shelf therefore carries over from sample to sample through the state,
    // which the DC test below relies on.
    OneSample<Sample> one (x);
    TrafoStage<Sample> trafo;
    trafo.prepare (s);
    // The amount is passed as a one-element per-sample array, and the lambda hands back the same
    // mode for every sample index.
    trafo.process (
        one.block(), &amount,
        [&] (int) {
            return SampleMode { mode, modernOnly };
        },
        s);
    trafo.store (s);
    return one.value();
}

// Returns the reading; the sample is processed in place.
template <typename Sample>
float gritSample (CharacterDspState& s, Sample& x, float amount, const GritInputs& in)
{
    OneSample<Sample> one (x);
    GritStage<Sample> grit;
    // No prepare or store here: the follower lives in s (gritEnvelope, gritGain), and only the
    // coefficients are copied onto the stage.
    grit.attack = in.attack;
    grit.release = in.release;
    // Starts at unity, the reading the amount-zero test expects back when the stage leaves its
    // signal alone.
    float reading = 1.0f;
    grit.process (one.block(), &amount, SteadyGritInputs { in }, s, reading);
    x = one.value();
    return reading;
}

float gritStageStereo (CharacterDspState& s, float& left, float& right, float amount, const GritInputs& in)
{
    // Both channels go through one grit call, so its detector sees left and right together; lanes
    // 0 and 1 are then unpacked back to the caller.
    auto x = dsp::stereoOf (left, right);
    const float reading = gritSample (s, x, amount, in);
    left = dsp::lane (x, 0);
    right = dsp::lane (x, 1);
    return reading;
}

// One sample of one stage on channel 0 of the state, as the kernels would run it.
struct StageCase
{
    std::string name;
    std::function<float (CharacterDspState&, float x, float amount, float mode, bool modernOnly)> run;
};

// The rate is captured only by the grit case, because the grit coefficients are the only part that
// depends on it here. Warm and grit ignore the modernOnly flag, and tube ignores the state. Each
// case that uses the state prepares from it and stores to it, so repeated calls on one state keep
// filter memory.
std::vector<StageCase> everyStage (double rate)
{
    return {
        { "warm",
          [] (CharacterDspState& s, float x, float a, float m, bool) {
              WarmStage<float> warm;
              warm.prepare (s);
              const float y = warm.process (x, a, m);
              warm.store (s);
              return y;
          } },
        { "clara",
          [] (CharacterDspState& s, float x, float a, float m, bool mo) {
              ClaraStage<float> clara;
              clara.prepare (s);
              const float y = clara.process (x, a, m, mo);
              clara.store (s);
              return y;
          } },
        { "trafo",
          [] (CharacterDspState& s, float x, float a, float m, bool mo) { return trafoSample (s, x, a, m, mo); } },
        { "tube", [] (CharacterDspState&, float x, float a, float m,
                      bool mo) { return tubeStage (x, a, m, mo, defaultTubeShape()); } },
        { "grit",
          [rate] (CharacterDspState& s, float x, float a, float m, bool) {
              // The reading is dropped; the grit case returns the sample that was processed in
              // place.
              gritSample (s, x, a, gritInputsAt (rate, m));
              return x;
          } },
        { "fx",
          [] (CharacterDspState& s, float x, float a, float m, bool mo) {
              FxStage<float> fx;
              fx.prepare (s);
              const float y = fx.process (x, a, m, mo);
              fx.store (s);
              return y;
          } },
    };
}

//==============================================================================
TEST (CharacterStages, AtAmountZeroLeaveEverySampleBitIdentical)
{
    // Full-scale noise, so each stage is tested at the top of its range and not only on quiet
    // input.
    const auto noise = murok::test::fullScaleNoise (4096);

    for (const auto& stage : everyStage (testRate))
    {
        CharacterDspState state;
        // A fresh state for each stage, so no stage starts from memory that another stage left
        // behind.
        designCharacterFilters (state, testRate, 512);

        // All three modes reuse one state, so modes 0.5 and 1 start from whatever mode 0 left
        // behind. ASSERT_EQ compares floats exactly, which means the bypass must be bit-identical
        // and not merely close.
        for (float mode : { 0.0f, 0.5f, 1.0f })
            for (size_t i = 0; i < noise.size(); ++i)
                ASSERT_EQ (stage.run (state, noise[i], 0.0f, mode, mode == 0.0f), noise[i])
                    << stage.name << " sample " << i;
    }
}

TEST (CharacterStages, GritAtAmountZeroLeavesItsFollowerAndBothChannelsAlone)
{
    CharacterDspState state;
    float left = 0.9f, right = -0.8f;

    // An amount of 1e-4 is tiny but not zero, and it still counts as bypass: the reading stays 1,
    // both samples are untouched, and the follower keeps its default envelope of 0 and gain of 1.
    EXPECT_EQ (gritStageStereo (state, left, right, 1.0e-4f, gritInputsAt (testRate, 1.0f)), 1.0f);
    EXPECT_EQ (left, 0.9f);
    EXPECT_EQ (right, -0.8f);
    EXPECT_EQ (state.gritEnvelope, 0.0f);
    EXPECT_EQ (state.gritGain, 1.0f);
}

TEST (CharacterStages, TrafoShelfKeepsRunningAtAmountZero)
{
    CharacterDspState state;
    designCharacterFilters (state, testRate, 512);

    // One second of DC at amount 0 in Modern; the outputs are thrown away, because only the shelf
    // memory left in the state is checked.
    for (int i = 0; i < (int) testRate; ++i)
        trafoSample (state, 1.0f, 0.0f, 0.0f, true);

    // The shelf has settled on DC (+1.5 dB, within float precision), so it no longer starts from rest.
    EXPECT_NEAR (state.trafoShelf[0].processSample (1.0f), std::pow (10.0f, 0.075f), 5.0e-3f);
}

//==============================================================================
float steadyGainDb (const StageCase& stage, double frequencyHz, float mode)
{
    CharacterDspState state;
    designCharacterFilters (state, testRate, 512);

    // A two-second sine at 0.05 peak, run at full amount; Modern is chosen by passing mode 0.
    auto samples = murok::test::sine (frequencyHz, testRate, 0.05f, 2 * (int) testRate);

    for (auto& s : samples)
        s = stage.run (state, s, 1.0f, mode, mode == 0.0f);

    // The peak is read from the second half only, so the start-up transient of the filters is left
    // out. Dividing by 0.05 gives the linear gain: a peak of 0.0707 gives 1.414, about +3 dB.
    return decibels (peakFrom (samples, samples.size() / 2) / 0.05f);
}

struct ResponseCase
{
    const char* stage;
    double frequencyHz;
    float lowestDb, highestDb;
};

TEST (CharacterStages, ModernFiltersShapeTheSpectrumAsDesigned)
{
    const ResponseCase cases[] {
        { "warm", 45.0, 5.7f, 6.3f }, // the resonant Q 2 high-pass by itself
        { "warm", 1000.0, -0.1f, 0.1f },  { "warm", 5.0, -100.0f, -20.0f },   { "clara", 3000.0, 2.9f, 3.1f },
        { "clara", 100.0, -0.1f, 0.1f },  { "fx", 1000.0, -1.5f, 0.5f }, // inside the telephone band
        { "fx", 100.0, -100.0f, -18.0f }, { "fx", 12000.0, -100.0f, -18.0f },
    };

    const auto stages = everyStage (testRate);

    for (const auto& c : cases)
    {
        // The result of find_if is dereferenced without a check, so every stage name in the cases
        // must be one of those everyStage returns.
        const auto& stage = *std::find_if (stages.begin(), stages.end(), [&] (auto& s) { return s.name == c.stage; });
        // Mode 0 with modernOnly true, the Modern path.
        const float gainDb = steadyGainDb (stage, c.frequencyHz, 0.0f);
        EXPECT_GE (gainDb, c.lowestDb) << c.stage << " at " << c.frequencyHz;
        EXPECT_LE (gainDb, c.highestDb) << c.stage << " at " << c.frequencyHz;
    }
}

TEST (CharacterStages, ModernWarmRemovesDc)
{
    CharacterDspState state;
    designCharacterFilters (state, testRate, 512);

    // Both channels of a stereo run, the right one carrying the DC.
    WarmStage<dsp::Stereo> warm;
    warm.prepare (state);
    float out = 1.0f;

    for (int i = 0; i < (int) testRate; ++i)
        out = dsp::lane (warm.process (dsp::stereoOf (0.0f, 0.5f), 1.0f, 0.0f), 1);

    warm.store (state);
    EXPECT_NEAR (out, 0.0f, 1.0e-4f); // float coefficients leave a DC gain near -80 dB
}

//==============================================================================
TEST (TubeStage, LeavesQuietSamplesAloneAndSaturatesFullScaleWithTheFullBlend)
{
    const auto shape = defaultTubeShape();
    // −24 dBFS, about 0.0631; the first loop treats this level, its negative and half of it as
    // below the Modern window.
    const float quiet = std::pow (10.0f, -24.0f / 20.0f);

    for (float x : { quiet, -quiet, 0.5f * quiet })
        EXPECT_EQ (tubeStage (x, 1.0f, 0.0f, true, shape), x);

    for (float x : { 1.0f, -1.0f, 0.6f })
    {
        // Expected value: tanh with drive 0.6, divided back by the drive, times make-up, then
        // blended 80 % wet. For x = 1 that gives tanh(0.6) / 0.6 × 1.0351 ≈ 0.9265, and 1 +
        // (0.9265 − 1) × 0.8 ≈ 0.9412.
        const float saturated = std::tanh (0.6f * x) / 0.6f * shape.makeupGain;
        EXPECT_FLOAT_EQ (tubeStage (x, 1.0f, 0.0f, true, shape), x + (saturated - x) * 0.8f) << x;
    }
}

TEST (TubeStage, VintageUsesTheRationalSaturatorOverItsLowerWindow)
{
    const auto shape = defaultTubeShape();
    const float x = 0.4f; // above the Vintage window (-9 dBFS), inside the Modern one
    // Unlike the Modern case there is no 0.8 factor: Vintage is expected to apply the full wet
    // difference of the rational saturator at vintageDrive.
    const float vintage = x + (padeSaturate (shape.vintageDrive * x) / shape.vintageDrive * shape.makeupGain - x);

    EXPECT_FLOAT_EQ (tubeStage (x, 1.0f, 1.0f, false, shape), vintage);
    // In mode 0 the modernOnly flag makes no difference to the output.
    EXPECT_EQ (tubeStage (x, 1.0f, 0.0f, false, shape), tubeStage (x, 1.0f, 0.0f, true, shape));
}

TEST (TubeStage, FadesInAcrossItsWindow)
{
    const auto shape = defaultTubeShape();
    // Recovers the blend the stage used: the shift it applied divided by the shift that full
    // saturation would apply.
    const auto blendAt = [&shape] (float x) {
        const float saturated = std::tanh (0.6f * x) / 0.6f * shape.makeupGain;
        return (tubeStage (x, 1.0f, 0.0f, true, shape) - x) / (saturated - x);
    };

    EXPECT_NEAR (
        blendAt (0.2f),
        0.8f * levelWindow (0.2f, shape.windows.modern.lower, shape.windows.modern.upper, shape.windows.modern.scale),
        1.0e-3f);
    // The blend rises with level and stays under the 0.8 ceiling until it reaches it near 0.55.
    EXPECT_LT (blendAt (0.2f), blendAt (0.3f));
    EXPECT_LT (blendAt (0.3f), 0.8f);
    EXPECT_NEAR (blendAt (0.55f), 0.8f, 1.0e-3f); // a ratio of two small differences: float rounding shows
}

//==============================================================================
struct DetectorCase
{
    const char* name;
    float left, right;
};

TEST (GritStage, LinksBothChannelsThroughOnePeakAndMeanDetector)
{
    GritInputs in = gritInputsAt (testRate, 0.0f);
    // With both coefficients zero the envelope ends the one sample equal to the detector value, so
    // it can be compared directly.
    in.attack = 0.0f; // the envelope takes the detector value at once
    in.release = 0.0f;

    const DetectorCase cases[] {
        { "left only", 0.8f, 0.0f },
        { "equal", 0.6f, 0.6f },
        { "opposite", 0.7f, -0.7f },
        { "right louder", 0.1f, -0.9f },
    };

    for (const auto& c : cases)
    {
        CharacterDspState state;
        float left = c.left, right = c.right;
        gritStageStereo (state, left, right, 1.0f, in);

        const float shapedLeft = gritPreShape (c.left, in);
        const float shapedRight = gritPreShape (c.right, in);
        // The detector weights the larger shaped magnitude by 0.85 and the magnitude of the mean
        // by 0.15. Equal shaped channels s, s therefore give 0.85|s| + 0.15|s| = |s|.
        const float expected = 0.85f * std::max (std::abs (shapedLeft), std::abs (shapedRight))
                               + 0.15f * std::abs (0.5f * (shapedLeft + shapedRight));
        EXPECT_FLOAT_EQ (state.gritEnvelope, expected) << c.name;
    }
}

TEST (GritStage, ALeftOnlySignalReducesBothChannelsEqually)
{
    auto in = gritInputsAt (testRate, 0.0f);
    // The ceiling of 0.25 is about −12.04 dB; the linear value and the dB value are set together
    // so the two stay consistent.
    in.ceiling = 0.25f;
    in.ceilingDb = gainToDecibels (0.25f);
    // Two independent states: one sees the loud left with the faint right, the other sees only the
    // faint signal.
    CharacterDspState linked, alone;
    float reading = 1.0f, rightLinked = 0.0f, rightAlone = 0.0f;

    // A loud left channel and a faint right one, held long enough to settle.
    for (int i = 0; i < (int) testRate; ++i)
    {
        float left = 1.0f, right = 0.05f;
        reading = gritStageStereo (linked, left, right, 1.0f, in);
        rightLinked = right;

        float mono = 0.05f;
        gritSample (alone, mono, 1.0f, in);
        rightAlone = mono;
    }

    // A reading under 0.9 shows that the loud left forced a real reduction.
    EXPECT_LT (reading, 0.9f);
    EXPECT_EQ (alone.gritGain, 1.0f) << "the faint channel by itself is not reduced";
    // The ratio of the linked right to the unlinked one is the gain the link applied, which must
    // equal the reading.
    EXPECT_NEAR (rightLinked / rightAlone, reading, 1.0e-5f) << "the faint channel takes the loud one's reduction";
}

//==============================================================================
class StagesAtHostRate : public testing::TestWithParam<double>
{};

TEST_P (StagesAtHostRate, GiveFiniteBoundedOutputOnFullScaleNoise)
{
    // The rates include 0.0 as well as 8 to 192 kHz, and all of them go through the same design
    // and coefficient code.
    const double rate = GetParam();
    const auto noise = murok::test::fullScaleNoise (16384);

    for (const auto& stage : everyStage (rate))
    {
        for (float mode : { 0.0f, 0.5f, 1.0f })
        {
            // A fresh state for each stage and mode pair, so a runaway in one run cannot carry
            // into the next.
            CharacterDspState state;
            designCharacterFilters (state, rate, 512);

            for (size_t i = 0; i < noise.size(); ++i)
            {
                const float y = stage.run (state, noise[i], 1.0f, mode, mode == 0.0f);
                ASSERT_TRUE (std::isfinite (y)) << stage.name << " mode " << mode << " sample " << i;
                // Past finiteness, each output must also stay below 20 in magnitude.
                ASSERT_LT (std::abs (y), 20.0f) << stage.name << " mode " << mode << " sample " << i;
            }
        }
    }

    CharacterDspState state;
    designCharacterFilters (state, rate, 512);
    const auto in = gritInputsAt (rate, 1.0f);

    // Consecutive noise samples pair up as left and right, giving 8192 stereo frames through one
    // carried-over state in mode 1.
    for (size_t i = 0; i + 1 < noise.size(); i += 2)
    {
        float left = noise[i], right = noise[i + 1];
        const float reading = gritStageStereo (state, left, right, 1.0f, in);
        ASSERT_TRUE (std::isfinite (left) && std::isfinite (right) && std::isfinite (reading)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryRate, StagesAtHostRate,
                          testing::Values (0.0, 8000.0, 11025.0, 16000.0, 44100.0, 48000.0, 96000.0, 192000.0));
} // namespace
