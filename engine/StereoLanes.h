/*
 * Runs the stereo chain with the left and right samples in lanes 0 and 1 of one register, and
 * where two samples are paired, the next sample in lanes 2 and 3. Each stage routine copies its
 * filter or follower state out of the processor into lanes, runs over every sample of the
 * sub-block in place, and writes the state back when it ends. The stages must therefore run one
 * after another over the same sub-block, each reading the previous stage's output from the buffer.
 * The lean kernel instead fuses the input filters, clamp, output gain and limiter into one pass
 * between borrowState and returnState. Grit, tube and trafo work over runs of samples so that
 * their recurrences and the costly curves can be scheduled apart.
 */
#pragma once

#include "engine/ExactBlendShortcut.h"
#include "engine/LaneOperations.h"
#include "engine/SignalChainKernels.h"

#if JUCE_USE_SSE_INTRINSICS
// The stereo stages with both channels in the lanes of one register (LaneOperations.h): the same
// operations as the scalar stages, half the instructions.
namespace murok::lanes
{
// The two TPT integrator states of both channels: left in lane 0, right in lane 1.
struct TptLanes
{
    Lanes s1, s2;
};

struct TptCoefficientLanes
{
    Lanes g, h, gPlusR2;

    // Both channels share one filter design, so every coefficient is broadcast to all lanes.
    explicit TptCoefficientLanes (const TptCoefficients& c) noexcept
        : g (broadcast (c.g)), h (broadcast (c.h)), gPlusR2 (broadcast (c.gPlusR2)) {}
};

forcedinline TptLanes tptLanesOf (const TptState& left, const TptState& right) noexcept
{
    return { pair (left.s1, right.s1), pair (left.s2, right.s2) };
}

forcedinline void storeTptLanes (const TptLanes& s, TptState& left, TptState& right) noexcept
{
    // Lane 0 goes back to the left channel's state and lane 1 to the right's; the upper lanes are
    // dropped.
    left = { leftOf (s.s1), leftOf (s.s2) };
    right = { rightOf (s.s1), rightOf (s.s2) };
}

struct TptOutputLanes
{
    Lanes highPass, lowPass;
};

// tptStep on both channels at once.
forcedinline TptOutputLanes tptStepLanes (const TptCoefficientLanes& c, TptLanes& s, Lanes x) noexcept
{
    // Each state is read for this sample's outputs before it is overwritten, in the order tptStep
    // follows; the band-pass output feeds only the low-pass and the new states.
    const Lanes yHP = _mm_mul_ps (c.h, _mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (s.s1, c.gPlusR2)), s.s2));
    const Lanes yBP = _mm_add_ps (_mm_mul_ps (yHP, c.g), s.s1);
    s.s1 = _mm_add_ps (_mm_mul_ps (yHP, c.g), yBP);
    const Lanes yLP = _mm_add_ps (_mm_mul_ps (yBP, c.g), s.s2);
    s.s2 = _mm_add_ps (_mm_mul_ps (yBP, c.g), yLP);
    return { yHP, yLP };
}

// takeRatio on both channels: a lane that shrank lowers its minimum by the clamped ratio; the
// division runs only then.
forcedinline void takeRatioLanes (Lanes& minima, Lanes before, Lanes after) noexcept
{
    // Only lanes 0 and 1 (the two channels) count; when neither channel's magnitude shrank,
    // neither minimum can fall, so the scalar work is skipped.
    if ((_mm_movemask_ps (_mm_cmplt_ps (magnitude (after), magnitude (before))) & 3) == 0)
        return;

    // The lanes are unpacked so that each channel goes through the scalar takeRatio with its clamp
    // and division.
    float m[2] { leftOf (minima), rightOf (minima) };
    takeRatio (m[0], leftOf (before), leftOf (after));
    takeRatio (m[1], rightOf (before), rightOf (after));
    minima = pair (m[0], m[1]);
}

//==============================================================================
// inputFilterStage on both channels: the input gain, then the high-pass and the low-pass, each
// crossfaded in by its enable.
template <bool settled>
void inputFilterLanes (const KernelCapture& k, KernelState& s) noexcept
{
    float* const left = k.channels[0];
    float* const right = k.channels[1];
    // A settled sub-block always runs the filters (isSettled rules out svfOff == 1); otherwise
    // svfOff == 1 applies only the input gain and leaves the filter states as they were.
    const bool filtersRun = settled || k.svfOff != 1;

    // Lane copies of the coefficients in s; they are rebuilt whenever a glide refreshes s.
    TptCoefficientLanes highPassCoefficients (s.highPassCoefficients);
    TptCoefficientLanes lowPassCoefficients (s.lowPassCoefficients);
    TptLanes highPass = tptLanesOf (s.highPass[0], s.highPass[1]);
    TptLanes lowPass = tptLanesOf (s.lowPass[0], s.lowPass[1]);

    for (int i = 0; i < k.numSamples; ++i)
    {
        Lanes x = _mm_mul_ps (load (left, right, i), broadcast (k.inputGain[i]));

        if (filtersRun)
        {
            if constexpr (! settled)
            {
                // While the cutoffs glide, the coefficients are refreshed every 32nd sample and on
                // the last one, so the sub-block ends on its final cutoff. With the counter at 0
                // and 64 samples, refreshes fall at 0, 32 and 63. The counter lives in the
                // processor, so the pattern carries over into the next sub-block.
                if (k.cutoffsGliding && tickCutoffRefresh (k.processor.cutoffRefreshCounter, i == k.numSamples - 1))
                {
                    k.processor.setInputFilterCutoffs (k.highPassHz[i], k.lowPassHz[i], k.numChannels);
                    takeFilterCoefficients (k.processor, s);
                    highPassCoefficients = TptCoefficientLanes (s.highPassCoefficients);
                    lowPassCoefficients = TptCoefficientLanes (s.lowPassCoefficients);
                }
            }

            // Both filters step on every sample whatever their enable; the enable only crossfades
            // from the dry lanes to the filtered ones, and the low-pass takes the high-pass
            // stage's output.
            x = blend (x, tptStepLanes (highPassCoefficients, highPass, x).highPass, broadcast (k.highPassEnable[i]));
            x = blend (x, tptStepLanes (lowPassCoefficients, lowPass, x).lowPass, broadcast (k.lowPassEnable[i]));
        }

        store (left, right, i, x);
    }

    // Only the states need writing back here; s already holds the coefficients from the last
    // refresh.
    storeTptLanes (highPass, s.highPass[0], s.highPass[1]);
    storeTptLanes (lowPass, s.lowPass[0], s.lowPass[1]);
}

