// The processor as JUCE's wrapper sees it: identity, programs, buses, parameters and their order.

#include "engine/processor/MuROKAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;
using Set = juce::AudioChannelSet;

// Builds a layout with exactly one input and one output bus, which is the form
// checkBusesLayoutSupported is asked about below.
Layout layoutOf (const Set& input, const Set& output)
{
    Layout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// The main buses must default to two channels each, under the names Input and Output.
TEST (ProcessorFrame, DescribesItselfAsAnEffectWithoutMidiOrTail)
{
    MuROKAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "muROK");
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBypassParameter(), nullptr); // the host adds its own bypass
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

// setCurrentProgram(3) and the rename are both ignored. There is one program at index 0, and every
// index, including the out-of-range -1 and 7, reports an empty name.
TEST (ProcessorFrame, HasOneNamelessProgramThatCannotChange)
{
    MuROKAudioProcessor processor;
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    for (int index : { -1, 0, 1, 7 })
        EXPECT_EQ (processor.getProgramName (index), "") << index;
}

// Only a layout whose input equals its output and is mono or stereo is accepted. A disabled bus on
// either side, or a matching multichannel set, is rejected.
TEST (ProcessorFrame, AcceptsMonoOrStereoWithMatchingInputOnly)
{
    MuROKAudioProcessor processor;

    const struct
    {
        Set input, output;
        bool supported;
    } cases[] {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.input, c.output)), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
}

// getSubgroups(false) returns only the top-level groups. Both the group order and the order of
// parameters inside each group must match exactly; the 3+2+4+7 ids add up to the 16 parameters
// counted in the last test.
TEST (ProcessorFrame, ParametersComeInFourGroupsInLayoutOrder)
{
    MuROKAudioProcessor processor;

    const std::vector<std::pair<juce::String, juce::StringArray>> expected {
        { "General", { "inGainDb", "outGainDb", "bypassOn" } },
        { "Main Limiter", { "clampCeilDb", "releaseMs" } },
        { "Advanced", { "inputHpf", "inputLpf", "safeLimiterMode", "clampLinkMode" } },
        { "Character", { "warm", "clara", "mode", "trafo", "tube", "grit", "fx" } },
    };

    const auto groups = processor.getParameterTree().getSubgroups (false);
    ASSERT_EQ ((size_t) groups.size(), expected.size());

    for (size_t g = 0; g < expected.size(); ++g)
    {
        auto* group = groups[(int) g];
        EXPECT_EQ (group->getName(), expected[g].first);
        EXPECT_EQ (group->getSeparator(), "/");

        juce::StringArray ids;
        // The parameter id is read through AudioProcessorParameterWithID, which is where paramID
        // lives.
        for (auto* parameter : group->getParameters (false))
            ids.add (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID);

        EXPECT_EQ (ids, expected[g].second) << expected[g].first;
    }
}

// The two filter parameters report version hint 1 and all others 0. Every parameter is automatable
// and none is a meta parameter.
TEST (ProcessorFrame, OnlyTheFilterParametersCarryAVersionHint)
{
    MuROKAudioProcessor processor;

    for (auto* parameter : processor.getParameters())
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        const auto isFilter = withId->paramID == "inputHpf" || withId->paramID == "inputLpf";
        EXPECT_EQ (parameter->getVersionHint(), isFilter ? 1 : 0) << withId->paramID;
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
    }
}

// rawParams is indexed in rawParamOrder. Setting a normalised 0.8 must update the matching atomic
// to the real-unit value within the setValueNotifyingHost call, not later.
TEST (ProcessorFrame, RawValuesFollowTheirParametersInTheAudioThreadsOrder)
{
    MuROKAudioProcessor processor;

    for (size_t i = 0; i < processor.rawParams.size(); ++i)
    {
        const juce::String id = murok::ids::rawParamOrder[i];
        auto* parameter = processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;

        parameter->setValueNotifyingHost (0.8f);
        EXPECT_FLOAT_EQ (processor.rawParams[i]->load(), parameter->convertFrom0to1 (0.8f)) << id;
    }
}

TEST (ProcessorFrame, TrackedParameterChangesRaiseTheRecomputeAndThePoller)
{
    MuROKAudioProcessor processor;

    // Both flags are cleared before each change so every parameter is checked alone. Each id
    // except bypassOn must raise both dirtyRecomputePending and the message poller.
    for (const juce::String id : murok::ids::rawParamOrder)
    {
        processor.dirtyRecomputePending = false;
        processor.messagePoller.pending = false;
        processor.apvts.getParameter (id)->setValueNotifyingHost (1.0f);

        const auto tracked = id != "bypassOn"; // the bypass is not part of a compare state
        EXPECT_EQ (processor.dirtyRecomputePending.load(), tracked) << id;
        EXPECT_EQ (processor.messagePoller.pending.load(), tracked) << id;
    }
}

// The factory function returns a new processor that the caller owns, here through unique_ptr, and
// it must have the same 16 parameters as a directly built one.
TEST (ProcessorFrame, FactoryFunctionMakesAFreshProcessor)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<MuROKAudioProcessor*> (processor.get()), nullptr);
    EXPECT_EQ (processor->getParameters().size(), 16);
}
} // namespace
