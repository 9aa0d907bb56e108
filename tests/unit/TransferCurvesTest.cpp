// The memoryless curves, the gain constants and the grit gain computer.

#include "engine/dsp/GainConstants.h"
#include "engine/dsp/GritCurves.h"
#include "engine/dsp/TransferCurves.h"
#include "engine/dsp/TubeStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
using namespace murok;

// One named curve evaluation with its reference value; evaluate is deferred so the call runs
// inside the test body and a failure shows under the case name.
struct CurveCase
{
    std::string name;
    std::function<float()> evaluate;
    float expected;
    float tolerance; // 0: exact
};

// GoogleTest prints a parameter with this, so a failing case shows its name instead of the raw
// bytes of the struct and its std::function.
void PrintTo (const CurveCase& c, std::ostream* os) { *os << c.name; }

class CheckerValues : public testing::TestWithParam<CurveCase>
{};

TEST_P (CheckerValues, MatchTheReferenceValue)
{
    const auto& c = GetParam();
    const float actual = c.evaluate();

    // A tolerance of 0 selects EXPECT_EQ, so those cases must match bit for bit, not within a
    // float epsilon.
    if (c.tolerance == 0.0f)
        EXPECT_EQ (actual, c.expected);
    else
        EXPECT_NEAR (actual, c.expected, c.tolerance);
}

// padeSaturate reaches exactly ±1 by 3; kneeClip passes input through with a zero or tiny ceiling
// and below the knee; clipByMode hard-clips for curve 0 or below, uses knee 0.08 for curve 1 and
// treats 5 as 2; the soft knee of width 4 about threshold -8 starts at -10 and gives -(1 - 1/2) *
// 4 / 8 = -0.25 at the threshold; gainRatioClamp floors at 1e-6 and caps at 1; the decibel floor
// is -100; smoothstepBetween (1.5, 1, 3) has t = 0.25, so 3t² - 2t³ = 0.15625.
INSTANTIATE_TEST_SUITE_P (
    EdgeCases, CheckerValues,
    testing::Values (
        CurveCase { "padeSaturate(3)", [] { return padeSaturate (3.0f); }, 1.0f, 0.0f },
        CurveCase { "padeSaturate(100)", [] { return padeSaturate (100.0f); }, 1.0f, 0.0f },
        CurveCase { "padeSaturate(-100)", [] { return padeSaturate (-100.0f); }, -1.0f, 0.0f },
        CurveCase { "padeSaturate(-0.5)", [] { return padeSaturate (-0.5f); }, -0.4658f, 5.0e-5f },
        CurveCase { "kneeClip(1.2,1,0.18)", [] { return kneeClip (1.2f, 1.0f, 0.18f); }, 0.9948f, 5.0e-5f },
        CurveCase { "kneeClip ceiling 0", [] { return kneeClip (1.2f, 0.0f, 0.18f); }, 1.2f, 0.0f },
        CurveCase { "kneeClip ceiling 1e-10", [] { return kneeClip (1.2f, 1.0e-10f, 0.18f); }, 1.2f, 0.0f },
        CurveCase { "kneeClip below the knee", [] { return kneeClip (-0.5f, 1.0f, 0.18f); }, -0.5f, 0.0f },
        CurveCase { "clipByMode hard", [] { return clipByMode (1.7f, 0.8f, 0); }, 0.8f, 0.0f },
        CurveCase { "clipByMode hard negative", [] { return clipByMode (-1.7f, 0.8f, 0); }, -0.8f, 0.0f },
        CurveCase { "clipByMode curve -3 is hard", [] { return clipByMode (1.7f, 0.8f, -3); }, 0.8f, 0.0f },
        CurveCase { "clipByMode curve 1", [] { return clipByMode (1.2f, 1.0f, 1); }, kneeClip (1.2f, 1.0f, 0.08f),
                    0.0f },
        CurveCase { "clipByMode curve 5 as 2", [] { return clipByMode (1.2f, 1.0f, 5); }, clipByMode (1.2f, 1.0f, 2),
                    0.0f },
        CurveCase { "softKnee at the knee start", [] { return softKneeCompressorCurve (-10.0f, -8.0f, 2.0f, 4.0f); },
                    0.0f, 0.0f },
        CurveCase { "softKnee inside the knee", [] { return softKneeCompressorCurve (-9.9f, -8.0f, 2.0f, 4.0f); },
                    -1.900625f, 1.0e-5f },
        CurveCase { "softKnee above the knee", [] { return softKneeCompressorCurve (0.0f, -8.0f, 2.0f, 4.0f); }, -4.0f,
                    1.0e-6f },
        CurveCase { "softKnee at the threshold", [] { return softKneeCompressorCurve (-8.0f, -8.0f, 2.0f, 4.0f); },
                    -0.25f, 1.0e-6f },
        CurveCase { "gainRatioClamp silent input", [] { return gainRatioClamp (0.0f, 0.5f); }, 1.0f, 0.0f },
        CurveCase { "gainRatioClamp silenced", [] { return gainRatioClamp (0.5f, 0.0f); }, 1.0e-6f, 0.0f },
        CurveCase { "gainRatioClamp halved", [] { return gainRatioClamp (0.5f, 0.25f); }, 0.5f, 0.0f },
        CurveCase { "gainRatioClamp boosted", [] { return gainRatioClamp (-0.25f, 0.5f); }, 1.0f, 0.0f },
        CurveCase { "gainToDecibels(0)", [] { return gainToDecibels (0.0f); }, -100.0f, 0.0f },
        CurveCase { "gainToDecibels(0.5)", [] { return gainToDecibels (0.5f); }, -6.0206f, 1.0e-4f },
        CurveCase { "decibelsToGainFloored(-100)", [] { return decibelsToGainFloored (-100.0f); }, 0.0f, 0.0f },
        CurveCase { "decibelsToGainFloored(-99.9)", [] { return decibelsToGainFloored (-99.9f); }, 1.0116e-5f,
                    1.0e-9f },
        CurveCase { "decibelsToGainFloored(6)", [] { return decibelsToGainFloored (6.0f); }, 1.99526f, 1.0e-5f },
        CurveCase { "levelWindow below", [] { return levelWindow (0.1f, 0.2f, 0.6f, 2.5f); }, 0.0f, 0.0f },
        CurveCase { "levelWindow above", [] { return levelWindow (0.7f, 0.2f, 0.6f, 2.5f); }, 1.0f, 0.0f },
        CurveCase { "levelWindow middle", [] { return levelWindow (0.4f, 0.2f, 0.6f, 2.5f); }, 0.5f, 1.0e-6f },
        CurveCase { "smoothstepBetween quarter", [] { return smoothstepBetween (1.5f, 1.0f, 3.0f); }, 0.15625f,
                    1.0e-6f },
        CurveCase { "smoothstepBetween empty range", [] { return smoothstepBetween (1.0f, 1.0f, 1.0f); }, 0.0f, 0.0f },
        CurveCase { "biasedPade keeps 0", [] { return biasedPade (0.0f, 1.8f, 0.08f); }, 0.0f, 0.0f },
        CurveCase { "gritLowLevelLift quiet", [] { return gritLowLevelLift (0.001f, 1.0f, 0.15f); }, 0.001f * 1.15f,
                    1.0e-7f },
        CurveCase { "gritLowLevelLift at 0.98", [] { return gritLowLevelLift (0.98f, 1.0f, 0.15f); }, 0.98f, 0.0f },
        CurveCase { "gritLevelShaper 6 dB below", [] { return gritLevelShaper (0.5f, 1.0f, 1.0f); }, 0.5f, 0.0f }));