//==============================================================================
// The lean kernel (see runLeanKernel) for two channels.
template <LinkKind link, bool limiterActive>
void runLeanStereoKernel (const KernelCapture& k) noexcept
{
    // Only one follower set is needed per stage here; the crossfading link needs all three
    // followers and two outputs per stage.
    static_assert (link != LinkKind::crossfade);

    // Working copies for the pass; they are handed back to the processor by returnState at the
    // end.
    KernelState s = borrowState (k);

    float* const left = k.channels[0];
    float* const right = k.channels[1];
    const float* const inputGain = k.inputGain;
    const float* const outputGain = k.outputGain;
    const float* const highPassEnable = k.highPassEnable;
    const float* const lowPassEnable = k.lowPassEnable;
    const float* const limiterOn = k.limiterOn;
    const int numSamples = k.numSamples;

    // The release, threshold, ceiling and limiter release are taken once from their current values
    // and held for every sample of the sub-block.
    const float release = k.releaseNow;
    const float threshold = k.followerThresholdNow;
    const float limiterRelease = k.limiterReleaseNow;
    const Lanes clipCeiling = broadcast (k.clipCeilingNow);
    const Lanes negativeClipCeiling = broadcast (-k.clipCeilingNow);
    const Lanes limiterBound = broadcast (safeLimitClipGain);
    const Lanes negativeLimiterBound = broadcast (-safeLimitClipGain);
    // The coefficients are fixed for the whole pass: this kernel has no cutoff refresh.
    const TptCoefficientLanes highPassCoefficients (s.highPassCoefficients);
    const TptCoefficientLanes lowPassCoefficients (s.lowPassCoefficients);

    TptLanes highPass = tptLanesOf (s.highPass[0], s.highPass[1]);
    TptLanes lowPass = tptLanesOf (s.lowPass[0], s.lowPass[1]);
    FollowerGains clamp = s.clamp;
    FollowerGains limiter = s.limiter;
    // The clamp and limiter minima sit in lanes 0 and 1 so they can be lowered with one
    // instruction per sample.
    Lanes clampMinima = pair (s.minima.clamp[0], s.minima.clamp[1]);
    Lanes limiterMinima = pair (s.minima.limiter[0], s.minima.limiter[1]);

    // One step of the followers of a stage for a sample whose channel magnitudes are given; the
    // gains the channels then take.
    const auto stepFollowers = [] (FollowerGains& f, Lanes magnitudes, float target, float coefficient)
    {
        // Stereo steps one follower on the louder channel's magnitude and gives both channels its
        // gain; dual mono steps each channel's follower on its own magnitude.
        if constexpr (link == LinkKind::stereo)
        {
            stepFollower (f.linked, followerTarget (std::max (leftOf (magnitudes), rightOf (magnitudes)), target), coefficient);
            return broadcast (f.linked);
        }
        else
        {
            stepFollower (f.left, followerTarget (leftOf (magnitudes), target), coefficient);
            stepFollower (f.right, followerTarget (rightOf (magnitudes), target), coefficient);
            return pair (f.left, f.right);
        }
    };

    for (int i = 0; i < numSamples; ++i)
    {
        Lanes x = _mm_mul_ps (load (left, right, i), broadcast (inputGain[i]));

        x = blend (x, tptStepLanes (highPassCoefficients, highPass, x).highPass, broadcast (highPassEnable[i]));
        x = blend (x, tptStepLanes (lowPassCoefficients, lowPass, x).lowPass, broadcast (lowPassEnable[i]));

        // Clamp.
        const Lanes clampGain = stepFollowers (clamp, magnitude (x), threshold, release);
        // As in clampStage, each minimum first falls to the follower gain, then further by what
        // gain and bound together did to the sample.
        clampMinima = lowerTo (clampMinima, clampGain);
        // Here the clamp is a hard bound at plus and minus the clip ceiling after the follower
        // gain.
        const Lanes clamped = clampLanes (_mm_mul_ps (x, clampGain), negativeClipCeiling, clipCeiling);
        takeRatioLanes (clampMinima, x, clamped);
        // No character or fx stage sits between the clamp and the output gain in this kernel.
        x = _mm_mul_ps (clamped, broadcast (outputGain[i]));

        // Safe limiter.
        if constexpr (limiterActive)
        {
            const float on = limiterOn[i];

            // At a limiter-on amount of 1e-4 or less the sample passes untouched and the limiter
            // followers are not stepped, so they hold their gain.
            if (on > 1.0e-4f)
            {
                const Lanes gain = stepFollowers (limiter, magnitude (x), safeLimitTargetGain, limiterRelease);
                const Lanes limited = clampLanes (_mm_mul_ps (x, gain), negativeLimiterBound, limiterBound);
                // The bounded sample is crossfaded in by the limiter-on amount; the ratio is then
                // taken against that blended result.
                const Lanes y = blend (x, limited, broadcast (on));
                takeRatioLanes (limiterMinima, x, y);
                x = y;
            }
        }

        store (left, right, i, x);
    }

    storeTptLanes (highPass, s.highPass[0], s.highPass[1]);
    storeTptLanes (lowPass, s.lowPass[0], s.lowPass[1]);
    s.clamp = clamp;
    s.limiter = limiter;
    // Lanes 0 and 1 go back as the left and right minima before the state is returned.
    s.minima.clamp = { leftOf (clampMinima), rightOf (clampMinima) };
    s.minima.limiter = { leftOf (limiterMinima), rightOf (limiterMinima) };
    returnState (k, s);
}

