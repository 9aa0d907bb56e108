// The stereo and mono kernels: for each sub-block, the variant of the chain it needs.

#include "engine/SignalChainKernels.h"
#include "engine/StereoLanes.h"

#if JUCE_USE_SSE_INTRINSICS
 #define MUROK_LANES(call) lanes::call
#else
 #define MUROK_LANES(call)
#endif

#if defined(__GNUC__)
 #define MUROK_INLINE_ALL_CALLS __attribute__ ((flatten))  // the stage functions fold into their loops
#else
 #define MUROK_INLINE_ALL_CALLS
#endif

namespace murok
{
namespace
{
// Runs one stage over every sample of the sub-block, both channels side by side.
template <int numChannels, typename Stage>
forcedinline void forEachSample (const KernelCapture& k, Stage&& stage) noexcept
{
    float* const channels[2] { k.channels[0], k.channels[numChannels - 1] };

    for (int i = 0; i < k.numSamples; ++i)
    {
        float x[numChannels];

        for (size_t ch = 0; ch < numChannels; ++ch)
            x[ch] = channels[ch][i];

        stage (i, x);

        for (size_t ch = 0; ch < numChannels; ++ch)
            channels[ch][i] = x[ch];
    }
}

//==============================================================================
// The mono grit stage in five steps over runs of samples, as gritLanes does for stereo: shaping,
// envelope, target gain, gain with the reading, output, each step over the whole run before the
// next. Each sample meets the operations of gritStageMono in the same order.
template <typename ValuesOf>
void gritRunsMono (const KernelCapture& k, ValuesOf&& valuesOf, KernelState& s) noexcept
{
    constexpr int runLength = 64;
    auto& dsp = k.processor.characterDsp;
    float* const samples = k.channels[0];
    const float attack = k.gritAttack;
    const float release = k.gritRelease;

    const auto inputs = gritSampleInputs (k, valuesOf);

    int index[runLength];
    float shaped[runLength], envelope[runLength], gain[runLength];

    for (int start = 0; start < k.numSamples; start += runLength)
    {
        const int end = std::min (start + runLength, k.numSamples);
        int count = 0;

        // Samples whose amount is at most the skip level pass untouched and leave the followers be.
        for (int i = start; i < end; ++i)
            if (k.grit[i] > 1.0e-4f)
                index[count++] = i;

        for (int c = 0; c < count; ++c)
            shaped[c] = gritPreShape (samples[index[c]], inputs.forShaping (index[c]));

        for (int c = 0; c < count; ++c)
            envelope[c] = gritEnvelopeStep (dsp.gritEnvelope, std::abs (shaped[c]), attack, release);

        for (int c = 0; c < count; ++c)
            gain[c] = gritTargetGain (envelope[c], inputs.ceilingDb (index[c]), inputs.mode (index[c]));

        for (int c = 0; c < count; ++c)
        {
            const int i = index[c];
            gain[c] = gritAppliedShare (gritGainStep (dsp.gritGain, gain[c], attack, release), inputs.mode (i));
            s.minima.grit[0] = std::min (s.minima.grit[0], gritReading (gain[c], k.grit[i]));
        }

        for (int c = 0; c < count; ++c)
        {
            const int i = index[c];
            samples[i] = gritOutput (samples[i], shaped[c], gain[c], k.grit[i], inputs.forShaping (i));
        }
    }
}

//==============================================================================
// The whole chain for a sub-block. Each stage runs over the whole sub-block before the next: every
// sample still passes the stages in order and every stage sees its samples in order, so the output
// is that of a sample-by-sample pass, but the samples of one stage overlap in the processor instead
// of queueing behind one long chain of dependent operations. Settled facts of the sub-block
// (channel link, limiter activity, whether any character stage sounds, whether anything but the
// amounts moves) are template arguments.
template <int numChannels, LinkKind link, bool character, bool limiterActive, bool settled>
MUROK_INLINE_ALL_CALLS void runKernel (const KernelCapture& k) noexcept
{
    using Samples = float (&)[numChannels];

    KernelState s = borrowState (k);
    const SampleValues fixed = settledValues (k);
    const auto valuesOf = [&k, &fixed] (int i) { return settled ? fixed : valuesAt<character> (k, i); };

    // Two channels run the input filters and the character stages in the lanes of one register.
   #if JUCE_USE_SSE_INTRINSICS
    constexpr bool inLanes = numChannels == 2;
   #else
    constexpr bool inLanes = false;
   #endif

    if constexpr (inLanes)
        MUROK_LANES (inputFilterLanes<settled> (k, s));
    else
        forEachSample<numChannels> (k, [&] (int i, Samples x) { inputFilterStage<numChannels, settled> (k, s, i, x); });

    const auto stage = [&] (bool active, auto&& inLanesPass, auto&& samplePass)
    {
        if (! active)
            return;

        if constexpr (inLanes)
            inLanesPass();
        else
            forEachSample<numChannels> (k, samplePass);
    };

    if constexpr (character)
    {
        stage (k.warmActive, [&] { MUROK_LANES (warmLanes (k, valuesOf)); },
               [&] (int i, Samples x) { warmStages (k, i, valuesOf (i), x); });
        stage (k.claraActive, [&] { MUROK_LANES (claraLanes (k, valuesOf)); },
               [&] (int i, Samples x) { claraStages (k, i, valuesOf (i), x); });
        stage (k.trafoRunning, [&] { MUROK_LANES (trafoLanes (k, valuesOf)); },
               [&] (int i, Samples x) { trafoStages (k, i, valuesOf (i), x); });
        stage (k.tubeActive, [&] { MUROK_LANES (tubeLanes (k, valuesOf)); },
               [&] (int i, Samples x) { tubeStages (k, i, valuesOf (i), x); });
        if constexpr (numChannels == 1)
        {
            if (k.gritActive)
                gritRunsMono (k, valuesOf, s);
        }
        else
        {
            stage (k.gritActive, [&] { MUROK_LANES (gritLanes (k, valuesOf, s)); },
                   [&] (int i, Samples x) { gritStagesStereo (k, i, valuesOf (i), s, x); });
        }
    }

    forEachSample<numChannels> (k, [&] (int i, Samples x) { clampStage<numChannels, link> (k, s, i, valuesOf (i), x); });

    if constexpr (character)
        stage (k.fxActive, [&] { MUROK_LANES (fxLanes (k, valuesOf)); }, [&] (int i, Samples x) { fxStages (k, i, valuesOf (i), x); });

    forEachSample<numChannels> (k, [&] (int i, Samples x)
                                { outputLimiterStage<numChannels, link, limiterActive> (k, s, i, valuesOf (i), x); });

    returnState (k, s);
}

//==============================================================================
// The chain as most sessions run it: no character stage sounding, nothing but the gains and the
// enables moving, the hard clip and a settled channel link. Everything the loop reads besides the
// audio and those ramps is a local, so the whole state stays in registers.
inline bool suitsLeanKernel (const KernelCapture& k) noexcept
{
    return ! (k.warmActive || k.claraActive || k.trafoRunning || k.tubeActive || k.gritActive || k.fxActive)
        && ! k.ceilingMoving && ! k.releaseMoving && ! k.limiterReleaseMoving && ! k.linkMoving && ! k.cutoffsGliding
        && k.svfOff != 1 && k.clipCurve <= 0 && ! k.gritInClamp && linkKindOf (k) != LinkKind::crossfade;
}

template <int numChannels, LinkKind link, bool limiterActive>
void runLeanKernel (const KernelCapture& k) noexcept
{
    static_assert (link != LinkKind::crossfade);

    KernelState s = borrowState (k);

    float* const channels[2] { k.channels[0], k.channels[numChannels - 1] };
    const float* const inputGain = k.inputGain;
    const float* const outputGain = k.outputGain;
    const float* const highPassEnable = k.highPassEnable;
    const float* const lowPassEnable = k.lowPassEnable;
    const float* const limiterOn = k.limiterOn;
    const int numSamples = k.numSamples;

    const float release = k.releaseNow;
    const float clipCeiling = k.clipCeilingNow;
    const float threshold = k.followerThresholdNow;
    const float limiterRelease = k.limiterReleaseNow;
    const TptCoefficients highPassCoefficients = s.highPassCoefficients;
    const TptCoefficients lowPassCoefficients = s.lowPassCoefficients;

    TptState highPass[2] { s.highPass[0], s.highPass[1] };
    TptState lowPass[2] { s.lowPass[0], s.lowPass[1] };
    FollowerGains clamp = s.clamp;
    FollowerGains limiter = s.limiter;
    float clampMinima[2] { s.minima.clamp[0], s.minima.clamp[1] };
    float limiterMinima[2] { s.minima.limiter[0], s.minima.limiter[1] };

    // Followers of the channels: the linked one twice, or one each.
    const auto followers = [] (FollowerGains& f) -> std::array<float*, 2>
    {
        if constexpr (link == LinkKind::stereo || numChannels == 1)
            return { &f.linked, &f.linked };
        else
            return { &f.left, &f.right };
    };

    for (int i = 0; i < numSamples; ++i)
    {
        float x[numChannels];

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            x[ch] = channels[ch][i] * inputGain[i];

            const float hp = tptStep (highPassCoefficients, highPass[ch], x[ch]).highPass;
            x[ch] = x[ch] + (hp - x[ch]) * highPassEnable[i];
            const float lp = tptStep (lowPassCoefficients, lowPass[ch], x[ch]).lowPass;
            x[ch] = x[ch] + (lp - x[ch]) * lowPassEnable[i];
        }

        // Clamp.
        if constexpr (numChannels == 2 && link == LinkKind::stereo)
        {
            stepFollower (clamp.linked, followerTarget (std::max (std::abs (x[0]), std::abs (x[1])), threshold), release);
        }
        else if constexpr (numChannels == 2)
        {
            stepFollower (clamp.left, followerTarget (std::abs (x[0]), threshold), release);
            stepFollower (clamp.right, followerTarget (std::abs (x[1]), threshold), release);
        }
        else
        {
            stepFollower (clamp.linked, followerTarget (std::abs (x[0]), threshold), release);
        }

        const auto clampGains = followers (clamp);

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            const float gain = *clampGains[ch];
            const float input = x[ch];
            clampMinima[ch] = std::min (clampMinima[ch], gain);
            x[ch] = std::clamp (input * gain, -clipCeiling, clipCeiling);
            takeRatio (clampMinima[ch], input, x[ch]);
            x[ch] *= outputGain[i];
        }

