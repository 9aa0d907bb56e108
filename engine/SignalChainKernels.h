#pragma once

#include "engine/ClaraStage.h"
#include "engine/FxStage.h"
#include "engine/GainConstants.h"
#include "engine/GritStage.h"
#include "engine/KernelCapture.h"
#include "engine/MuROKAudioProcessor.h"
#include "engine/SafeOutputLimiter.h"
#include "engine/TransferCurves.h"
#include "engine/TrafoStage.h"
#include "engine/WarmStage.h"

#include <algorithm>
#include <array>
#include <cmath>

// The per-sample signal chain: input gain and filters, character stages, clamp, fx, output gain and
// the safe output limiter, as steps on one sample of every channel. One kernel call runs them over
// a sub-block in place (SignalChainKernels.cpp picks the variant the sub-block needs).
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

// Lowers a gain-reduction minimum by what a stage did to one sample. A sample that did not shrink
// gives a ratio clamped to 1, which cannot lower a minimum, so the division is skipped.
inline void takeRatio (float& minimum, float before, float after) noexcept
{
    if (std::abs (after) < std::abs (before))
        minimum = std::min (minimum, gainRatioClamp (before, after));
}

//==============================================================================
// How the stereo clamp and limiter link their channels for a whole sub-block.
enum class LinkKind
{
    stereo,     // one follower from the louder channel
    dualMono,   // one follower per channel
    crossfade,  // all three run; the outputs are crossfaded by the link amount
};

inline LinkKind linkKindOf (const KernelCapture& k) noexcept
{
    if (! k.linkMoving && k.firstLink <= 1.0e-4f)
        return LinkKind::stereo;

    if (! k.linkMoving && k.firstLink >= 1.0f - 1.0e-4f)
        return LinkKind::dualMono;

    return LinkKind::crossfade;
}

struct FollowerGains
{
    float linked = 1.0f, left = 1.0f, right = 1.0f;
};

// Working copies of everything the chain updates on every sample, held in registers for a sub-block
// and handed back at its end: the input filters' states and coefficients, the clamp and limiter
// followers and the gain minima.
struct KernelState
{
    std::array<TptState, 2> highPass, lowPass;
    TptCoefficients highPassCoefficients, lowPassCoefficients;  // both channels' filters are set alike
    FollowerGains clamp, limiter;
    BlockGainMinima minima;
};

// setInputFilterCutoffs and initInputFilters give every channel's filter the same settings, so the
// first channel's coefficients serve both.
inline void takeFilterCoefficients (const MuROKAudioProcessor& p, KernelState& s) noexcept
{
    s.highPassCoefficients = p.inputHighPass[0].getCoefficients();
    s.lowPassCoefficients = p.inputLowPass[0].getCoefficients();
}

inline KernelState borrowState (const KernelCapture& k) noexcept
{
    auto& p = k.processor;
    KernelState s;

    for (size_t ch = 0; ch < 2; ++ch)
    {
        s.highPass[ch] = p.inputHighPass[ch].state;
        s.lowPass[ch] = p.inputLowPass[ch].state;
    }

    takeFilterCoefficients (p, s);
    s.clamp = { p.characterDsp.clampGain, p.characterDsp.clampGainLeft, p.characterDsp.clampGainRight };
    s.limiter = { p.limiterGain, p.limiterGainLeft, p.limiterGainRight };
    s.minima = k.minima;
    return s;
}

inline void returnState (const KernelCapture& k, const KernelState& s) noexcept
{
    auto& p = k.processor;

    for (size_t ch = 0; ch < 2; ++ch)
    {
        p.inputHighPass[ch].state = s.highPass[ch];
        p.inputLowPass[ch].state = s.lowPass[ch];
    }

    p.characterDsp.clampGain = s.clamp.linked;
    p.characterDsp.clampGainLeft = s.clamp.left;
    p.characterDsp.clampGainRight = s.clamp.right;
    p.limiterGain = s.limiter.linked;
    p.limiterGainLeft = s.limiter.left;
    p.limiterGainRight = s.limiter.right;
    k.minima = s.minima;
}

//==============================================================================
// The per-sample values every stage reads besides its own amount. In a settled sub-block (nothing
// but the amounts moves) they are the same for every sample and are taken once, before the loop.
struct SampleValues
{
    float release = 0.0f;          // clamp
    float clipCeiling = 1.0f;
    float threshold = 1.0f;
    float clipCeilingDb = 0.0f;    // grit
    float mode = 0.0f;
    bool modernOnly = true;
    float limiterRelease = 0.0f;
    float link = 0.0f;
};