//==============================================================================
// Second-order sections of both channels side by side; the channels' filters share their
// coefficients (designCharacterFilters gives every channel the same design).
struct BiquadLanes
{
    Lanes b0, b1, b2, a1, a2;
    Lanes z1, z2;
};

// Coefficients come from the first channel's filter only, read in the order biquadStep uses them;
// each channel keeps its own z1 and z2 in its lane.
inline BiquadLanes biquadLanesOf (const std::array<BiquadFilter, 2>& filters) noexcept
{
    const float* c = filters[0].coefficients->getRawCoefficients();
    const auto left = filters[0].getState();
    const auto right = filters[1].getState();
    return { broadcast (c[0]), broadcast (c[1]), broadcast (c[2]), broadcast (c[3]), broadcast (c[4]),
             pair (left.z1, right.z1), pair (left.z2, right.z2) };
}

inline void storeBiquadLanes (const BiquadLanes& b, std::array<BiquadFilter, 2>& filters) noexcept
{
    // Only the states are written back; the shared coefficients are left as they were.
    filters[0].setState ({ leftOf (b.z1), leftOf (b.z2) });
    filters[1].setState ({ rightOf (b.z1), rightOf (b.z2) });
}

// BiquadFilter::processSample on both lanes.
forcedinline Lanes biquadStep (BiquadLanes& b, Lanes x) noexcept
{
    // Transposed direct form II: the output uses z1, then both states are rebuilt from this input
    // and output.
    const Lanes y = _mm_add_ps (_mm_mul_ps (b.b0, x), b.z1);
    b.z1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (b.b1, x), _mm_mul_ps (b.a1, y)), b.z2);
    b.z2 = _mm_sub_ps (_mm_mul_ps (b.b2, x), _mm_mul_ps (b.a2, y));
    return y;
}

inline BiquadLanes warmLanesOf (const std::array<WarmBiquad, 2>& sections) noexcept
{
    // The first channel's section supplies the coefficients for both lanes.
    const auto& c = sections[0];
    return { broadcast (c.b0), broadcast (c.b1), broadcast (c.b2), broadcast (c.a1), broadcast (c.a2),
             pair (sections[0].z1, sections[1].z1), pair (sections[0].z2, sections[1].z2) };
}

inline void storeWarmLanes (const BiquadLanes& b, std::array<WarmBiquad, 2>& sections) noexcept
{
    sections[0].z1 = leftOf (b.z1);
    sections[0].z2 = leftOf (b.z2);
    sections[1].z1 = rightOf (b.z1);
    sections[1].z2 = rightOf (b.z2);
}

// WarmBiquad::processSample on both lanes: outputs within 1e-8 of zero (and NaN) become 0.
forcedinline Lanes warmStep (BiquadLanes& b, Lanes u) noexcept
{
    Lanes y = _mm_add_ps (_mm_mul_ps (b.b0, u), b.z1);
    // A lane whose magnitude is at most 1e-8 fails the comparison and is masked to 0; NaN fails
    // every comparison and is zeroed too. For example, an output of 5e-9 becomes 0.
    y = _mm_and_ps (y, _mm_cmpgt_ps (magnitude (y), broadcast (1.0e-8f)));
    // The states are built from the flushed output, so a flushed tiny value does not linger in the
    // feedback.
    b.z1 = _mm_add_ps (_mm_sub_ps (_mm_mul_ps (b.b1, u), _mm_mul_ps (b.a1, y)), b.z2);
    b.z2 = _mm_sub_ps (_mm_mul_ps (b.b2, u), _mm_mul_ps (b.a2, y));
    return y;
}

// Runs a stage over every sample of the sub-block with both channels in the lanes.
template <typename Stage>
forcedinline void forEachSampleLanes (const KernelCapture& k, Stage&& stage) noexcept
{
    float* const left = k.channels[0];
    float* const right = k.channels[1];

    // Each sample is loaded from both channels, handed to the stage with its index, and the result
    // is stored back in its place.
    for (int i = 0; i < k.numSamples; ++i)
        store (left, right, i, stage (i, load (left, right, i)));
}

