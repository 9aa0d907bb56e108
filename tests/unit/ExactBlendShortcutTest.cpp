// The check that lets settled Vintage skip a tanh: its tanh bounds hold, and whenever it lets a
// pair through, the blend y1 + (y2 - y1) * 1 is y2 bit for bit.

#include "engine/dsp/ExactBlendShortcut.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace murok::dsp;

TEST (ExactBlendShortcut, TanhBoundsHold)
{
    for (int i = 0; i <= 400000; ++i)
    {
        // Fine steps near zero, coarser ones out to where tanh is 1.
        const float z = i < 200000 ? 1.0e-6f * (float) i : 0.2f + 1.0e-4f * (float) (i - 200000);
        float lower, upper;
        tanhBounds (z, lower, upper);
        const float t = std::tanh (z);
        // The standard library's tanh is rounded: it may lie an ulp or two outside.
        ASSERT_LE (lower * (1.0f - 1.0e-6f), t) << z;
        ASSERT_GE (upper * (1.0f + 1.0e-6f), t) << z;
    }
}

TEST (ExactBlendShortcut, APairLetThroughBlendsToTheSecondValueExactly)
{
    const juce::ScopedNoDenormals noDenormals; // as in the audio callback
    juce::Random random (5);
    int letThrough = 0;

    for (int i = 0; i < 2000000; ++i)
    {
        const float sign = random.nextBool() ? 1.0f : -1.0f;
        const float y2 = sign * std::pow (10.0f, -36.0f + 40.0f * random.nextFloat());
        const float y1 = y2 * std::pow (10.0f, -1.0f + 2.0f * random.nextFloat()); // a tenth to ten times

        if (! withinFactorOfTwo (std::abs (y1), std::abs (y1), std::abs (y2)))
            continue;

        ++letThrough;
        ASSERT_EQ (blend (y1, y2, 1.0f), y2) << "y1 " << y1 << ", y2 " << y2;
    }

    EXPECT_GT (letThrough, 200000);
}

TEST (ExactBlendShortcut, RefusesPairsTooFarApartOrTooSmall)
{
    struct Case
    {
        float lower, upper, target;
        bool expected;
    };

    const Case cases[] {
        { 1.0f, 1.0f, 1.0f, true },
        { 0.6f, 1.9f, 1.0f, true },
        { 0.49f, 1.0f, 1.0f, false }, // the lower bound may be less than half
        { 1.0f, 2.01f, 1.0f, false }, // the upper bound may be more than twice
        { 0.5f, 1.0f, 1.0f, false }, // right at the factor: no margin left
        { 2.0e-31f, 2.0e-31f, 2.0e-31f, false }, // differences could flush to zero
        { 0.0f, 0.0f, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (withinFactorOfTwo (c.lower, c.upper, c.target), c.expected)
            << c.lower << " .. " << c.upper << " against " << c.target;
        EXPECT_EQ (withinFactorOfTwo (splat<Stereo> (c.lower), splat<Stereo> (c.upper), splat<Stereo> (c.target)),
                   c.expected);
    }

    // Every lane in use must pass, and only those.
    EXPECT_FALSE (withinFactorOfTwo (stereoOf (1.0f, 0.3f), stereoOf (1.0f, 0.3f), splat<Stereo> (1.0f)));
    EXPECT_TRUE (withinFactorOfTwo (stereoOf (1.0f, 1.0f), stereoOf (1.0f, 1.0f), stereoOf (1.0f, 1.0f)));
}
} // namespace