// Whether every value above stays put for the whole sub-block, the input filters run and their
// cutoffs rest. Ramps are monotonic, so equal ends mean a constant buffer.
inline bool isSettled (const KernelCapture& k) noexcept
{
    return ! k.ceilingMoving && ! k.releaseMoving && ! k.limiterReleaseMoving && ! k.linkMoving && ! k.modeMoving
        && ! k.cutoffsGliding && k.svfOff != 1 && k.mode[0] == k.mode[k.numSamples - 1];
}

inline SampleValues settledValues (const KernelCapture& k) noexcept
{
    SampleValues v;
    v.release = k.releaseNow;
    v.clipCeiling = k.clipCeilingNow;
    v.threshold = k.followerThresholdNow;
    v.clipCeilingDb = k.ceilingDbNow;
    v.mode = k.mode[0];
    v.modernOnly = v.mode <= 1.0e-5f && ! k.modeMoving;
    v.limiterRelease = k.limiterReleaseNow;
    v.link = k.firstLink;
    return v;
}

template <bool character>
forcedinline SampleValues valuesAt (const KernelCapture& k, int i) noexcept
{
    SampleValues v;
    v.release = k.releaseMoving ? k.release[i] : k.releaseNow;
    v.clipCeiling = k.ceilingMoving ? k.clipCeiling[i] : k.clipCeilingNow;
    v.threshold = k.ceilingMoving ? k.followerThreshold[i] : k.followerThresholdNow;
    v.limiterRelease = k.limiterReleaseMoving ? k.limiterRelease[i] : k.limiterReleaseNow;
    v.link = k.linkMoving ? k.link[i] : k.firstLink;

    if constexpr (character)
    {
        v.mode = k.mode[i];
        v.modernOnly = v.mode <= 1.0e-5f && ! k.modeMoving;
        v.clipCeilingDb = k.ceilingDbNow;  // the grit stage works out a moving one itself
    }

    return v;
}

//==============================================================================
// Input gain, then the high-pass and the low-pass, each crossfaded in by its enable. Both filters
// run whatever their enable, so switching one is a crossfade between states that are current.
template <int numChannels, bool settled>
forcedinline void inputFilterStage (const KernelCapture& k, KernelState& s, int i, float (&x)[numChannels]) noexcept
{
    const float gain = k.inputGain[i];

    for (int ch = 0; ch < numChannels; ++ch)
        x[ch] *= gain;

    if constexpr (! settled)
    {
        if (k.svfOff == 1)
            return;

        if (k.cutoffsGliding && tickCutoffRefresh (k.processor.cutoffRefreshCounter, i == k.numSamples - 1))
        {
            k.processor.setInputFilterCutoffs (k.highPassHz[i], k.lowPassHz[i], k.numChannels);
            takeFilterCoefficients (k.processor, s);
        }
    }

    const float highPassEnable = k.highPassEnable[i];
    const float lowPassEnable = k.lowPassEnable[i];

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        const float hp = tptStep (s.highPassCoefficients, s.highPass[ch], x[ch]).highPass;
        x[ch] = x[ch] + (hp - x[ch]) * highPassEnable;
        const float lp = tptStep (s.lowPassCoefficients, s.lowPass[ch], x[ch]).lowPass;
        x[ch] = x[ch] + (lp - x[ch]) * lowPassEnable;
    }
}

//==============================================================================
// The character stages, each for one sample of every channel.
template <int numChannels>
forcedinline void warmStages (const KernelCapture& k, int i, const SampleValues& v, float (&x)[numChannels]) noexcept
{
    const float amount = k.warm[i];

    for (size_t ch = 0; ch < numChannels; ++ch)
        x[ch] = warmStage (k.processor.characterDsp, ch, x[ch], amount, v.mode);
}

template <int numChannels>
forcedinline void claraStages (const KernelCapture& k, int i, const SampleValues& v, float (&x)[numChannels]) noexcept
{
    const float amount = k.clara[i];

    for (size_t ch = 0; ch < numChannels; ++ch)
        x[ch] = claraStage (k.processor.characterDsp, ch, x[ch], amount, v.mode, v.modernOnly);
}