//==============================================================================
// The warm, clara and fx stages (WarmStage.h, ClaraStage.h, FxStage.h) on both channels at once.
template <typename ValuesOf>
void warmLanes (const KernelCapture& k, ValuesOf&& valuesOf) noexcept
{
    using D = CharacterDspState;
    auto& sections = k.processor.characterDsp.warmSections;
    BiquadLanes lowShelf = warmLanesOf (sections[D::warmLowShelf]);
    BiquadLanes presence = warmLanesOf (sections[D::warmPresence]);
    BiquadLanes lowPass = warmLanesOf (sections[D::warmLowPass]);
    BiquadLanes highPass = warmLanesOf (sections[D::warmHighPass]);

    forEachSampleLanes (k, [&] (int i, Lanes x)
    {
        // At an amount of 1e-4 or less the sample passes untouched and none of the four sections
        // advances.
        const float amount = k.warm[i];

        if (amount <= 1.0e-4f)
            return x;

        // The vintage path runs the low shelf, presence and low-pass in series; the modern path is
        // the high-pass alone. Both run whatever the mode, so each stays current.
        const Lanes vintage = warmStep (lowPass, warmStep (presence, warmStep (lowShelf, x)));
        const Lanes modern = warmStep (highPass, x);
        // The mode crossfades from modern to vintage, then the amount crossfades from dry to that.
        // At mode 0.25 and amount 0.5 this gives x + 0.5 × (modern + 0.25 × (vintage − modern) −
        // x).
        return blend (x, blend (modern, vintage, broadcast (valuesOf (i).mode)), broadcast (amount));
    });

    storeWarmLanes (lowShelf, sections[D::warmLowShelf]);
    storeWarmLanes (presence, sections[D::warmPresence]);
    storeWarmLanes (lowPass, sections[D::warmLowPass]);
    storeWarmLanes (highPass, sections[D::warmHighPass]);
}

template <typename ValuesOf>
void claraLanes (const KernelCapture& k, ValuesOf&& valuesOf) noexcept
{
    auto& dsp = k.processor.characterDsp;
    BiquadLanes modernPeak = biquadLanesOf (dsp.claraPeakModern);
    BiquadLanes vintagePeak = biquadLanesOf (dsp.claraPeakVintage);

    forEachSampleLanes (k, [&] (int i, Lanes x)
    {
        const float amount = k.clara[i];

        if (amount <= 1.0e-4f)
            return x;

        // Both peaks step on every sample above the skip level, even when only the modern one is
        // heard, so switching the mode finds the vintage filter's state current.
        const Lanes modern = biquadStep (modernPeak, x);
        const Lanes vintage = biquadStep (vintagePeak, x);
        const auto v = valuesOf (i);
        const Lanes target = v.modernOnly ? modern : blend (modern, vintage, broadcast (v.mode));
        return blend (x, target, broadcast (amount));
    });

    storeBiquadLanes (modernPeak, dsp.claraPeakModern);
    storeBiquadLanes (vintagePeak, dsp.claraPeakVintage);
}

template <typename ValuesOf>
void fxLanes (const KernelCapture& k, ValuesOf&& valuesOf) noexcept
{
    auto& dsp = k.processor.characterDsp;
    BiquadLanes highPassA = biquadLanesOf (dsp.fxBandA.highPass);
    BiquadLanes lowPassA = biquadLanesOf (dsp.fxBandA.lowPass);
    BiquadLanes highPassB = biquadLanesOf (dsp.fxBandB.highPass);
    BiquadLanes lowPassB = biquadLanesOf (dsp.fxBandB.lowPass);

    forEachSampleLanes (k, [&] (int i, Lanes x)
    {
        const float amount = k.fx[i];

        if (amount <= 1.0e-4f)
            return x;

        // Each band is a high-pass followed by a low-pass; both bands step whenever the amount is
        // above the skip level.
        const Lanes modern = biquadStep (lowPassA, biquadStep (highPassA, x));
        const Lanes narrow = biquadStep (lowPassB, biquadStep (highPassB, x));
        const auto v = valuesOf (i);
        Lanes target = modern;

        // Only the vintage target needs the saturation: the narrow band plus 0.35 times the
        // difference between its Padé-saturated copy (driven by 1.8, divided back) and itself.
        if (! v.modernOnly)
        {
            const Lanes drive = broadcast (1.8f);
            const Lanes saturated = _mm_sub_ps (_mm_div_ps (padeLanes (_mm_mul_ps (drive, narrow)), drive), narrow);
            const Lanes vintage = _mm_add_ps (narrow, _mm_mul_ps (broadcast (0.35f), saturated));
            target = blend (modern, vintage, broadcast (v.mode));
        }

        // The amount crossfades from the dry sample to the mode's target.
        return blend (x, target, broadcast (amount));
    });

    storeBiquadLanes (highPassA, dsp.fxBandA.highPass);
    storeBiquadLanes (lowPassA, dsp.fxBandA.lowPass);
    storeBiquadLanes (highPassB, dsp.fxBandB.highPass);
    storeBiquadLanes (lowPassB, dsp.fxBandB.lowPass);
}
//==============================================================================
// The grit stage (GritStage.h, GritCurves.h) with both channels' shaping in the lanes; the linked
// detector and the gain computer stay scalar.
forcedinline Lanes gritPreShapeLanes (Lanes x, const GritInputs& in) noexcept
{
    Lanes lifted = x;

    // The lift is computed only when the mode exceeds 0.001, otherwise the sample passes on as is.
    // t is the magnitude over the ceiling, with the ceiling floored at 1e-6 so a zero ceiling
    // cannot divide by zero.
    if (in.mode > 0.001f)
    {
        const Lanes t = magnitude (_mm_div_ps (x, broadcast (std::max (in.ceiling, 1.0e-6f))));
        // The smoothstep is 0 up to t = 0.55 and 1 from t = 0.98, so the lift fades out near the
        // ceiling. At mode 1 and t = 0.5 it is 0.15 × 1 × 0.75 = 0.1125, raising the sample by
        // that fraction.
        const Lanes s = smoothstepLanes (unitClampLanes (_mm_div_ps (_mm_sub_ps (t, broadcast (0.55f)), broadcast (0.43f))));
        const Lanes lift = _mm_mul_ps (_mm_mul_ps (broadcast (0.15f * in.mode), _mm_sub_ps (broadcast (1.0f), s)),
                                       _mm_sub_ps (broadcast (1.0f), _mm_mul_ps (t, t)));
        lifted = _mm_mul_ps (x, _mm_add_ps (broadcast (1.0f), lift));
    }

    // At mode 0 the bias is 0.045, the drive 1.45 and the wet share 0.55; at mode 1 they are
    // 0.085, 1.9 and 0.72.
    const float bias = 0.045f + 0.04f * in.mode;
    const float drive = 1.45f + 0.45f * in.mode;
    const Lanes driveLanes = broadcast (drive);
    // Subtracting the saturated bias alone makes a zero input come out as zero; the result is
    // divided by the drive, floored at 0.25.
    const Lanes biased = _mm_div_ps (_mm_sub_ps (padeLanes (_mm_mul_ps (driveLanes, _mm_add_ps (lifted, broadcast (bias)))),
                                                 broadcast (padeSaturate (drive * bias))),
                                     broadcast (std::max (drive, 0.25f)));
    return blend (lifted, biased, broadcast (0.55f + 0.17f * in.mode));
}

