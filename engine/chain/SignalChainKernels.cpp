// The per-sample signal chain for one sub-block: input gain and filters, character stages, clamp,
// fx, output gain and the safe output limiter. Every stage is written once over a sample type
// (dsp/SampleLanes.h): one channel runs it on floats, two channels in the lanes of one register.

#include "engine/chain/SignalChainKernels.h"
#include "engine/dsp/ProcessorFeatures.h"
#include "engine/chain/SignalChain.h"
#include "engine/dsp/ClaraStage.h"
#include "engine/dsp/Followers.h"
#include "engine/dsp/FxStage.h"
#include "engine/dsp/GainConstants.h"
#include "engine/dsp/GritStage.h"
#include "engine/dsp/SampleBlock.h"
#include "engine/dsp/TrafoStage.h"
#include "engine/dsp/TubeStage.h"
#include "engine/dsp/WarmStage.h"

#if defined(__GNUC__)
#define MUROK_INLINE_ALL_CALLS __attribute__ ((flatten)) // the stage functions fold into their loops
#else
#define MUROK_INLINE_ALL_CALLS
#endif

namespace murok
{
namespace
{
    using dsp::splat;

    using StereoSample = dsp::Stereo; // both channels in the lanes of one register (SampleLanes.h)

    //==============================================================================
    // How the stereo clamp and limiter link their channels for a whole sub-block.
    enum class LinkKind
    {
        stereo, // one follower from the louder channel
        dualMono, // one follower per channel
        crossfade, // all three run; the outputs are crossfaded by the link amount
    };

    LinkKind linkKindOf (const KernelCapture& k) noexcept
    {
        if (! k.linkMoving && k.firstLink <= 1.0e-4f)
            return LinkKind::stereo;

        if (! k.linkMoving && k.firstLink >= 1.0f - 1.0e-4f)
            return LinkKind::dualMono;

        return LinkKind::crossfade;
    }

    // The gain-reduction minima of a sub-block, one lane per channel.
    template <typename Sample>
    struct Minima
    {
        Sample clamp, limiter;
        float grit = 1.0f; // the grit stage links its channels: one reading for both
    };

    // Working copies of everything the chain updates on every sample, held in registers for a sub-block
    // and handed back at its end: the input filters' states and coefficients (both channels' filters
    // are set alike), the clamp and limiter followers and the gain minima.
    template <typename Sample>
    struct KernelState
    {
        dsp::TptSection<Sample> highPass, lowPass;
        FollowerGains clamp, limiter;
        Minima<Sample> minima;
    };

    template <typename Sample>
    KernelState<Sample> borrowState (const KernelCapture& k) noexcept
    {
        auto& c = k.chain;
        KernelState<Sample> s;
        s.highPass.prepare (c.inputHighPass[0].getCoefficients(), c.inputHighPass[0].state, c.inputHighPass[1].state);
        s.lowPass.prepare (c.inputLowPass[0].getCoefficients(), c.inputLowPass[0].state, c.inputLowPass[1].state);
        s.clamp = { c.characterDsp.clampGain, c.characterDsp.clampGainLeft, c.characterDsp.clampGainRight };
        s.limiter = { c.limiterGain, c.limiterGainLeft, c.limiterGainRight };
        s.minima.clamp = dsp::gather<Sample> (k.minima.clamp[0], k.minima.clamp[1]);
        s.minima.limiter = dsp::gather<Sample> (k.minima.limiter[0], k.minima.limiter[1]);
        return s;
    }

    template <typename Sample>
    void returnState (const KernelCapture& k, const KernelState<Sample>& s) noexcept
    {
        auto& c = k.chain;
        s.highPass.store (c.inputHighPass[0].state, c.inputHighPass[1].state);
        s.lowPass.store (c.inputLowPass[0].state, c.inputLowPass[1].state);
        c.characterDsp.clampGain = s.clamp.linked;
        c.characterDsp.clampGainLeft = s.clamp.left;
        c.characterDsp.clampGainRight = s.clamp.right;
        c.limiterGain = s.limiter.linked;
        c.limiterGainLeft = s.limiter.left;
        c.limiterGainRight = s.limiter.right;
        dsp::scatter (s.minima.clamp, k.minima.clamp[0], k.minima.clamp[1]);
        dsp::scatter (s.minima.limiter, k.minima.limiter[0], k.minima.limiter[1]);
        k.minima.grit[0] = std::min (k.minima.grit[0], s.minima.grit);
        k.minima.grit[1] = k.numChannels > 1 ? std::min (k.minima.grit[1], s.minima.grit) : k.minima.grit[1];
    }

