// Retargeting the smoothers, the per-buffer fill rule with its cache, and memoised conversions.

#include "engine/parameters/MemoisedConversion.h"
#include "engine/parameters/SmoothedParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace murok;

// No fill ever writes this value, so a sample still holding it shows the fill skipped it.
constexpr float sentinel = -12345.0f;

// Steps x up through ulps representable floats; ulpsAbove (1.0f, 1) is 1 + 2^-23.
float ulpsAbove (float x, int ulps)
{
    for (int i = 0; i < ulps; ++i)
        x = std::nextafter (x, std::numeric_limits<float>::infinity());

    return x;
}

struct RetargetCase
{
    const char* name;
    float settled;
    float newTarget;
    bool restarts;
};

TEST (SetTargetIfChanged, IgnoresOnlyTargetsWithinFloatPrecision)
{
    const float inf = std::numeric_limits<float>::infinity();

    // A move of one ulp or less, 0 to the smallest denormal included, is ignored, while two ulps
    // restarts the ramp. The ulp grows with magnitude, so 1000 is checked as well as 1, and an
    // infinite settled value always restarts.
    const RetargetCase cases[] {
        { "identical", 1.0f, 1.0f, false },
        { "one ulp above 1", 1.0f, ulpsAbove (1.0f, 1), false },
        { "two ulps above 1", 1.0f, ulpsAbove (1.0f, 2), true },
        { "one ulp above 1000", 1000.0f, ulpsAbove (1000.0f, 1), false },
        { "two ulps above 1000", 1000.0f, ulpsAbove (1000.0f, 2), true },
        { "denormal next to 0", 0.0f, std::numeric_limits<float>::denorm_min(), false },
        { "0 to 1e-3", 0.0f, 1.0e-3f, true },
        { "0.5 to 0.4", 0.5f, 0.4f, true },
        { "infinity to 1", inf, 1.0f, true },
    };

    for (const auto& c : cases)
    {
        LinearSmoothedValue value (c.settled);
        // 0.02 s at 48 kHz is 960 steps, so any accepted new target is still smoothing right
        // after.
        value.reset (48000.0, 0.02);
        setTargetIfChanged (value, c.newTarget);
        EXPECT_EQ (value.isSmoothing(), c.restarts) << c.name;
    }
}

TEST (SetTargetIfChanged, LeavesARunningRampOnItsCourse)
{
    LinearSmoothedValue touched (0.0f), reference (0.0f);

    for (auto* v : { &touched, &reference })
    {
        v->reset (48000.0, 0.02);
        v->setTargetValue (2.0f);
        v->skip (100);
    }

    // A one-ulp nudge followed by the exact target must leave the ramp alone, so it matches the
    // untouched reference for 1000 samples, past its end.
    setTargetIfChanged (touched, ulpsAbove (2.0f, 1));
    setTargetIfChanged (touched, 2.0f);

    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (touched.getNextValue(), reference.getNextValue()) << i;
}

TEST (SetTargetIfChanged, RestartsFromTheCurrentValueOnARealChange)
{
    LinearSmoothedValue value (0.0f);
    value.reset (48000.0, 0.02);
    value.setTargetValue (1.0f);
    // 480 of 960 steps from 0 to 1 leaves the current value at 0.5.
    value.skip (480);

    setTargetIfChanged (value, 0.0f);
    // The restart runs from 0.5 down to 0 over a fresh 960 steps, so the first step is 0.5 -
    // 0.5/960.
    EXPECT_NEAR (value.getNextValue(), 0.5f - 0.5f / 960.0f, 1.0e-6f);
}

//==============================================================================
class FillRamp : public testing::Test
{
protected:
    std::vector<float> buffer = std::vector<float> (256, sentinel);
    // Remembers the settled value the buffer holds and how many samples of it, with count 0 while
    // a ramp is running.
    FillCacheEntry cache;

    void poison() { std::fill (buffer.begin(), buffer.end(), sentinel); }
};