forcedinline Lanes gritLevelShaperLanes (Lanes x, const GritInputs& in) noexcept
{
    constexpr float minus5dB = 0.56234133f;  // as gritLevelShaper
    constexpr float plus1dB = 1.12201845f;

    // The weight runs from 0 at −5 dB under the ceiling to 1 at +1 dB over it. With a ceiling of
    // 1, samples under 0.562 are untouched and those over 1.122 take the full saturation. The
    // range is floored at 1e-9 so a zero ceiling cannot divide by zero.
    const float lower = minus5dB * in.ceiling;
    const float range = std::max (plus1dB * in.ceiling - lower, 1.0e-9f);
    const Lanes w = smoothstepLanes (unitClampLanes (_mm_div_ps (_mm_sub_ps (magnitude (x), broadcast (lower)), broadcast (range))));
    const float g = 1.65f + 0.5f * in.mode;
    const Lanes gLanes = broadcast (g);
    const Lanes saturated = _mm_sub_ps (_mm_div_ps (padeLanes (_mm_mul_ps (gLanes, x)), gLanes), x);
    // The saturation is added as a difference, scaled by the weight and by 0.48 + 0.17 × mode.
    return _mm_add_ps (x, _mm_mul_ps (_mm_mul_ps (saturated, w), broadcast (0.48f + 0.17f * in.mode)));
}

// Runs of this many samples go through the grit stage step by step (see gritLanes).
constexpr int gritRunLength = 64;