        // Safe limiter.
        if constexpr (limiterActive)
        {
            const float on = limiterOn[i];

            if (on > 1.0e-4f)
            {
                if constexpr (numChannels == 2 && link == LinkKind::stereo)
                {
                    stepFollower (limiter.linked, followerTarget (std::max (std::abs (x[0]), std::abs (x[1])), safeLimitTargetGain),
                                  limiterRelease);
                }
                else if constexpr (numChannels == 2)
                {
                    stepFollower (limiter.left, followerTarget (std::abs (x[0]), safeLimitTargetGain), limiterRelease);
                    stepFollower (limiter.right, followerTarget (std::abs (x[1]), safeLimitTargetGain), limiterRelease);
                }
                else
                {
                    stepFollower (limiter.left, followerTarget (std::abs (x[0]), safeLimitTargetGain), limiterRelease);
                }

                // Mono limits with the left follower.
                const std::array<float*, 2> limiterGains = numChannels == 1 ? std::array<float*, 2> { &limiter.left, &limiter.left }
                                                                            : followers (limiter);

                for (size_t ch = 0; ch < numChannels; ++ch)
                {
                    const float input = x[ch];
                    const float limited = boundSample (input * *limiterGains[ch], safeLimitClipGain);
                    x[ch] = input + (limited - input) * on;
                    takeRatio (limiterMinima[ch], input, x[ch]);
                }
            }
        }