    template <typename Sample>
    dsp::SampleBlock<Sample> blockOf (const KernelCapture& k) noexcept
    {
        if constexpr (std::is_same_v<Sample, float>)
            return { k.channels[0], k.numSamples };
        else
            return { k.channels[0], k.channels[1], k.numSamples };
    }

    //==============================================================================
    // The per-sample values every stage reads besides its own amount. In a settled sub-block (nothing
    // but the amounts moves) they are the same for every sample and are taken once, before the loop.
    struct SampleValues
    {
        float release = 0.0f; // clamp
        float releaseComplement = 1.0f;
        float limiterReleaseComplement = 1.0f;
        float clipCeiling = 1.0f;
        float threshold = 1.0f;
        float clipCeilingDb = 0.0f; // grit
        float mode = 0.0f;
        bool modernOnly = true;
        float limiterRelease = 0.0f;
        float link = 0.0f;
    };

    // Whether every value above stays put for the whole sub-block, the input filters run and their
    // cutoffs rest. Ramps are monotonic, so equal ends mean a constant buffer.
    bool isSettled (const KernelCapture& k) noexcept
    {
        return ! k.ceilingMoving && ! k.releaseMoving && ! k.limiterReleaseMoving && ! k.linkMoving && ! k.modeMoving
               && ! k.cutoffsGliding && k.svfOff != 1 && k.mode[0] == k.mode[k.numSamples - 1];
    }

    SampleValues settledValues (const KernelCapture& k) noexcept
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
        v.releaseComplement = 1.0f - v.release;
        v.limiterReleaseComplement = 1.0f - v.limiterRelease;
        return v;
    }

    forcedinline SampleValues valuesAt (const KernelCapture& k, int i) noexcept
    {
        SampleValues v;
        v.release = k.releaseMoving ? k.release[i] : k.releaseNow;
        v.clipCeiling = k.ceilingMoving ? k.clipCeiling[i] : k.clipCeilingNow;
        v.threshold = k.ceilingMoving ? k.followerThreshold[i] : k.followerThresholdNow;
        v.limiterRelease = k.limiterReleaseMoving ? k.limiterRelease[i] : k.limiterReleaseNow;
        v.link = k.linkMoving ? k.link[i] : k.firstLink;
        v.mode = k.mode[i];
        v.modernOnly = v.mode <= 1.0e-5f && ! k.modeMoving;
        v.clipCeilingDb = k.ceilingDbNow; // the grit stage works out a moving one itself
        v.releaseComplement = 1.0f - v.release;
        v.limiterReleaseComplement = 1.0f - v.limiterRelease;
        return v;
    }

    // The values of sample i: in a settled sub-block the ones taken before the loop, by reference.
    template <bool settled>
    struct ValuesOf
    {
        const KernelCapture& k;
        const SampleValues& fixed;

        forcedinline decltype (auto) operator() (int i) const noexcept
        {
            if constexpr (settled)
            {
                juce::ignoreUnused (i);
                return (fixed);
            }
            else
            {
                return valuesAt (k, i);
            }
        }
    };

    // What the grit stage reads for sample i: the shapers need the ceiling and the mode; only the
    // target gain needs the ceiling in dB, which costs a log10 while the ceiling moves.
    template <typename ValuesOf>
    struct GritSampleInputs
    {
        const KernelCapture& k;
        const ValuesOf& valuesOf;

        GritInputs forShaping (int i) const noexcept
        {
            const auto& v = valuesOf (i);
            return { v.clipCeiling, 0.0f, v.mode, k.gritAttack, k.gritRelease };
        }

        float ceilingDb (int i) const noexcept
        {
            const auto& v = valuesOf (i);
            return k.ceilingMoving ? gainToDecibels (v.clipCeiling) : v.clipCeilingDb;
        }

        float mode (int i) const noexcept { return valuesOf (i).mode; }
    };

    //==============================================================================
    // Counts 0..31 while a cutoff glides; true every 32nd call from the first, or when forced.
    forcedinline bool refreshDue (int& counter, bool force) noexcept { return tickCutoffRefresh (counter, force); }