// The stage in five steps over runs of samples, each step over the whole run before the next:
// shaping and detector, envelope, target gain, gain with the readings, output. A sample meets the
// same operations in the same order as in one pass, but the two short recurrences no longer wait
// for the logarithm, the power and the divisions of every sample in turn.
template <typename ValuesOf>
void gritLanes (const KernelCapture& k, ValuesOf&& valuesOf, KernelState& s) noexcept
{
    auto& dsp = k.processor.characterDsp;
    float* const left = k.channels[0];
    float* const right = k.channels[1];
    const float attack = k.gritAttack;
    const float release = k.gritRelease;

    // Per-sample views of the grit inputs, read through valuesOf so that settled and moving
    // sub-blocks share this code.
    const auto inputs = gritSampleInputs (k, valuesOf);

    // Run-local buffers for at most gritRunLength selected samples; entry c belongs to the buffer
    // sample index[c].
    int index[gritRunLength];
    Lanes shaped[gritRunLength];
    float envelope[gritRunLength], target[gritRunLength];

    // The shapers act on each sample alone: two samples share a register where their inputs agree.
    const auto pairable = [&] (int c, int count)
    {
        if (c + 1 >= count)
            return false;

        const auto a = valuesOf (index[c]), b = valuesOf (index[c + 1]);
        return a.clipCeiling == b.clipCeiling && a.mode == b.mode;
    };

    // Each run of up to 64 samples goes through all five steps before the next run starts, so the
    // recurrences keep the sample order across runs.
    for (int start = 0; start < k.numSamples; start += gritRunLength)
    {
        const int end = std::min (start + gritRunLength, k.numSamples);
        int count = 0;

        // Samples whose amount is at most the skip level pass untouched and leave the followers be.
        for (int i = start; i < end; ++i)
            if (k.grit[i] > 1.0e-4f)
                index[count++] = i;

        for (int c = 0; c < count;)
        {
            const int i = index[c];

            if (pairable (c, count))
            {
                // The first sample fills lanes 0 and 1 and the second lanes 2 and 3; the upper
                // pair is then moved down so that each sample is stored in lanes 0 and 1.
                const Lanes both = gritPreShapeLanes (_mm_movelh_ps (load (left, right, i), load (left, right, index[c + 1])), inputs.forShaping (i));
                shaped[c] = both;
                shaped[c + 1] = _mm_movehl_ps (both, both);
                c += 2;
            }
            else
            {
                shaped[c++] = gritPreShapeLanes (load (left, right, i), inputs.forShaping (i));
            }
        }

        // The envelope is the first recurrence: it must step through the selected samples in
        // order, each from the linked detector of both shaped channels.
        for (int c = 0; c < count; ++c)
            envelope[c] = gritEnvelopeStep (dsp.gritEnvelope, gritStereoDetector (leftOf (shaped[c]), rightOf (shaped[c])), attack, release);

        // The target gain depends on its own sample alone, so this step has no recurrence and the
        // logarithm and power of successive samples can overlap.
        for (int c = 0; c < count; ++c)
            target[c] = gritTargetGain (envelope[c], inputs.ceilingDb (index[c]), inputs.mode (index[c]));

        for (int c = 0; c < count; ++c)
        {
            const int i = index[c];
            // The gain follower is the second recurrence and steps in order; the share the mode
            // lets through is applied to the shaped sample.
            const float gain = gritAppliedShare (gritGainStep (dsp.gritGain, target[c], attack, release), inputs.mode (i));
            const float reading = gritReading (gain, k.grit[i]);
            // The detector is linked, so both channels take the same reading.
            s.minima.grit[0] = std::min (s.minima.grit[0], reading);
            s.minima.grit[1] = std::min (s.minima.grit[1], reading);
            shaped[c] = _mm_mul_ps (shaped[c], broadcast (gain));
        }

        for (int c = 0; c < count;)
        {
            const int i = index[c];

            if (pairable (c, count))
            {
                const int j = index[c + 1];
                // The buffer still holds the dry input here, since nothing of this run has been
                // stored yet; the level-shaped output is crossfaded in by each sample's own grit
                // amount.
                const Lanes x = _mm_movelh_ps (load (left, right, i), load (left, right, j));
                const Lanes amounts = _mm_movelh_ps (broadcast (k.grit[i]), broadcast (k.grit[j]));
                const Lanes y = blend (x, gritLevelShaperLanes (_mm_movelh_ps (shaped[c], shaped[c + 1]), inputs.forShaping (i)), amounts);
                store (left, right, i, y);
                store (left, right, j, _mm_movehl_ps (y, y));
                c += 2;
            }
            else
            {
                const Lanes x = load (left, right, i);
                store (left, right, i, blend (x, gritLevelShaperLanes (shaped[c], inputs.forShaping (i)), broadcast (k.grit[i])));
                ++c;
            }
        }
    }
}

//==============================================================================
// The tube and trafo stages (TubeStage.h, TrafoStage.h) on both channels; tanh stays the standard
// library's, lane by lane, and settled Vintage skips it where ExactBlendShortcut.h allows.

// levelWindow on both lanes.
forcedinline Lanes levelWindowLanes (Lanes level, const TubeWindow& w) noexcept
{
    // The window is 1 at or above its upper level, 0 at or below its lower level, and a smoothstep
    // of (level − lower) × scale in between.
    const Lanes inside = smoothstepLanes (unitClampLanes (_mm_mul_ps (_mm_sub_ps (level, broadcast (w.lower)), broadcast (w.scale))));
    const Lanes above = _mm_cmpge_ps (level, broadcast (w.upper));
    const Lanes below = _mm_cmple_ps (level, broadcast (w.lower));
    return select (above, broadcast (1.0f), _mm_andnot_ps (below, inside));
}

// Two samples side by side (lanes 0, 1 and 2, 3), each with its own value.
forcedinline Lanes perSample (float first, float second) noexcept
{
    // The first value fills lanes 0 and 1, the second lanes 2 and 3.
    return _mm_movelh_ps (broadcast (first), broadcast (second));
}

forcedinline Lanes loadTwo (const float* left, const float* right, int i) noexcept
{
    // Both i and i + 1 must lie in the buffer.
    return _mm_movelh_ps (load (left, right, i), load (left, right, i + 1));
}

forcedinline void storeTwo (float* left, float* right, int i, Lanes x) noexcept
{
    store (left, right, i, x);
    store (left, right, i + 1, _mm_movehl_ps (x, x));
}

