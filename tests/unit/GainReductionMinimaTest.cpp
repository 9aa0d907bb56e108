// The gain-reduction minima skip the division where it cannot lower them: they must still come out
// bit for bit as if every shrinking sample had been divided out, for one channel and for two.

#include "engine/dsp/Followers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using namespace murok;

// Every sample that shrank lowers the minimum by its clamped ratio.
float dividedOut (float minimum, float before, float after)
{
    return std::abs (after) < std::abs (before) ? std::min (minimum, gainRatioClamp (before, after)) : minimum;
}

TEST (GainReductionMinima, EqualDividingEverySampleOut)
{
    const juce::ScopedNoDenormals noDenormals; // as in the audio callback
    juce::Random random (19);

    for (int i = 0; i < 2000000; ++i)
    {
        // Minima from 1 down to far below the readings' floor, samples over a wide range, and
        // gains close to the minimum, where the shortcut has to give way to the division.
        const float minimum = std::pow (10.0f, -8.0f * random.nextFloat() * random.nextFloat());
        const float before = (random.nextBool() ? 1.0f : -1.0f) * std::pow (10.0f, -30.0f + 32.0f * random.nextFloat());
        const float gain = random.nextBool() ? minimum * (1.0f + 4.0e-4f * (random.nextFloat() - 0.5f))
                                             : std::pow (10.0f, -7.0f * random.nextFloat());
        const float after = (random.nextInt (8) == 0 ? -1.0f : 1.0f) * before * gain;

        float scalar = minimum;
        takeRatio (scalar, before, after);
        ASSERT_EQ (scalar, dividedOut (minimum, before, after)) << minimum << " " << before << " " << after;

        auto lanes = dsp::stereoOf (minimum, 1.0f);
        takeRatio (lanes, dsp::stereoOf (before, 0.5f), dsp::stereoOf (after, 0.25f));
        ASSERT_EQ (dsp::lane (lanes, 0), scalar);
        ASSERT_EQ (dsp::lane (lanes, 1), 0.5f);
    }
}
} // namespace