    // Input gain, then the high-pass and the low-pass, each crossfaded in by its enable. Both filters
    // run whatever their enable, so switching one is a crossfade between states that are current.
    // The per-sample values of the ramps the input filters and the output stage read: from their
    // buffers, or, where every one of them rests for the whole sub-block, taken once before the loop.
    template <typename Sample, bool steady>
    struct RampValues
    {
        static constexpr bool isSteady = steady; // only where the ceiling rests too

        const KernelCapture& k;
        Sample inputGain = splat<Sample> (k.inputGain[0]);
        Sample outputGain = splat<Sample> (k.outputGain[0]);
        Sample highPassEnable = splat<Sample> (k.highPassEnable[0]);
        Sample lowPassEnable = splat<Sample> (k.lowPassEnable[0]);
        float limiterOn = k.limiterOn[0];

        // The bounds of the clamp's hard clip (for a resting ceiling) and of the safe limiter.
        Sample clipCeiling = splat<Sample> (k.clipCeilingNow);
        Sample negativeClipCeiling = splat<Sample> (-k.clipCeilingNow);
        Sample limiterBound = splat<Sample> (safeLimitClipGain);
        Sample negativeLimiterBound = splat<Sample> (-safeLimitClipGain);

        forcedinline Sample inputGainAt (int i) const noexcept
        {
            return steady ? inputGain : splat<Sample> (k.inputGain[i]);
        }
        forcedinline Sample outputGainAt (int i) const noexcept
        {
            return steady ? outputGain : splat<Sample> (k.outputGain[i]);
        }
        forcedinline Sample highPassEnableAt (int i) const noexcept
        {
            return steady ? highPassEnable : splat<Sample> (k.highPassEnable[i]);
        }
        forcedinline Sample lowPassEnableAt (int i) const noexcept
        {
            return steady ? lowPassEnable : splat<Sample> (k.lowPassEnable[i]);
        }
        forcedinline float limiterOnAt (int i) const noexcept { return steady ? limiterOn : k.limiterOn[i]; }
    };

    // Ramps are monotonic: equal ends mean a constant buffer.
    bool restsWithin (const float* values, int numSamples) noexcept { return values[0] == values[numSamples - 1]; }

    bool rampsRest (const KernelCapture& k) noexcept
    {
        const int m = k.numSamples;
        return restsWithin (k.inputGain, m) && restsWithin (k.outputGain, m) && restsWithin (k.highPassEnable, m)
               && restsWithin (k.lowPassEnable, m) && restsWithin (k.limiterOn, m);
    }

    template <typename Sample, bool settled, typename Ramps>
    forcedinline Sample inputFilterStep (const KernelCapture& k, KernelState<Sample>& s, const Ramps& ramps, int i,
                                         Sample x) noexcept
    {
        x = x * ramps.inputGainAt (i);

        if constexpr (! settled)
        {
            if (k.svfOff == 1)
                return x;

            if (k.cutoffsGliding && refreshDue (k.chain.cutoffRefreshCounter, i == k.numSamples - 1))
            {
                k.chain.setInputFilterCutoffs (k.highPassHz[i], k.lowPassHz[i], k.numChannels);
                s.highPass.setCoefficients (k.chain.inputHighPass[0].getCoefficients());
                s.lowPass.setCoefficients (k.chain.inputLowPass[0].getCoefficients());
            }
        }

        x = dsp::blend (x, s.highPass.process (x).highPass, ramps.highPassEnableAt (i));
        return dsp::blend (x, s.lowPass.process (x).lowPass, ramps.lowPassEnableAt (i));
    }

    //==============================================================================
    // The gains the channels take from their followers: the linked one, or one each.
    template <typename Sample, LinkKind link>
    forcedinline Sample channelGains (const FollowerGains& f, bool monoTakesLeft) noexcept
    {
        if constexpr (std::is_same_v<Sample, float>)
            return monoTakesLeft ? f.left : f.linked;
        else if constexpr (link == LinkKind::stereo)
            return splat<Sample> (f.linked);
        else
            return dsp::stereoOf (f.left, f.right);
    }