template <typename ValuesOf>
void tubeLanes (const KernelCapture& k, ValuesOf&& valuesOf) noexcept
{
    const TubeShape& shape = k.tubeShape;
    float* const left = k.channels[0];
    float* const right = k.channels[1];
    const Lanes drive = broadcast (shape.drive);
    // The reciprocal serves only the tanh bounds; the full path still divides by the drive.
    const Lanes inverseDrive = broadcast (1.0f / shape.drive);
    const Lanes vintageDrive = broadcast (shape.vintageDrive);
    const Lanes makeup = broadcast (shape.makeupGain);
    const Lanes skipLevel = broadcast (1.0e-4f);

    // The Vintage curve y2 and the tanh curve's weight g, for one or two samples; amounts holds
    // each sample's amount.
    const auto vintageValue = [&] (Lanes x, Lanes level, Lanes amounts)
    {
        // The vintage weight is the amount times the vintage window; at or below the skip level
        // the vintage value is the sample itself.
        const Lanes kk = _mm_mul_ps (amounts, levelWindowLanes (level, shape.windows.vintage));
        const Lanes rational = _mm_mul_ps (_mm_div_ps (padeLanes (_mm_mul_ps (vintageDrive, x)), vintageDrive), makeup);
        return select (_mm_cmpgt_ps (kk, skipLevel), blend (x, rational, kk), x);
    };

    const auto modernWeight = [&] (Lanes level, Lanes amounts)
    {
        // The tanh curve's weight is 0.8 times the amount times the modern window.
        return _mm_mul_ps (_mm_mul_ps (broadcast (0.8f), amounts), levelWindowLanes (level, shape.windows.modern));
    };

    // Settled Vintage: y2 alone where the blend of y1 into it is exact (ExactBlendShortcut.h).
    // |y1| = |x| + (tanh (drive |x|) / drive * makeup - |x|) * g rises with the tanh; its bounds
    // need no exact division.
    const auto vintageWithoutTanh = [&] (Lanes x, Lanes amounts, int numLanes, Lanes& y2)
    {
        const Lanes level = magnitude (x);
        const Lanes g = modernWeight (level, amounts);
        // A weight at or below the skip level counts as 0, matching the full path, which leaves y1
        // at x there.
        const Lanes share = _mm_and_ps (_mm_cmpgt_ps (g, skipLevel), g);
        const auto y1With = [&] (Lanes curved) { return blend (level, _mm_mul_ps (_mm_mul_ps (curved, inverseDrive), makeup), share); };
        Lanes lower, upper;
        tanhBoundsLanes (_mm_mul_ps (drive, level), lower, upper);
        y2 = vintageValue (x, level, amounts);
        // numLanes is 4 for a pair of samples and 2 for one; only when withinFactorOfTwo accepts
        // the bounds of |y1| against |y2| is y2 used as the result.
        return withinFactorOfTwo (y1With (lower), y1With (upper), magnitude (y2), numLanes);
    };

    // Only at a mode of exactly 1, outside modern-only sub-blocks, can the blend from y1 to y2 be
    // skipped.
    const auto settledVintage = [&] (int i) { const auto v = valuesOf (i); return ! v.modernOnly && v.mode == 1.0f; };

    for (int i = 0; i < k.numSamples;)
    {
        const float amount = k.tube[i];

        // At an amount of 1e-4 or less the sample is left as it is.
        if (amount <= 1.0e-4f)
        {
            ++i;
            continue;
        }

        // A pair is tried only when both samples are above the skip level and both are settled
        // Vintage. If the check fails, sample i goes on alone and is tried again with two lanes.
        if (i + 1 < k.numSamples && k.tube[i + 1] > 1.0e-4f && settledVintage (i) && settledVintage (i + 1))
        {
            Lanes y2;

            if (vintageWithoutTanh (loadTwo (left, right, i), perSample (amount, k.tube[i + 1]), 4, y2))
            {
                storeTwo (left, right, i, y2);
                i += 2;
                continue;
            }
        }

        const auto v = valuesOf (i);
        const Lanes x = load (left, right, i);
        const Lanes amounts = broadcast (amount);
        Lanes y2;

        if (settledVintage (i) && vintageWithoutTanh (x, amounts, 2, y2))
        {
            store (left, right, i, y2);
            ++i;
            continue;
        }

        const Lanes level = magnitude (x);
        const Lanes g = modernWeight (level, amounts);
        const Lanes saturating = _mm_cmpgt_ps (g, skipLevel);
        Lanes y1 = x;

        // The tanh runs per lane with the standard library, and only when at least one channel's
        // weight is above the skip level.
        if (_mm_movemask_ps (saturating) & 3)
        {
            const Lanes curved = perLane (x, [&shape] (float s) { return std::tanh (shape.drive * s); });
            y1 = select (saturating, blend (x, _mm_mul_ps (_mm_div_ps (curved, drive), makeup), g), x);
        }

        // The mode crossfades from the tanh curve y1 to the vintage value; the amount is already
        // inside both weights, so no dry blend follows.
        store (left, right, i, v.modernOnly ? y1 : blend (y1, vintageValue (x, level, amounts), broadcast (v.mode)));
        ++i;
    }
}

// Runs of this many samples go through the trafo in two steps: the LFOs and the shelf (which run on
// every sample of a running section, even at amount 0, so that they are current when the amount
// rises again), then the curves, two samples at a time where that can be.
constexpr int trafoRunLength = 64;