        for (size_t ch = 0; ch < numChannels; ++ch)
            channels[ch][i] = x[ch];
    }

    for (size_t ch = 0; ch < 2; ++ch)
    {
        s.highPass[ch] = highPass[ch];
        s.lowPass[ch] = lowPass[ch];
    }

    s.clamp = clamp;
    s.limiter = limiter;

    for (size_t ch = 0; ch < 2; ++ch)
    {
        s.minima.clamp[ch] = clampMinima[ch];
        s.minima.limiter[ch] = limiterMinima[ch];
    }

    returnState (k, s);
}

//==============================================================================
// Picks the variant for the facts of the sub-block.
template <int numChannels, LinkKind link, bool character>
void runForLimiter (const KernelCapture& k) noexcept
{
    const bool settled = isSettled (k);

    if (k.limiterActive)
    {
        if (settled)
            runKernel<numChannels, link, character, true, true> (k);
        else
            runKernel<numChannels, link, character, true, false> (k);
    }
    else
    {
        if (settled)
            runKernel<numChannels, link, character, false, true> (k);
        else
            runKernel<numChannels, link, character, false, false> (k);
    }
}

template <int numChannels, LinkKind link>
void runForLink (const KernelCapture& k) noexcept
{
    if (k.warmActive || k.claraActive || k.trafoRunning || k.tubeActive || k.gritActive || k.fxActive)
        runForLimiter<numChannels, link, true> (k);
    else
        runForLimiter<numChannels, link, false> (k);
}
} // namespace

void processStereoKernel (const KernelCapture& k) noexcept
{
    if (suitsLeanKernel (k))
    {
        const bool stereoLink = linkKindOf (k) == LinkKind::stereo;

       #if JUCE_USE_SSE_INTRINSICS
        using lanes::runLeanStereoKernel;

        if (k.limiterActive)
            stereoLink ? runLeanStereoKernel<LinkKind::stereo, true> (k) : runLeanStereoKernel<LinkKind::dualMono, true> (k);
        else
            stereoLink ? runLeanStereoKernel<LinkKind::stereo, false> (k) : runLeanStereoKernel<LinkKind::dualMono, false> (k);
       #else
        if (k.limiterActive)
            stereoLink ? runLeanKernel<2, LinkKind::stereo, true> (k) : runLeanKernel<2, LinkKind::dualMono, true> (k);
        else
            stereoLink ? runLeanKernel<2, LinkKind::stereo, false> (k) : runLeanKernel<2, LinkKind::dualMono, false> (k);
       #endif

        return;
    }

    switch (linkKindOf (k))
    {
        case LinkKind::stereo:    runForLink<2, LinkKind::stereo> (k); break;
        case LinkKind::dualMono:  runForLink<2, LinkKind::dualMono> (k); break;
        case LinkKind::crossfade: runForLink<2, LinkKind::crossfade> (k); break;
    }
}

void processMonoKernel (const KernelCapture& k) noexcept
{
    // Mono has one clamp follower and one limiter follower whatever the channel mode.
    if (suitsLeanKernel (k))
        k.limiterActive ? runLeanKernel<1, LinkKind::stereo, true> (k) : runLeanKernel<1, LinkKind::stereo, false> (k);
    else
        runForLink<1, LinkKind::stereo> (k);
}
} // namespace murok