    // One step of the followers of a stage, from the magnitudes of the channels.
    template <typename Sample, LinkKind link>
    forcedinline void stepFollowers (FollowerGains& f, Sample magnitudes, float target, float coefficient,
                                     float complement, bool monoTakesLeft) noexcept
    {
        if constexpr (std::is_same_v<Sample, float>)
        {
            stepFollower (monoTakesLeft ? f.left : f.linked, followerTarget (magnitudes, target), coefficient,
                          complement);
        }
        else
        {
            const float left = dsp::lane (magnitudes, 0), right = dsp::lane (magnitudes, 1);

            if constexpr (link != LinkKind::dualMono)
                stepFollower (f.linked, followerTarget (std::max (left, right), target), coefficient, complement);

            if constexpr (link != LinkKind::stereo)
            {
                stepFollower (f.left, followerTarget (left, target), coefficient, complement);
                stepFollower (f.right, followerTarget (right, target), coefficient, complement);
            }
        }
    }

    // The clamp: instant attack, release by the release coefficient; the follower aims at the
    // threshold while the clipper holds the clip ceiling. In stereo the link crossfades the output
    // samples of the linked (Stereo) and per-channel (Dual Mono) clamps, not their gains. Mono uses
    // the linked follower.
    template <typename Sample, LinkKind link, bool hardClip, typename Ramps>
    forcedinline Sample clampStep (const KernelCapture& k, KernelState<Sample>& s, const Ramps& ramps, int i,
                                   const SampleValues& v, Sample x) noexcept
    {
        const float gritAmount = hardClip ? 0.0f : (k.gritInClamp ? k.grit[i] : 0.0f);
        const auto clip = [&] (Sample in, Sample gain) {
            if constexpr (hardClip)
            {
                if constexpr (Ramps::isSteady)
                    return dsp::clampTo (in * gain, ramps.negativeClipCeiling, ramps.clipCeiling);
                else
                    return dsp::clampTo (in * gain, splat<Sample> (-v.clipCeiling), splat<Sample> (v.clipCeiling));
            }
            else
                return clampClip (in * gain, v.clipCeiling, k.clipCurve, gritAmount);
        };

        auto& f = s.clamp;
        stepFollowers<Sample, link> (f, dsp::magnitude (x), v.threshold, v.release, v.releaseComplement, false);
        Sample y;

        if constexpr (std::is_same_v<Sample, float> || link != LinkKind::crossfade)
        {
            const Sample gain = channelGains<Sample, link> (f, false);
            s.minima.clamp = dsp::minOf (s.minima.clamp, gain);
            y = clip (x, gain);
        }
        else
        {
            const Sample linked = clip (x, splat<Sample> (f.linked));
            y = dsp::blend (linked, clip (x, dsp::stereoOf (f.left, f.right)), splat<Sample> (v.link));
            s.minima.clamp = dsp::minOf (s.minima.clamp, dsp::stereoOf (f.linked + (f.left - f.linked) * v.link,
                                                                        f.linked + (f.right - f.linked) * v.link));
        }

        takeRatio (s.minima.clamp, x, y);
        return y;
    }

    // Output gain, then the safe limiter: its follower aims at -0.01 dBFS and its output is bounded
    // at -0.003 dBFS, blended in by the limiter-on amount. Mono uses the left follower.
    template <typename Sample, LinkKind link, bool limiterActive, typename Ramps>
    forcedinline Sample outputLimiterStep (KernelState<Sample>& s, const Ramps& ramps, int i, const SampleValues& v,
                                           Sample x) noexcept
    {
        x = x * ramps.outputGainAt (i);

        if constexpr (! limiterActive)
            return x;

        const float on = ramps.limiterOnAt (i);

        if (on <= 1.0e-4f)
            return x;

        const auto bound = [&ramps] (Sample in, Sample gain) {
            return dsp::clampTo (in * gain, ramps.negativeLimiterBound, ramps.limiterBound);
        };

        auto& f = s.limiter;
        stepFollowers<Sample, link> (f, dsp::magnitude (x), safeLimitTargetGain, v.limiterRelease,
                                     v.limiterReleaseComplement, true);
        Sample limited;

        if constexpr (std::is_same_v<Sample, float> || link != LinkKind::crossfade)
        {
            limited = bound (x, channelGains<Sample, link> (f, true));
        }
        else
        {
            const Sample linked = bound (x, splat<Sample> (f.linked));
            limited = dsp::blend (linked, bound (x, dsp::stereoOf (f.left, f.right)), splat<Sample> (v.link));
        }

        const Sample y = dsp::blend (x, limited, splat<Sample> (on));
        takeRatio (s.minima.limiter, x, y);
        return y;
    }