template <typename ValuesOf>
void trafoLanes (const KernelCapture& k, ValuesOf&& valuesOf) noexcept
{
    auto& dsp = k.processor.characterDsp;
    BiquadLanes shelf = biquadLanesOf (dsp.trafoShelf);
    float* const left = k.channels[0];
    float* const right = k.channels[1];

    // Per-run buffers for the LFO values and shelf outputs, indexed by the sample's place in the
    // run.
    TrafoModulation lfo[trafoRunLength];
    Lanes shelved[trafoRunLength];

    // Per-sample values of the curves, for one sample (both lanes pairs alike) or two.
    struct Curves
    {
        Lanes shelved, modernGain, drive, vintageGain, vintageDrive;
    };

    const auto curvesOf = [&] (int j) -> Curves
    {
        const auto& m = lfo[j];
        // One sample's values, broadcast so that both lane pairs alike hold them: modern gain 1 +
        // 0.02 × lfoA, drive 1.3 + 0.1 × lfoB, vintage gain 1 + 0.04 × lfoA.
        return { shelved[j], broadcast (1.0f + 0.02f * m.lfoA), broadcast (1.3f + 0.1f * m.lfoB),
                 broadcast (1.0f + 0.04f * m.lfoA), broadcast (m.vintageDrive) };
    };

    const auto curvesOfTwo = [&] (int j) -> Curves
    {
        const auto& a = lfo[j];
        const auto& b = lfo[j + 1];
        // The same values for samples j and j + 1, the first in lanes 0 and 1 and the second in
        // lanes 2 and 3.
        return { _mm_movelh_ps (shelved[j], shelved[j + 1]), perSample (1.0f + 0.02f * a.lfoA, 1.0f + 0.02f * b.lfoA),
                 perSample (1.3f + 0.1f * a.lfoB, 1.3f + 0.1f * b.lfoB), perSample (1.0f + 0.04f * a.lfoA, 1.0f + 0.04f * b.lfoA),
                 perSample (a.vintageDrive, b.vintageDrive) };
    };

    const auto vintageValue = [] (const Curves& c)
    {
        const Lanes w = _mm_mul_ps (c.vintageGain, c.shelved);
        const Lanes saturated = _mm_sub_ps (_mm_div_ps (padeLanes (_mm_mul_ps (c.vintageDrive, w)), c.vintageDrive), w);
        // The vintage curve adds 0.75 times the saturation difference to the gained shelf output.
        return _mm_add_ps (w, _mm_mul_ps (broadcast (0.75f), saturated));
    };

    // Settled Vintage: the rational curve alone where the blend of the tanh curve t into it is
    // exact (ExactBlendShortcut.h); |t| = |u| + 0.4 (tanh (drive |u|) - |u|) rises with the tanh.
    const auto vintageWithoutTanh = [&] (const Curves& c, int numLanes, Lanes& vintage)
    {
        const Lanes level = magnitude (_mm_mul_ps (c.modernGain, c.shelved));
        const auto tWith = [&] (Lanes curved) { return _mm_add_ps (level, _mm_mul_ps (broadcast (0.4f), _mm_sub_ps (curved, level))); };
        Lanes lower, upper;
        tanhBoundsLanes (_mm_mul_ps (c.drive, level), lower, upper);
        vintage = vintageValue (c);
        // The rational curve is returned in vintage, and it stands alone only if withinFactorOfTwo
        // accepts the bounds of |t| against it over numLanes lanes.
        return withinFactorOfTwo (tWith (lower), tWith (upper), magnitude (vintage), numLanes);
    };

    const auto settledVintage = [&] (int i) { const auto v = valuesOf (i); return ! v.modernOnly && v.mode == 1.0f; };

    for (int start = 0; start < k.numSamples; start += trafoRunLength)
    {
        const int end = std::min (start + trafoRunLength, k.numSamples);

        // The first step advances the LFOs and the shelf once for every sample of the run, in
        // order, whatever the amount, so that both stay current.
        for (int i = start; i < end; ++i)
        {
            lfo[i - start] = nextTrafoModulation (dsp);
            // The shelf reads the stage's input; the buffer is not written until the second step.
            shelved[i - start] = biquadStep (shelf, load (left, right, i));
        }

        for (int i = start; i < end;)
        {
            const int j = i - start;
            const float amount = k.trafo[i];

            if (amount <= 1.0e-4f)
            {
                ++i;
                continue;
            }

            // A pair must lie inside this run, since the LFO and shelf buffers hold only this
            // run's samples.
            if (i + 1 < end && k.trafo[i + 1] > 1.0e-4f && settledVintage (i) && settledVintage (i + 1))
            {
                Lanes vintage;

                if (vintageWithoutTanh (curvesOfTwo (j), 4, vintage))
                {
                    // Unlike the tube stage, the trafo crossfades from the dry sample to its curve
                    // by the amount at the end.
                    storeTwo (left, right, i, blend (loadTwo (left, right, i), vintage, perSample (amount, k.trafo[i + 1])));
                    i += 2;
                    continue;
                }
            }

            const Curves c = curvesOf (j);
            const Lanes x = load (left, right, i);
            Lanes vintage;

            if (settledVintage (i) && vintageWithoutTanh (c, 2, vintage))
            {
                store (left, right, i, blend (x, vintage, broadcast (amount)));
                ++i;
                continue;
            }

            const auto v = valuesOf (i);
            const Lanes u = _mm_mul_ps (c.modernGain, c.shelved);
            // The same drive as c.drive, kept as a scalar for the per-lane tanh.
            const float drive = 1.3f + 0.1f * lfo[j].lfoB;
            const Lanes curved = perLane (u, [drive] (float s) { return std::tanh (drive * s); });
            Lanes t = _mm_add_ps (u, _mm_mul_ps (broadcast (0.4f), _mm_sub_ps (curved, u)));

            // The mode crossfades from the tanh curve to the vintage curve only outside
            // modern-only sub-blocks.
            if (! v.modernOnly)
                t = blend (t, vintageValue (c), broadcast (v.mode));

            store (left, right, i, blend (x, t, broadcast (amount)));
            ++i;
        }
    }

    // The shelf state is written back once, after every run of the sub-block.
    storeBiquadLanes (shelf, dsp.trafoShelf);
}
} // namespace murok::lanes
#endif