// A gain constant with the decibel value it must equal.
struct ConstantCase
{
    const char* name;
    float value;
    double decibels;
};

TEST (GainConstants, AreTheirDecibelValues)
{
    const ConstantCase cases[] {
        { "trimGainMinus0001dB", trimGainMinus0001dB, -0.001 },
        { "trimGainMinus005dB", trimGainMinus005dB, -0.05 },
        { "safeLimitTargetGain", safeLimitTargetGain, -0.01 },
        { "safeLimitClipGain", safeLimitClipGain, -0.003 },
    };

    // Exact equality: each constant must be the float rounding of the double 10^(dB / 20), so
    // computing it in float arithmetic could fail here.
    for (const auto& c : cases)
        EXPECT_EQ (c.value, (float) std::pow (10.0, c.decibels / 20.0)) << c.name;

    // The fixed values catch a changed decibel entry in the table above, which the formula loop
    // alone would simply follow.
    EXPECT_NEAR (trimGainMinus0001dB, 0.9998849f, 1.0e-7f);
    EXPECT_NEAR (trimGainMinus005dB, 0.9942601f, 1.0e-7f);
    EXPECT_NEAR (safeLimitTargetGain, 0.9988494f, 1.0e-7f);
    EXPECT_NEAR (safeLimitClipGain, 0.9996547f, 1.0e-7f);
}

