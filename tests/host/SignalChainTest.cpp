// The signal chain as a host hears it, through the built VST3 module: transparency, the ceilings
// that hold at any gain, the bypass crossfade, the channel link, mono against stereo, and
// non-finite input and parameter values.

#include "support/HostedPlugin.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace murok::host;

// This single rate is used both to prepare the plug-in and to generate every test signal, so they
// always agree.
constexpr double rate = 48000.0;

// The clamp clips 0.001 dB below its ceiling; the safe limiter bounds its output 0.003 dB below
// full scale.
const float clipTrim = std::pow (10.0f, -0.001f / 20.0f);
// Worked values: clipTrim = 10^(−0.001/20) ≈ 0.999885 and limiterBound = 10^(−0.003/20) ≈
// 0.999655.
const float limiterBound = std::pow (10.0f, -0.003f / 20.0f);

// A parameter id paired with the text a host would type. It is applied through
// setParameterFromText, in list order.
struct Setting
{
    const char* id;
    const char* text;
};

class HostedChain : public HostedPlugin
{
protected:
    // Applies the settings and re-prepares, so that processing starts from them with no ramp running.
    static void configure (juce::AudioPluginInstance& instance, int channels, const std::vector<Setting>& settings,
                           int blockSize = 512)
    {
        instance.releaseResources(); // a layout changes only while the plug-in is inactive
        // An ASSERT inside this void helper returns only from configure. The calling test keeps
        // running after a failed layout or parameter set.
        ASSERT_TRUE (setChannels (instance, channels));
        instance.prepareToPlay (rate, blockSize);

        // Settings are applied in order, so a later entry for the same id overrides an earlier
        // one. The `with` lambda below relies on this.
        for (const auto& s : settings)
            ASSERT_TRUE (setParameterFromText (instance, s.id, s.text)) << s.id;

        // The host hands the changes over with the next block; then prepare again to start settled.
        juce::AudioBuffer<float> silence (channels, blockSize);
        silence.clear();
        processInBlocks (instance, silence, blockSize);
        instance.releaseResources();
        instance.prepareToPlay (rate, blockSize);
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT needs a void function. Callers check for
    // null themselves.
    static std::unique_ptr<juce::AudioPluginInstance> loadAnother()
    {
        auto loaded = loadPlugin (defaultBundle());
        EXPECT_NE (loaded.instance, nullptr) << loaded.error;
        return std::move (loaded.instance);
    }

    // The buffer is taken by value, so the caller's signal stays unscaled.
    static juce::AudioBuffer<float> scaled (juce::AudioBuffer<float> audio, float gain)
    {
        audio.applyGain (gain);
        return audio;
    }

    // memcmp compares bit patterns, which is stricter than ==: −0.0 and 0.0 count as different.
    // Both buffers must have the channel, and b must have at least as many samples as a.
    static bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel,
                           int from = 0)
    {
        for (int i = from; i < a.getNumSamples(); ++i)
            if (std::memcmp (a.getReadPointer (channel) + i, b.getReadPointer (channel) + i, sizeof (float)) != 0)
                return false;

        return true;
    }
};

// Transparent: gains and ceiling 0 dB, filters off, switches off, Modern, Stereo.
std::vector<Setting> transparentWith (const char* limiterMode)
{
    // The list leaves out releaseMs and bypassOn, so those keep whatever value the instance
    // already holds.
    return { { "inGainDb", "0" },
             { "outGainDb", "0" },
             { "clampCeilDb", "0" },
             { "inputHpf", "Off" },
             { "inputLpf", "Off" },
             { "warm", "Off" },
             { "clara", "Off" },
             { "trafo", "Off" },
             { "tube", "Off" },
             { "grit", "Off" },
             { "fx", "Off" },
             { "mode", "Modern" },
             { "safeLimiterMode", limiterMode },
             { "clampLinkMode", "Stereo" } };
}

//==============================================================================
struct TransparentCase
{
    const char* limiterMode;
    int channels;
    // Worked value: 0.05 dB under full scale is 10^(−0.05/20) ≈ 0.99426. The cases use 0.99, or
    // 0.5 for Safe in mono.
    float peak; // below the clamp's follower threshold, 0.05 dB under full scale
};

