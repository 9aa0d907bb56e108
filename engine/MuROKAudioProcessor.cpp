#include "engine/MuROKAudioProcessor.h"

namespace
{
// Stands in for the raw value of an identifier the layout lacks; never read with the shipped layout.
std::atomic<float> unknownParameterValue { 0.0f };

constexpr int pollerPeriodMs = 16;
} // namespace

MuROKAudioProcessor::MuROKAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "MuRokParams", createParameterLayout()),
      messagePoller ([this] { handleAsyncUpdate(); })
{
    bindRawParameters();

    for (auto& peak : outputPeakDb)
        peak.exchange (-100.0f);

    for (auto* id : murok::ids::trackedParamOrder)
        apvts.addParameterListener (id, this);

    for (auto& mask : dirtyMask)
        mask.store (0);

    activeStateIndex.store (0);

    messagePoller.startTimer (pollerPeriodMs);
}

MuROKAudioProcessor::~MuROKAudioProcessor()
{
    messagePoller.stopTimer();
    messagePoller.pending.store (false);
    cancelPendingUpdate();
    changeMessagePending.store (false);

    for (auto* id : murok::ids::trackedParamOrder)
        apvts.removeParameterListener (id, this);
}

void MuROKAudioProcessor::bindRawParameters()
{
    for (size_t i = 0; i < rawParams.size(); ++i)
    {
        auto* raw = apvts.getRawParameterValue (murok::ids::rawParamOrder[i]);
        rawParams[i] = raw != nullptr ? raw : &unknownParameterValue;
    }
}

//==============================================================================
void MuROKAudioProcessor::prepareToPlay (double, int)
{
}

void MuROKAudioProcessor::releaseResources()
{
    messagePoller.pending.store (false);
    cancelPendingUpdate();
}

void MuROKAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    // The signal chain is not wired in yet: audio passes unchanged.
}

void MuROKAudioProcessor::reset()
{
}

bool MuROKAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
juce::AudioProcessorEditor* MuROKAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

//==============================================================================
void MuROKAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void MuROKAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (apvts.state.getType()))
            apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

//==============================================================================
void MuROKAudioProcessor::parameterChanged (const juce::String&, float)
{
    Varnok::rt::ParameterChangeFlagGuard flags (dirtyRecomputePending, messagePoller.pending);
    flags.raiseAndDisarm();
}

void MuROKAudioProcessor::handleAsyncUpdate()
{
    const juce::ScopedLock lock (stateLock);

    dirtyRecomputePending.exchange (false);

    // Without listeners the broadcast reaches nobody; the flag is consumed either way.
    if (changeMessagePending.exchange (false))
        sendChangeMessage();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MuROKAudioProcessor();
}