//==============================================================================
TEST (PadeSaturate, IsOddMonotoneAndUnitSlopeAtZero)
{
    // Starts below -1, the least output the bound below allows, so the first sample always passes
    // the monotone check.
    float previous = -2.0f;

    // The float step of 0.01 accumulates rounding, so x is not an exact hundredth; each check
    // holds for whatever x arrives.
    for (float x = -4.0f; x <= 4.0f; x += 0.01f)
    {
        const float y = padeSaturate (x);
        // Odd symmetry is checked exactly, bit for bit.
        EXPECT_EQ (padeSaturate (-x), -y) << x;
        EXPECT_GE (y, previous) << x;
        EXPECT_LE (std::abs (y), 1.0f) << x;
        previous = y;
    }

    // Near zero the output over the input must be within 1e-5 of 1, the unit slope.
    EXPECT_NEAR (padeSaturate (1.0e-3f) / 1.0e-3f, 1.0f, 1.0e-5f);
}

TEST (KneeClip, NeverExceedsTheCeilingAndJoinsTheLineSmoothly)
{
    // The knees -1 and 0.9 lie outside 0.001..0.49, which the knee start below clamps them into.
    for (float knee : { -1.0f, 0.0f, 0.08f, 0.18f, 0.49f, 0.9f })
    {
        for (float ceiling : { 0.25f, 1.0f, 2.0f })
        {
            for (float x = -10.0f; x <= 10.0f; x += 0.003f)
                ASSERT_LE (std::abs (kneeClip (x, ceiling, knee)), ceiling) << x << " " << ceiling << " " << knee;

            // Continuous with slope 1 at the knee start.
            const float start = (1.0f - std::clamp (knee, 0.001f, 0.49f)) * ceiling;
            // A point 1 % of the way from the knee start to the ceiling: knee 0.18 with ceiling 1
            // gives start 0.82 and above 0.8218, where the output must still equal the input
            // within 1e-5 per unit of ceiling.
            const float above = start + 0.01f * (ceiling - start);
            EXPECT_NEAR (kneeClip (above, ceiling, knee), above, 1.0e-5f * ceiling) << knee;
        }
    }
}

TEST (SoftKneeCompressorCurve, DipsWhereTheLevelEntersTheKnee)
{
    // Just inside the knee the curve has dropped to about minus half the knee width, and it climbs
    // back to -(1 - 1/R) W / 8 at the threshold.
    EXPECT_NEAR (softKneeCompressorCurve (-9.999f, -8.0f, 2.0f, 4.0f), -2.0f, 2.0e-3f);
    // With width 6 and ratio 3 the expected value is -(2/3) * 6 / 8 = -0.5.
    EXPECT_NEAR (softKneeCompressorCurve (-8.0f, -8.0f, 3.0f, 6.0f), -(1.0f - 1.0f / 3.0f) * 6.0f / 8.0f, 1.0e-5f);
}

TEST (GritLevelShaper, FadesInBetweenFiveDecibelsBelowAndOneAboveTheCeiling)
{
    const float ceiling = 0.5f;
    // Five decibels below the ceiling: 10^(-5/20) = 10^-0.25, so 0.5 gives a lower edge of about
    // 0.281.
    const float lower = ceiling * std::pow (10.0f, -0.25f);

    for (float mode : { 0.0f, 1.0f })
    {
        // Just under the lower edge the shaper passes values of both signs exactly in both modes,
        // while at the ceiling itself it must already reduce.
        EXPECT_EQ (gritLevelShaper (0.99f * lower, ceiling, mode), 0.99f * lower);
        EXPECT_EQ (gritLevelShaper (-0.99f * lower, ceiling, mode), -0.99f * lower);
        EXPECT_LT (gritLevelShaper (ceiling, ceiling, mode), ceiling);
    }
}

TEST (TubeWindows, SpanTwelveDecibelsAroundTheirCentres)
{
    // The modern window 0.1259..0.5012 spans -18..-6 dB and the vintage one 0.0891..0.3548 spans
    // -21..-9 dB; each scale is one over the window's width, 1 / 0.3753 ≈ 2.6646 and 1 / 0.2657 ≈
    // 3.7638.
    const auto w = computeTubeWindows (-12.0f, 6.0f);

    EXPECT_NEAR (w.modern.lower, 0.1259f, 1.0e-4f);
    EXPECT_NEAR (w.modern.upper, 0.5012f, 1.0e-4f);
    EXPECT_NEAR (w.modern.scale, 2.6646f, 1.0e-3f);
    EXPECT_NEAR (w.vintage.lower, 0.0891f, 1.0e-4f);
    EXPECT_NEAR (w.vintage.upper, 0.3548f, 1.0e-4f);
    EXPECT_NEAR (w.vintage.scale, 3.7638f, 1.0e-3f);
}