TEST_F (HostedChain, TransparentSettingsPassTheSignalBitIdentically)
{
    const TransparentCase cases[] {
        { "Off", 2, 0.99f }, { "Off", 1, 0.99f }, { "Safe", 2, 0.99f }, { "Safe", 1, 0.5f }
    };

    for (const auto& c : cases)
    {
        configure (*plugin, c.channels, transparentWith (c.limiterMode));

        for (const char* kind : { "noise", "sweep" })
        {
            const auto input = scaled (makeSignal (kind, c.channels, 9600, rate), c.peak);
            // The copy is processed in place, so `input` stays as the reference for the bit
            // comparison.
            auto output = input;
            processInBlocks (*plugin, output, 512);

            for (int ch = 0; ch < c.channels; ++ch)
                EXPECT_TRUE (identical (input, output, ch))
                    << c.limiterMode << ", " << c.channels << " channel(s), " << kind;
        }
    }
}

//==============================================================================
struct CeilingCase
{
    const char* name;
    std::vector<Setting> settings;
    float bound;
};

TEST_F (HostedChain, NoOutputSampleExceedsTheCeilingAtAnyGain)
{
    // Worked value: 10^(−0.3) ≈ 0.501.
    const float minus6dB = std::pow (10.0f, -6.0f / 20.0f);
    const std::vector<Setting> colour {
        { "warm", "On" }, { "clara", "On" }, { "tube", "On" }, { "grit", "On" }, { "trafo", "On" }
    };

    // Returns a with b appended. Because configure applies settings in order, b's entries win over
    // a's for the same id.
    auto with = [] (std::vector<Setting> a, const std::vector<Setting>& b) {
        a.insert (a.end(), b.begin(), b.end());
        return a;
    };

    // Cases with the limiter Off are bounded by the clamp ceiling times clipTrim. Safe and Aggro
    // cases are bounded by limiterBound, even with +30 dB of output gain after the clamp.
    const CeilingCase cases[] {
        { "limiter Off, +30 dB in, ceiling -6 dB",
          with (transparentWith ("Off"), { { "inGainDb", "30" }, { "clampCeilDb", "-6" } }), minus6dB * clipTrim },
        { "limiter Off, colour stages, +12 dB in, Vintage",
          with (with (transparentWith ("Off"), colour), { { "inGainDb", "12" }, { "mode", "Vintage" } }), clipTrim },
        { "limiter Off, Dual Mono, +30 dB in",
          with (transparentWith ("Off"), { { "inGainDb", "30" }, { "clampLinkMode", "Dual Mono" } }), clipTrim },
        { "Safe, +30 dB in and out, fx",
          with (with (transparentWith ("Safe"), colour),
                { { "inGainDb", "30" }, { "outGainDb", "30" }, { "fx", "On" } }),
          limiterBound },
        { "Aggro, +12 dB out, Dual Mono, filters",
          with (transparentWith ("Aggro"), { { "outGainDb", "12" },
                                             { "clampLinkMode", "Dual Mono" },
                                             { "inputHpf", "120" },
                                             { "inputLpf", "6000" },
                                             { "fx", "On" } }),
          limiterBound },
        { "Safe, +30 dB out, no clamp reduction", with (transparentWith ("Safe"), { { "outGainDb", "30" } }),
          limiterBound },
    };

    for (const auto& c : cases)
    {
        configure (*plugin, 2, c.settings);

        for (const char* kind : { "noise", "sine" })
        {
            auto audio = makeSignal (kind, 2, 24000, rate);
            processInBlocks (*plugin, audio, 512);

            for (int ch = 0; ch < 2; ++ch)
                EXPECT_LE (audio.getMagnitude (ch, 0, audio.getNumSamples()), c.bound) << c.name << ", " << kind;
        }
    }
}

