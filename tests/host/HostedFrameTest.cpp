// The plug-in as a VST3 host sees it: description, buses, programs, tail and MIDI.

#include "support/HostedPlugin.h"

namespace
{
using Set = juce::AudioChannelSet;

// The fixture adds nothing. `plugin` and `description`, which the tests below use, are not
// declared here, so they come from HostedPlugin.
class HostedFrame : public HostedPlugin
{};

TEST_F (HostedFrame, DescribesItselfAsAVarnokDynamicsEffect)
{
    EXPECT_EQ (description.name, "muROK");
    EXPECT_EQ (description.manufacturerName, "Varnok");
    EXPECT_EQ (description.version, JucePlugin_VersionString);
    EXPECT_EQ (description.category, "Fx|Dynamics");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (plugin->getName(), "muROK");
}

TEST_F (HostedFrame, HasNoMidiNoTailAndOneProgram)
{
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    // EXPECT_LE accepts either zero or one program. The next check wants the current program to be
    // 0 in both cases.
    EXPECT_LE (plugin->getNumPrograms(), 1);
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    EXPECT_TRUE (plugin->hasEditor());
}

TEST_F (HostedFrame, OffersStereoBusesNamedInputAndOutput)
{
    // ASSERT rather than EXPECT: if either bus count is wrong, the test stops before getBus (…, 0)
    // below can return a null bus that would then be dereferenced.
    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (true, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), Set::stereo());
}

TEST_F (HostedFrame, TakesMonoOrStereoWithMatchingInputOnly)
{
    // Only pairs where input matches output and the layout is mono or stereo may be accepted.
    // Mismatched pairs and a matching 5.1 pair must be refused.
    const struct
    {
        Set input, output;
        bool supported;
    } cases[] {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        // The streamed channel-set descriptions name the failing pair, because all cases share one
        // assertion line.
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST_F (HostedFrame, ProcessesMonoAndStereoBlocksToFiniteAudio)
{
    // Stereo runs first, then mono. Each pass sets the layout and prepares again at 48 kHz with
    // 256-sample blocks.
    for (int channels : { 2, 1 })
    {
        ASSERT_TRUE (murok::host::setChannels (*plugin, channels));
        plugin->prepareToPlay (48000.0, 256);

        // 4800 samples is 100 ms at 48 kHz. It is not a multiple of 256: 18 × 256 = 4608, which
        // leaves 192 samples.
        auto audio = murok::host::makeSignal ("noise", channels, 4800, 48000.0);
        murok::host::processInBlocks (*plugin, audio, 256);
        // The plug-in is released here, so the next pass changes its layout while it is inactive.
        plugin->releaseResources();

        // ASSERT stops at the first non-finite sample, so one broken block does not flood the log
        // with thousands of failures.
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (audio.getSample (ch, i))) << channels << " channel(s), sample " << i;
    }
}
} // namespace