//==============================================================================
struct GritSettling
{
    const char* name;
    float mode;
    float level;
    float ceilingDb;
    // The gain the computer must hold once the constant level has played for four seconds.
    float settledGain;
};

void PrintTo (const GritSettling& c, std::ostream* os) { *os << c.name; }

class GritGainComputerSettling : public testing::TestWithParam<GritSettling>
{};

TEST_P (GritGainComputerSettling, ReachesItsStaticGain)
{
    const auto& c = GetParam();
    const float rate = 48000.0f;
    // The computer takes per-sample coefficients, so the exponents are turned into them with exp
    // here.
    const float attack = std::exp (gritAttackExponent (c.mode, rate));
    const float release = std::exp (gritReleaseExponent (c.mode, rate));

    // A fresh state for each case, so nothing carries over from an earlier case.
    CharacterDspState state;
    float gain = 0.0f;

    // Four seconds at 48 kHz, long enough here for attack and release to settle within 1e-3.
    for (int i = 0; i < 4 * 48000; ++i)
        gain = gritGainComputer (state, c.level, c.ceilingDb, c.mode, attack, release);

    EXPECT_NEAR (gain, c.settledGain, 1.0e-3f);
}

// Far below the ceiling no reduction is left; far above a -20 dB ceiling the modern mode settles
// at 0.631 (-4 dB) and the vintage at 0.501 (-6 dB).
INSTANTIATE_TEST_SUITE_P (
    EdgeCases, GritGainComputerSettling,
    testing::Values (GritSettling { "ModernFarBelow", 0.0f, 1.0e-4f, 0.0f, 1.0f },
                     GritSettling { "VintageFarBelow", 1.0f, 1.0e-4f, 0.0f, 1.0f },
                     GritSettling { "ModernFarAboveTakesTheKneeWidth", 0.0f, 1.0f, -20.0f, 0.631f },
                     GritSettling { "VintageFarAboveTakesTheKneeWidth", 1.0f, 1.0f, -20.0f, 0.501f }));

TEST (GritGainComputer, ReducesQuicklyAndRecoversSlowly)
{
    const float rate = 48000.0f;
    const float attack = std::exp (gritAttackExponent (0.0f, rate));
    const float release = std::exp (gritReleaseExponent (0.0f, rate));
    // 480 samples are 10 ms at 48 kHz.
    const int tenMs = 480;

    CharacterDspState state;
    float gain = 1.0f;

    for (int i = 0; i < 2 * tenMs; ++i)
        gain = gritGainComputer (state, 1.0f, -20.0f, 0.0f, attack, release);

    // 0.66 lies just above the modern settled gain of 0.631, so most of the way there must be
    // covered in 20 ms.
    EXPECT_LT (gain, 0.66f) << "most of the reduction within 20 ms";

    for (int i = 0; i < 2 * tenMs; ++i)
        gain = gritGainComputer (state, 1.0e-4f, -20.0f, 0.0f, attack, release);

    EXPECT_LT (gain, 0.9f) << "still recovering 20 ms later";
    // Recovering, the gain never falls below the 1e-6 floor.
    EXPECT_GE (gain, 1.0e-6f);
}
// With grit fully in, the clamp skips its harder curve: the result must still be the blend.
TEST (ClampClip, WithGritFullyInGivesTheBlendBitForBit)
{
    // The ceilings run down to 1e-10, where kneeClip passes input through, and include values
    // between the usual ones.
    const float ceilings[] { 1.0e-10f, 2.0e-9f, 1.0e-6f, 0.0630957f, 0.5f, 0.9885531f, 1.0f, 3.7f };
    // A fixed seed, so the random half repeats on every run.
    juce::Random random (99);

    for (const float ceiling : ceilings)
        for (const int curve : { 0, 1 })
            for (int i = 0; i < 40000; ++i)
            {
                // A dense sweep through the knees and past the ceiling, then random values.
                const float x = i < 20000 ? ceiling * (-4.0f + 8.0f * (float) i / 20000.0f)
                                          : ceiling * 6.0f * (random.nextFloat() * 2.0f - 1.0f);
                const float hard = clipByMode (x, ceiling, curve);
                // The blend at amount 1, written out in full; in float hard + (soft - hard) need
                // not round to soft exactly, so the clamp must return this value, not only a close
                // one.
                const float blend = hard + (kneeClip (x, ceiling, 0.18f) - hard) * 1.0f;
                // ASSERT stops at the first mismatch of the 640000 evaluations, so one failure is
                // reported, not thousands.
                ASSERT_EQ (clampClip (x, ceiling, curve, 1.0f), blend)
                    << "x " << x << ", ceiling " << ceiling << ", curve " << curve;
            }
}

} // namespace