//==============================================================================
TEST_F (HostedChain, BypassCrossfadesLinearlyOver20MillisecondsThenPassesTheInputBitExactly)
{
    // −6 × 0.05 equals −6/20, so gain is the linear input gain of ≈ 0.501. It is the expected wet
    // level, because every other setting is transparent.
    const float gain = std::pow (10.0f, -6.0f * 0.05f);
    auto settings = transparentWith ("Off");
    settings.push_back ({ "inGainDb", "-6" });
    configure (*plugin, 2, settings);

    const auto input = makeSignal ("noise", 2, 4096, rate);
    auto output = input;

    // Bypass is set just before processing, so the fade starts at the first sample of this run.
    ASSERT_TRUE (setParameterFromText (*plugin, "bypassOn", "On"));
    processInBlocks (*plugin, output, 512);

    // 20 ms at 48 kHz is 0.020 × 48000 = 960 samples.
    constexpr int fade = 960;

    for (int i = 0; i < fade; ++i)
    {
        const float dry = input.getSample (0, i);
        const float wet = dry * gain;

        // Samples where wet and dry differ by 0.05 or less are skipped. Dividing by that small
        // difference would magnify float rounding beyond the 1e-4 tolerance.
        if (std::abs (wet - dry) > 0.05f)
        {
            const float ramp = (output.getSample (0, i) - dry) / (wet - dry);
            // The wet weight falls as 1 − (i+1)/960: sample 0 gives 959/960, sample 958 gives
            // 1/960, and sample 959 gives 0, pure dry. This is why the bit-exact check starts at
            // fade − 1.
            EXPECT_NEAR (ramp, 1.0f - (float) (i + 1) / fade, 1.0e-4f) << i;
        }
    }

    // At sample 958, 1/960 of wet is still mixed in, so the output must differ from the input.
    // This shows the fade does not end early.
    EXPECT_NE (output.getSample (0, fade - 2), input.getSample (0, fade - 2));

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (identical (input, output, ch, fade - 1)) << "from the fade's last sample on";

    // And back: after 20 ms the processed signal again.
    auto back = input;
    ASSERT_TRUE (setParameterFromText (*plugin, "bypassOn", "Off"));
    processInBlocks (*plugin, back, 512);

    // From sample 960 on, the output must equal input × gain exactly, with no tolerance.
    for (int i = fade; i < back.getNumSamples(); ++i)
        ASSERT_EQ (back.getSample (1, i), input.getSample (1, i) * gain) << i;
}

//==============================================================================
TEST_F (HostedChain, DualMonoLeavesAQuietChannelAloneWhileClampingTheOther)
{
    // Worked value: 0.501 × 0.999885 ≈ 0.5011.
    const float ceiling = std::pow (10.0f, -6.0f / 20.0f) * clipTrim;

    for (const char* linkMode : { "Dual Mono", "Stereo" })
    {
        auto settings = transparentWith ("Safe");
        settings.push_back ({ "clampCeilDb", "-6" });
        settings.push_back ({ "clampLinkMode", linkMode });
        configure (*plugin, 2, settings);

        auto input = makeSignal ("sine", 2, 9600, rate);
        // Channel 1 is replaced with noise scaled by 0.1, so only channel 0 carries the sine that
        // the −6 dB clamp acts on.
        input.copyFrom (1, 0, scaled (makeSignal ("noise", 1, 9600, rate), 0.1f), 0, 0, 9600);

        auto output = input;
        processInBlocks (*plugin, output, 512);

        EXPECT_LE (output.getMagnitude (0, 0, 9600), ceiling) << linkMode;

        if (juce::String (linkMode) == "Dual Mono")
            EXPECT_TRUE (identical (input, output, 1)) << "the quiet channel is untouched";
        else
            EXPECT_LT (output.getMagnitude (1, 48, 9600 - 48), 0.06f) << "the linked clamp pulls it down by 6 dB";
    }
}

struct MonoCase
{
    const char* name;
    std::vector<Setting> settings;
    float tolerance; // 0: bit-identical
};