    //==============================================================================
    // Runs one step over every sample of the sub-block.
    template <typename Sample, typename Step>
    forcedinline void forEachSample (const dsp::SampleBlock<Sample>& block, Step&& step) noexcept
    {
        for (int i = 0; i < block.numSamples; ++i)
            block.store (i, step (i, block.load (i)));
    }

    // The clamp over the sub-block, for its channel link and clip.
    template <typename Sample, LinkKind link, typename Ramps, typename ValuesOf>
    forcedinline void clampPassFor (const KernelCapture& k, KernelState<Sample>& s, const Ramps& ramps,
                                    const ValuesOf& valuesOf, const dsp::SampleBlock<Sample>& block) noexcept
    {
        if (k.clipCurve <= 0 && ! k.gritInClamp)
            forEachSample (block, [&] (int i, Sample x) {
                return clampStep<Sample, link, true> (k, s, ramps, i, valuesOf (i), x);
            });
        else
            forEachSample (block, [&] (int i, Sample x) {
                return clampStep<Sample, link, false> (k, s, ramps, i, valuesOf (i), x);
            });
    }

    // Output gain and the safe limiter over the sub-block, for its channel link.
    template <typename Sample, LinkKind link, typename Ramps, typename ValuesOf>
    forcedinline void outputPassFor (const KernelCapture& k, KernelState<Sample>& s, const Ramps& ramps,
                                     const ValuesOf& valuesOf, const dsp::SampleBlock<Sample>& block) noexcept
    {
        if (k.limiterActive)
            forEachSample (block, [&] (int i, Sample x) {
                return outputLimiterStep<Sample, link, true> (s, ramps, i, valuesOf (i), x);
            });
        else
            forEachSample (block, [&] (int i, Sample x) {
                return outputLimiterStep<Sample, link, false> (s, ramps, i, valuesOf (i), x);
            });
    }

    // Calls pass with the sub-block's channel link as a std::integral_constant (mono has one link).
    template <typename Sample, typename Pass>
    forcedinline void withLink (const KernelCapture& k, Pass&& pass) noexcept
    {
        if constexpr (std::is_same_v<Sample, float>)
        {
            pass (std::integral_constant<LinkKind, LinkKind::stereo> {});
        }
        else
        {
            switch (linkKindOf (k))
            {
                case LinkKind::stereo:
                    pass (std::integral_constant<LinkKind, LinkKind::stereo> {});
                    break;
                case LinkKind::dualMono:
                    pass (std::integral_constant<LinkKind, LinkKind::dualMono> {});
                    break;
                case LinkKind::crossfade:
                    pass (std::integral_constant<LinkKind, LinkKind::crossfade> {});
                    break;
            }
        }
    }

    // The chain as most sessions run it: no character stage, nothing but the audio moves, the hard
    // clip. The input filters, the clamp and the limiter run in one pass, their state in registers.
    template <typename Sample, LinkKind link, bool limiterActive>
    struct FusedKernel
    {
        static forcedinline void run (const KernelCapture& k) noexcept
        {
            const RampValues<Sample, true> ramps { k };
            auto s = borrowState<Sample> (k);
            const SampleValues fixed = settledValues (k);

            forEachSample (blockOf<Sample> (k), [&] (int i, Sample x) {
                x = inputFilterStep<Sample, true> (k, s, ramps, i, x);
                x = clampStep<Sample, link, true> (k, s, ramps, i, fixed, x);
                return outputLimiterStep<Sample, link, limiterActive> (s, ramps, i, fixed, x);
            });

            returnState (k, s);
        }
    };

