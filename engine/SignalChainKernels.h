#pragma once

#include "engine/GainConstants.h"
#include "engine/KernelCapture.h"
#include "engine/MuROKAudioProcessor.h"
#include "engine/SafeOutputLimiter.h"
#include "engine/TransferCurves.h"

#include <algorithm>
#include <cmath>

// The per-sample signal chain: input gain and filters, character stages, clamp, fx, output gain and
// the safe output limiter. One kernel call processes one sub-block in place.
namespace murok
{
void processStereoKernel (const KernelCapture& capture) noexcept;
void processMonoKernel (const KernelCapture& capture) noexcept;

//==============================================================================
// Counts 0..31 while a cutoff glides; true every 32nd call from the first, or when forced.
inline bool tickCutoffRefresh (int& counter, bool force) noexcept
{
    const bool due = counter == 0;

    if (++counter > 31)
        counter = 0;

    return due || force;
}

// The clamp's clipper; grit pulls the two harder curves toward the soft 0.18 knee.
inline float clampClip (float x, float ceiling, int curve, float gritAmount) noexcept
{
    float y = clipByMode (x, ceiling, curve);

    if (gritAmount != 0.0f && curve < 2)
        y = y + (kneeClip (x, ceiling, 0.18f) - y) * gritAmount;

    return y;
}

// Ceilings of one sample: the clamp clips at clipCeiling, its follower aims at threshold, and the
// grit stage works from the clip ceiling in dB.
struct CeilingValues
{
    float clipCeiling, threshold, clipCeilingDb;
};

inline CeilingValues ceilingsAt (const KernelCapture& k, int i) noexcept
{
    if (! k.ceilingMoving)
        return { k.clipCeilingNow, k.followerThresholdNow, k.ceilingDbNow };

    return { k.clipCeiling[i], k.followerThreshold[i], gainToDecibels (k.clipCeiling[i]) };
}

inline bool isModernOnly (const KernelCapture& k, float mode) noexcept
{
    return mode <= 1.0e-5f && ! k.modeMoving;
}

//==============================================================================
// Input gain, then the high-pass and the low-pass, each crossfaded in by its enable. Both filters
// run whatever their enable, so switching one is a crossfade between states that are current.
inline void inputFilterChannel (MuROKAudioProcessor& p, size_t ch, float& x, float highPassEnable, float lowPassEnable) noexcept
{
    const float hp = p.inputHighPass[ch].processSample (0, x);
    x = x + (hp - x) * highPassEnable;
    const float lp = p.inputLowPass[ch].processSample (0, x);
    x = x + (lp - x) * lowPassEnable;
}

inline void refreshGlidingCutoffs (const KernelCapture& k, int i) noexcept
{
    if ((k.highPassMoving || k.lowPassMoving) && tickCutoffRefresh (k.processor.cutoffRefreshCounter, i == k.numSamples - 1))
        k.processor.setInputFilterCutoffs (k.highPassHz[i], k.lowPassHz[i], k.numChannels);
}

inline void inputFilterStage (const KernelCapture& k, int i, float& left, float& right) noexcept
{
    left *= k.inputGain[i];
    right *= k.inputGain[i];

    if (k.svfOff == 1)
        return;

    refreshGlidingCutoffs (k, i);
    inputFilterChannel (k.processor, 0, left, k.highPassEnable[i], k.lowPassEnable[i]);
    inputFilterChannel (k.processor, 1, right, k.highPassEnable[i], k.lowPassEnable[i]);
}

inline void inputFilterStage (const KernelCapture& k, int i, float& x) noexcept
{
    x *= k.inputGain[i];

    if (k.svfOff == 1)
        return;

    refreshGlidingCutoffs (k, i);
    inputFilterChannel (k.processor, 0, x, k.highPassEnable[i], k.lowPassEnable[i]);
}

//==============================================================================
// The clamp: instant attack, release by the release coefficient; the follower aims at the
// threshold while the clipper holds the clip ceiling.
inline void clampStage (const KernelCapture& k, int i, const CeilingValues& c, float release, float& x) noexcept
{
    auto& dsp = k.processor.characterDsp;
    const float gritAmount = k.grit[i];
    const float input = x;

    stepFollower (dsp.clampGain, followerTarget (std::abs (x), c.threshold), release);
    k.minima.clamp[0] = std::min (k.minima.clamp[0], dsp.clampGain);
    x = clampClip (x * dsp.clampGain, c.clipCeiling, k.clipCurve, gritAmount);
    k.minima.clamp[0] = std::min (k.minima.clamp[0], gainRatioClamp (input, x));
}

// The link crossfades the output samples of the linked (Stereo) and per-channel (Dual Mono) clamps.
inline void clampStage (const KernelCapture& k, int i, const CeilingValues& c, float release, float& left, float& right) noexcept
{
    auto& dsp = k.processor.characterDsp;
    auto& minima = k.minima.clamp;
    const float gritAmount = k.grit[i];
    const float link = k.linkMoving ? k.link[i] : k.firstLink;
    const float inLeft = left, inRight = right;

    const auto clip = [&] (float x, float gain) { return clampClip (x * gain, c.clipCeiling, k.clipCurve, gritAmount); };

    if (! k.linkMoving && link <= 1.0e-4f)
    {
        stepFollower (dsp.clampGain, followerTarget (std::max (std::abs (left), std::abs (right)), c.threshold), release);
        minima[0] = std::min (minima[0], dsp.clampGain);
        minima[1] = std::min (minima[1], dsp.clampGain);
        left = clip (left, dsp.clampGain);
        right = clip (right, dsp.clampGain);
    }
    else if (! k.linkMoving && link >= 1.0f - 1.0e-4f)
    {
        stepFollower (dsp.clampGainLeft, followerTarget (std::abs (left), c.threshold), release);
        minima[0] = std::min (minima[0], dsp.clampGainLeft);
        left = clip (left, dsp.clampGainLeft);

        stepFollower (dsp.clampGainRight, followerTarget (std::abs (right), c.threshold), release);
        minima[1] = std::min (minima[1], dsp.clampGainRight);
        right = clip (right, dsp.clampGainRight);
    }
    else
    {
        stepFollower (dsp.clampGain, followerTarget (std::max (std::abs (left), std::abs (right)), c.threshold), release);
        stepFollower (dsp.clampGainLeft, followerTarget (std::abs (left), c.threshold), release);
        stepFollower (dsp.clampGainRight, followerTarget (std::abs (right), c.threshold), release);

        const float linkedLeft = clip (left, dsp.clampGain);
        const float linkedRight = clip (right, dsp.clampGain);
        left = linkedLeft + (clip (left, dsp.clampGainLeft) - linkedLeft) * link;
        right = linkedRight + (clip (right, dsp.clampGainRight) - linkedRight) * link;

        minima[0] = std::min (minima[0], dsp.clampGain + (dsp.clampGainLeft - dsp.clampGain) * link);
        minima[1] = std::min (minima[1], dsp.clampGain + (dsp.clampGainRight - dsp.clampGain) * link);
    }

    minima[0] = std::min (minima[0], gainRatioClamp (inLeft, left));
    minima[1] = std::min (minima[1], gainRatioClamp (inRight, right));
}

//==============================================================================
// Output gain, then the safe limiter: its follower aims at -0.01 dBFS and its output is bounded
// at -0.003 dBFS, blended in by the limiter-on amount.
inline void outputLimiterStage (const KernelCapture& k, int i, float& x) noexcept
{
    x *= k.outputGain[i];

    const float on = k.limiterOn[i];

    if (! k.limiterActive || on <= 1.0e-4f)
        return;

    auto& p = k.processor;
    const float release = k.limiterReleaseMoving ? k.limiterRelease[i] : k.limiterReleaseNow;
    const float input = x;

    stepFollower (p.limiterGainLeft, followerTarget (std::abs (x), safeLimitTargetGain), release);
    x = x + (boundSample (x * p.limiterGainLeft, safeLimitClipGain) - x) * on;
    k.minima.limiter[0] = std::min (k.minima.limiter[0], gainRatioClamp (input, x));
}

inline void outputLimiterStage (const KernelCapture& k, int i, float& left, float& right) noexcept
{
    left *= k.outputGain[i];
    right *= k.outputGain[i];

    const float on = k.limiterOn[i];

    if (! k.limiterActive || on <= 1.0e-4f)
        return;

    auto& p = k.processor;
    const float release = k.limiterReleaseMoving ? k.limiterRelease[i] : k.limiterReleaseNow;
    const float link = k.linkMoving ? k.link[i] : k.firstLink;
    const float inLeft = left, inRight = right;
    float limitedLeft, limitedRight;

    if (! k.linkMoving && link <= 1.0e-4f)
    {
        stepFollower (p.limiterGain, followerTarget (std::max (std::abs (left), std::abs (right)), safeLimitTargetGain), release);
        limitedLeft = boundSample (left * p.limiterGain, safeLimitClipGain);
        limitedRight = boundSample (right * p.limiterGain, safeLimitClipGain);
    }
    else if (! k.linkMoving && link >= 1.0f - 1.0e-4f)
    {
        stepFollower (p.limiterGainLeft, followerTarget (std::abs (left), safeLimitTargetGain), release);
        stepFollower (p.limiterGainRight, followerTarget (std::abs (right), safeLimitTargetGain), release);
        limitedLeft = boundSample (left * p.limiterGainLeft, safeLimitClipGain);
        limitedRight = boundSample (right * p.limiterGainRight, safeLimitClipGain);
    }
    else
    {
        stepFollower (p.limiterGain, followerTarget (std::max (std::abs (left), std::abs (right)), safeLimitTargetGain), release);
        stepFollower (p.limiterGainLeft, followerTarget (std::abs (left), safeLimitTargetGain), release);
        stepFollower (p.limiterGainRight, followerTarget (std::abs (right), safeLimitTargetGain), release);

        const float linkedLeft = boundSample (left * p.limiterGain, safeLimitClipGain);
        const float linkedRight = boundSample (right * p.limiterGain, safeLimitClipGain);
        limitedLeft = linkedLeft + (boundSample (left * p.limiterGainLeft, safeLimitClipGain) - linkedLeft) * link;
        limitedRight = linkedRight + (boundSample (right * p.limiterGainRight, safeLimitClipGain) - linkedRight) * link;
    }

    left = left + (limitedLeft - left) * on;
    right = right + (limitedRight - right) * on;

    k.minima.limiter[0] = std::min (k.minima.limiter[0], gainRatioClamp (inLeft, left));
    k.minima.limiter[1] = std::min (k.minima.limiter[1], gainRatioClamp (inRight, right));
}
} // namespace murok