TEST_F (HostedChain, AMonoLayoutEqualsTheLeftChannelOfStereoFedTheSameSignal)
{
    const std::vector<Setting> everyStageButTrafoAndGrit { { "warm", "On" },      { "clara", "On" },
                                                           { "tube", "On" },      { "fx", "On" },
                                                           { "mode", "Vintage" }, { "safeLimiterMode", "Aggro" },
                                                           { "inputHpf", "80" },  { "inputLpf", "9000" },
                                                           { "inGainDb", "9" },   { "clampCeilDb", "-4" },
                                                           { "outGainDb", "3" },  { "releaseMs", "40" } };

    auto withGrit = everyStageButTrafoAndGrit;
    withGrit.push_back ({ "grit", "On" });

    // Grit's stereo detector weighs the peak by 0.85 and the mean by 0.15; with equal channels that
    // sum can round one step away from the mono detector's level.
    const MonoCase cases[] {
        { "defaults", {}, 0.0f },
        { "every stage but trafo and grit, Vintage, Aggro, filters in", everyStageButTrafoAndGrit, 0.0f },
        { "Dual Mono, +12 dB", { { "clampLinkMode", "Dual Mono" }, { "inGainDb", "12" }, { "tube", "On" } }, 0.0f },
        { "with grit", withGrit, 1.0e-5f },
    };

    // A second instance is needed because one instance cannot hold the mono and stereo layouts at
    // once.
    auto stereo = loadAnother();
    ASSERT_NE (stereo, nullptr);

    for (const auto& c : cases)
    {
        configure (*plugin, 1, c.settings);
        configure (*stereo, 2, c.settings);

        auto mono = makeSignal ("sweep", 1, 24000, rate);
        auto both = makeSignal ("sweep", 2, 24000, rate);
        processInBlocks (*plugin, mono, 512);
        processInBlocks (*stereo, both, 512);

        // A zero tolerance selects the byte comparison. Otherwise each sample may differ by up to
        // the tolerance.
        if (c.tolerance == 0.0f)
        {
            EXPECT_TRUE (identical (mono, both, 0)) << c.name;
            continue;
        }

        for (int i = 0; i < mono.getNumSamples(); ++i)
            ASSERT_NEAR (mono.getSample (0, i), both.getSample (0, i), c.tolerance) << c.name << ", sample " << i;
    }
}

//==============================================================================
TEST_F (HostedChain, NonFiniteInputSamplesAreTreatedAsSilence)
{
    const std::vector<Setting> settings { { "inputHpf", "40" }, { "inputLpf", "12000" }, { "warm", "On" },
                                          { "clara", "On" },    { "tube", "On" },        { "grit", "On" },
                                          { "fx", "On" },       { "mode", "Vintage" },   { "clampCeilDb", "-3" },
                                          { "inGainDb", "6" } };

    auto reference = loadAnother();
    ASSERT_NE (reference, nullptr);
    configure (*plugin, 2, settings);
    configure (*reference, 2, settings);

    auto poisoned = makeSignal ("noise", 2, 9600, rate);
    auto zeroed = poisoned;
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity() };

    // Worked positions: i = 0 puts NaN on channel 0 at sample 1000, i = 1 puts +inf on channel 1
    // at sample 3000, and i = 2 puts −inf on channel 0 at sample 5000. The copy gets 0 at the same
    // places.
    for (int i = 0; i < 3; ++i)
    {
        const int at = 1000 + 2000 * i;
        poisoned.setSample (i % 2, at, bad[i]);
        zeroed.setSample (i % 2, at, 0.0f);
    }

    processInBlocks (*plugin, poisoned, 512);
    processInBlocks (*reference, zeroed, 512);

    // Matching the zero-fed instance bit for bit, on both channels, shows that each bad sample
    // acted as silence and did not spread into later samples or the other channel.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (identical (poisoned, zeroed, ch)) << ch;
}

TEST_F (HostedChain, ANonFiniteParameterValueFromTheHostActsAsTheDefault)
{
    auto settings = transparentWith ("Safe");
    settings.push_back ({ "clampCeilDb", "-6" });

    auto reference = loadAnother();
    ASSERT_NE (reference, nullptr);
    configure (*plugin, 2, settings);
    configure (*reference, 2, settings);

    // The NaN is set directly, bypassing text parsing. The reference leaves releaseMs untouched
    // and sets inGainDb to 0, both of them defaults, so identical output means NaN was read as the
    // default.
    for (const char* id : { "releaseMs", "inGainDb" })
        findParameter (*plugin, id)->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    auto output = makeSignal ("noise", 2, 9600, rate);
    auto expected = output;
    processInBlocks (*plugin, output, 512);
    processInBlocks (*reference, expected, 512);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (identical (output, expected, ch)) << ch;
}
} // namespace