    // Every other sub-block. Each stage runs over the whole sub-block before the next: every sample
    // still passes the stages in order and every stage sees its samples in order, so the output is
    // that of a sample-by-sample pass, but the samples of one stage overlap in the processor instead
    // of queueing behind one long chain of dependent operations. Whether anything but the amounts
    // moves is a template argument, as every stage reads it per sample; the channel link, the clip
    // and the limiter's activity are read once per sub-block and pick the clamp's and the output's
    // loops.
    template <typename Sample, bool settled>
    struct StagedKernel
    {
        static forcedinline void run (const KernelCapture& k) noexcept
        {
            const RampValues<Sample, false> ramps { k };
            auto s = borrowState<Sample> (k);
            const SampleValues fixed = settledValues (k);
            const ValuesOf<settled> valuesOf { k, fixed };
            const auto block = blockOf<Sample> (k);
            auto& dsp = k.chain.characterDsp;

            forEachSample (block,
                           [&] (int i, Sample x) { return inputFilterStep<Sample, settled> (k, s, ramps, i, x); });

            if (k.warmActive)
            {
                WarmStage<Sample> warm;
                warm.prepare (dsp);
                forEachSample (block, [&] (int i, Sample x) { return warm.process (x, k.warm[i], valuesOf (i).mode); });
                warm.store (dsp);
            }

            if (k.claraActive)
            {
                ClaraStage<Sample> clara;
                clara.prepare (dsp);
                forEachSample (block, [&] (int i, Sample x) {
                    const auto& v = valuesOf (i);
                    return clara.process (x, k.clara[i], v.mode, v.modernOnly);
                });
                clara.store (dsp);
            }

            if (k.trafoRunning)
            {
                TrafoStage<Sample> trafo;
                trafo.prepare (dsp);
                trafo.process (block, k.trafo, valuesOf, dsp);
                trafo.store (dsp);
            }

            if (k.tubeActive)
                TubeStage::process (block, k.tube, valuesOf, k.tubeShape);

            if (k.gritActive)
            {
                GritStage<Sample> grit;
                grit.attack = k.gritAttack;
                grit.release = k.gritRelease;
                grit.process (block, k.grit, GritSampleInputs<decltype (valuesOf)> { k, valuesOf }, dsp, s.minima.grit);
            }

            withLink<Sample> (
                k, [&] (auto link) { clampPassFor<Sample, decltype (link)::value> (k, s, ramps, valuesOf, block); });

            if (k.fxActive)
            {
                FxStage<Sample> fx;
                fx.prepare (dsp);
                forEachSample (block, [&] (int i, Sample x) {
                    const auto& v = valuesOf (i);
                    return fx.process (x, k.fx[i], v.mode, v.modernOnly);
                });
                fx.store (dsp);
            }

            withLink<Sample> (
                k, [&] (auto link) { outputPassFor<Sample, decltype (link)::value> (k, s, ramps, valuesOf, block); });

            returnState (k, s);
        }
    };

// A kernel as the build targets it, or, where the processor has AVX, the same operations in its
// three-operand encoding (which saves the register copies the two-operand one needs; AVX alone
// brings no fused multiply-add, so the results are the same bit for bit).
#if MUROK_X86_FEATURE_DISPATCH
    template <typename Kernel>
    __attribute__ ((target ("avx"), flatten)) void runKernelWithAvx (const KernelCapture& k) noexcept
    {
        Kernel::run (k);
    }
#endif

    template <typename Kernel>
    MUROK_INLINE_ALL_CALLS void runKernel (const KernelCapture& k) noexcept
    {
#if MUROK_X86_FEATURE_DISPATCH
        if (processorHasAvx())
            return runKernelWithAvx<Kernel> (k);
#endif

        Kernel::run (k);
    }

    //==============================================================================
    template <typename Sample, LinkKind link>
    void runFused (const KernelCapture& k) noexcept
    {
        k.limiterActive ? runKernel<FusedKernel<Sample, link, true>> (k)
                        : runKernel<FusedKernel<Sample, link, false>> (k);
    }

    // Picks the kernel for the facts of the sub-block: the fused one where it applies, with the
    // link settled at either end, else the staged one.
    template <typename Sample>
    void runFor (const KernelCapture& k) noexcept
    {
        const bool character =
            k.warmActive || k.claraActive || k.trafoRunning || k.tubeActive || k.gritActive || k.fxActive;
        const bool hardClip = k.clipCurve <= 0 && ! k.gritInClamp;
        const bool settled = isSettled (k);

        if (! character && hardClip && settled && rampsRest (k))
        {
            if constexpr (std::is_same_v<Sample, float>)
                return runFused<Sample, LinkKind::stereo> (k);
            else if (const auto link = linkKindOf (k); link == LinkKind::stereo)
                return runFused<Sample, LinkKind::stereo> (k);
            else if (link == LinkKind::dualMono)
                return runFused<Sample, LinkKind::dualMono> (k);
        }

        settled ? runKernel<StagedKernel<Sample, true>> (k) : runKernel<StagedKernel<Sample, false>> (k);
    }
} // namespace

void processStereoKernel (const KernelCapture& k) noexcept { runFor<StereoSample> (k); }

void processMonoKernel (const KernelCapture& k) noexcept
{
    // Mono has one clamp follower and one limiter follower whatever the channel mode.
    runFor<float> (k);
}
} // namespace murok