TEST_F (FillRamp, WritesASettledValueOnceAndSkipsItWhileItHoldsEnoughSamples)
{
    LinearSmoothedValue value (0.7f);
    value.reset (48000.0, 0.02);

    fillLinearRamp (value, buffer.data(), cache, 64);
    EXPECT_EQ (buffer[0], 0.7f);
    EXPECT_EQ (buffer[63], 0.7f);
    EXPECT_EQ (buffer[64], sentinel);

    poison();
    // After poison the cache still records 64 samples of 0.7, so fills of 64 and 32 write nothing.
    fillLinearRamp (value, buffer.data(), cache, 64);
    fillLinearRamp (value, buffer.data(), cache, 32);
    EXPECT_EQ (buffer[0], sentinel) << "already holds the value";

    // 128 exceeds the 64 samples cached, so the value is written again.
    fillLinearRamp (value, buffer.data(), cache, 128);
    EXPECT_EQ (buffer[0], 0.7f) << "a longer sub-block needs more samples";
    EXPECT_EQ (buffer[127], 0.7f);

    value.setCurrentAndTargetValue (0.2f);
    // The value differs from the cached one, so it is written even though the cache covers more
    // than 16 samples.
    fillLinearRamp (value, buffer.data(), cache, 16);
    EXPECT_EQ (buffer[15], 0.2f) << "a new value is written";
}

TEST_F (FillRamp, WritesEveryStepOfARunningRampAndLandsOnItsTarget)
{
    LinearSmoothedValue value (0.0f);
    // 96 steps per second over one second gives 96 steps of 1/96 each.
    value.reset (96.0, 1.0); // 96 steps
    value.setTargetValue (1.0f);

    fillLinearRamp (value, buffer.data(), cache, 64);
    // A running ramp leaves the count at 0, so the first settled fill afterwards cannot be
    // skipped.
    EXPECT_EQ (cache.count, 0);

    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR (buffer[(size_t) i], (float) (i + 1) / 96.0f, 1.0e-6f) << i;

    fillLinearRamp (value, buffer.data(), cache, 64);
    // 64 + 32 = 96, so the ramp ends at index 31 of this fill and the rest holds the target.
    EXPECT_EQ (buffer[31], 1.0f) << "the last step lands exactly on the target";
    EXPECT_EQ (buffer[63], 1.0f);

    // Settled now, the constant is written once even though the buffer already holds it.
    poison();
    fillLinearRamp (value, buffer.data(), cache, 64);
    EXPECT_EQ (buffer[0], 1.0f);
    EXPECT_EQ (cache.count, 64);
}

TEST_F (FillRamp, MultiplicativeRampsKeepAConstantRatioPerSample)
{
    MultiplicativeSmoothedValue value (100.0f);
    // From 100 to 1000 is a factor of 10 over 1200 steps, so each step multiplies by 10^(1/1200).
    value.reset (1200.0, 1.0); // 1200 steps
    value.setTargetValue (1000.0f);

    fillMultiplicativeRamp (value, buffer.data(), cache, 200);
    const float ratio = std::pow (10.0f, 1.0f / 1200.0f);

    EXPECT_NEAR (buffer[0], 100.0f * ratio, 1.0e-3f);

    for (size_t i = 1; i < 200; ++i)
        EXPECT_NEAR (buffer[i] / buffer[i - 1], ratio, 1.0e-6f) << i;
}

//==============================================================================
TEST (MemoisedConversion, ComputesOnlyWhenTheArgumentChanges)
{
    // Only the last argument and its result are kept: going back to 3 after -2 computes again.
    MemoisedConversion memo;
    int calls = 0;
    const auto square = [&calls] (float x) {
        ++calls;
        return x * x;
    };

    EXPECT_EQ (memo (3.0f, square), 9.0f);
    EXPECT_EQ (memo (3.0f, square), 9.0f);
    EXPECT_EQ (calls, 1);

    EXPECT_EQ (memo (-2.0f, square), 4.0f);
    EXPECT_EQ (calls, 2);
    EXPECT_EQ (memo (3.0f, square), 9.0f);
    EXPECT_EQ (calls, 3);
}

TEST (MemoisedConversion, ComputesOnFirstUseWhateverTheArgument)
{
    // The first call must compute for any argument, including 0 and NaN. A NaN argument never
    // compares equal to anything, itself included.
    for (float first : { 0.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        MemoisedConversion memo;
        int calls = 0;
        memo (first, [&calls] (float) {
            ++calls;
            return 1.0f;
        });
        EXPECT_EQ (calls, 1);
    }
}
} // namespace