template <int numChannels>
forcedinline void trafoStages (const KernelCapture& k, int i, const SampleValues& v, float (&x)[numChannels]) noexcept
{
    auto& dsp = k.processor.characterDsp;
    const auto lfo = nextTrafoModulation (dsp);
    const float amount = k.trafo[i];

    for (size_t ch = 0; ch < numChannels; ++ch)
        x[ch] = trafoStage (dsp, ch, x[ch], amount, v.mode, v.modernOnly, lfo);
}

template <int numChannels>
forcedinline void tubeStages (const KernelCapture& k, int i, const SampleValues& v, float (&x)[numChannels]) noexcept
{
    const float amount = k.tube[i];

    for (int ch = 0; ch < numChannels; ++ch)
        x[ch] = tubeStage (x[ch], amount, v.mode, v.modernOnly, k.tubeShape);
}

// The stereo grit stage on one sample, for builds without the SSE lanes (mono runs its own steps).
forcedinline void gritStagesStereo (const KernelCapture& k, int i, const SampleValues& v, KernelState& s, float (&x)[2]) noexcept
{
    // The grit stage alone works from the ceiling in dB: a log10 only while the ceiling moves.
    const float clipCeilingDb = k.ceilingMoving ? gainToDecibels (v.clipCeiling) : v.clipCeilingDb;
    const GritInputs inputs { v.clipCeiling, clipCeilingDb, v.mode, k.gritAttack, k.gritRelease };
    const float reading = gritStageStereo (k.processor.characterDsp, x[0], x[1], k.grit[i], inputs);
    s.minima.grit[0] = std::min (s.minima.grit[0], reading);
    s.minima.grit[1] = std::min (s.minima.grit[1], reading);
}

// What the grit stage reads for sample i when it runs in steps over a run of samples: the shapers
// need the ceiling and the mode; only the target gain needs the ceiling in dB, which costs a log10
// while the ceiling moves.
template <typename ValuesOf>
struct GritSampleInputs
{
    const KernelCapture& k;
    const ValuesOf& valuesOf;

    GritInputs forShaping (int i) const noexcept
    {
        const auto v = valuesOf (i);
        return { v.clipCeiling, 0.0f, v.mode, k.gritAttack, k.gritRelease };
    }

    float ceilingDb (int i) const noexcept
    {
        const auto v = valuesOf (i);
        return k.ceilingMoving ? gainToDecibels (v.clipCeiling) : v.clipCeilingDb;
    }

    float mode (int i) const noexcept { return valuesOf (i).mode; }
};

template <typename ValuesOf>
GritSampleInputs<ValuesOf> gritSampleInputs (const KernelCapture& k, const ValuesOf& valuesOf) noexcept
{
    return { k, valuesOf };
}

template <int numChannels>
forcedinline void fxStages (const KernelCapture& k, int i, const SampleValues& v, float (&x)[numChannels]) noexcept
{
    const float amount = k.fx[i];

    for (size_t ch = 0; ch < numChannels; ++ch)
        x[ch] = fxStage (k.processor.characterDsp, ch, x[ch], amount, v.mode, v.modernOnly);
}

//==============================================================================
// The clamp: instant attack, release by the release coefficient; the follower aims at the
// threshold while the clipper holds the clip ceiling. In stereo the link crossfades the output
// samples of the linked (Stereo) and per-channel (Dual Mono) clamps, not their gains.
template <int numChannels, LinkKind link>
forcedinline void clampStage (const KernelCapture& k, KernelState& s, int i, const SampleValues& v, float (&x)[numChannels]) noexcept
{
    const float gritAmount = k.gritInClamp ? k.grit[i] : 0.0f;
    const float threshold = v.threshold;
    const float release = v.release;
    const auto clip = [&] (float in, float gain) { return clampClip (in * gain, v.clipCeiling, k.clipCurve, gritAmount); };
    auto& minima = s.minima.clamp;
    auto& f = s.clamp;

    if constexpr (numChannels == 1)
    {
        const float input = x[0];
        stepFollower (f.linked, followerTarget (std::abs (input), threshold), release);
        minima[0] = std::min (minima[0], f.linked);
        x[0] = clip (input, f.linked);
        takeRatio (minima[0], input, x[0]);
    }
    else
    {
        const float left = x[0], right = x[1];

        if constexpr (link == LinkKind::stereo)
        {
            stepFollower (f.linked, followerTarget (std::max (std::abs (left), std::abs (right)), threshold), release);
            minima[0] = std::min (minima[0], f.linked);
            minima[1] = std::min (minima[1], f.linked);
            x[0] = clip (left, f.linked);
            x[1] = clip (right, f.linked);
        }
        else if constexpr (link == LinkKind::dualMono)
        {
            stepFollower (f.left, followerTarget (std::abs (left), threshold), release);
            minima[0] = std::min (minima[0], f.left);
            x[0] = clip (left, f.left);

            stepFollower (f.right, followerTarget (std::abs (right), threshold), release);
            minima[1] = std::min (minima[1], f.right);
            x[1] = clip (right, f.right);
        }
        else
        {
            stepFollower (f.linked, followerTarget (std::max (std::abs (left), std::abs (right)), threshold), release);
            stepFollower (f.left, followerTarget (std::abs (left), threshold), release);
            stepFollower (f.right, followerTarget (std::abs (right), threshold), release);

            const float linkedLeft = clip (left, f.linked);
            const float linkedRight = clip (right, f.linked);
            x[0] = linkedLeft + (clip (left, f.left) - linkedLeft) * v.link;
            x[1] = linkedRight + (clip (right, f.right) - linkedRight) * v.link;

            minima[0] = std::min (minima[0], f.linked + (f.left - f.linked) * v.link);
            minima[1] = std::min (minima[1], f.linked + (f.right - f.linked) * v.link);
        }

        takeRatio (minima[0], left, x[0]);
        takeRatio (minima[1], right, x[1]);
    }
}

//==============================================================================
// Output gain, then the safe limiter: its follower aims at -0.01 dBFS and its output is bounded
// at -0.003 dBFS, blended in by the limiter-on amount.
template <int numChannels, LinkKind link, bool limiterActive>
forcedinline void outputLimiterStage (const KernelCapture& k, KernelState& s, int i, const SampleValues& v,
                                      float (&x)[numChannels]) noexcept
{
    const float gain = k.outputGain[i];

    for (int ch = 0; ch < numChannels; ++ch)
        x[ch] *= gain;

    if constexpr (! limiterActive)
        return;

    const float on = k.limiterOn[i];

    if (on <= 1.0e-4f)
        return;

    const float release = v.limiterRelease;
    const auto bound = [] (float in, float g) { return boundSample (in * g, safeLimitClipGain); };
    auto& f = s.limiter;
    auto& minima = s.minima.limiter;

    if constexpr (numChannels == 1)
    {
        const float input = x[0];
        stepFollower (f.left, followerTarget (std::abs (input), safeLimitTargetGain), release);
        x[0] = input + (bound (input, f.left) - input) * on;
        takeRatio (minima[0], input, x[0]);
    }
    else
    {
        const float left = x[0], right = x[1];
        float limitedLeft, limitedRight;

        if constexpr (link == LinkKind::stereo)
        {
            stepFollower (f.linked, followerTarget (std::max (std::abs (left), std::abs (right)), safeLimitTargetGain), release);
            limitedLeft = bound (left, f.linked);
            limitedRight = bound (right, f.linked);
        }
        else if constexpr (link == LinkKind::dualMono)
        {
            stepFollower (f.left, followerTarget (std::abs (left), safeLimitTargetGain), release);
            stepFollower (f.right, followerTarget (std::abs (right), safeLimitTargetGain), release);
            limitedLeft = bound (left, f.left);
            limitedRight = bound (right, f.right);
        }
        else
        {
            stepFollower (f.linked, followerTarget (std::max (std::abs (left), std::abs (right)), safeLimitTargetGain), release);
            stepFollower (f.left, followerTarget (std::abs (left), safeLimitTargetGain), release);
            stepFollower (f.right, followerTarget (std::abs (right), safeLimitTargetGain), release);

            const float linkedLeft = bound (left, f.linked);
            const float linkedRight = bound (right, f.linked);
            limitedLeft = linkedLeft + (bound (left, f.left) - linkedLeft) * v.link;
            limitedRight = linkedRight + (bound (right, f.right) - linkedRight) * v.link;
        }

        x[0] = left + (limitedLeft - left) * on;
        x[1] = right + (limitedRight - right) * on;

        takeRatio (minima[0], left, x[0]);
        takeRatio (minima[1], right, x[1]);
    }
}

} // namespace murok
