/*
 * Builds and tears down one plug-in instance. The constructor creates the parameter tree, binds
 * the raw parameter pointers and registers change listeners, then starts a poller that calls
 * handleAsyncUpdate. The destructor undoes these steps in reverse.
 */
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
    // Creates the preset folders, so building a processor touches the disk.
    presetStore = std::make_unique<PresetStore> (apvts, "muROK");

    // Runs after apvts is built, so each lookup can find its parameter.
    bindRawParameters();

    for (auto& peak : outputPeakDb)
        peak.exchange (-100.0f);

    for (auto* id : murok::ids::trackedParamOrder)
        apvts.addParameterListener (id, this);

    for (auto& mask : dirtyMask)
        mask.store (0);

    activeStateIndex.store (0);

    // Started last, so no poll reaches handleAsyncUpdate before the listeners and masks are set.
    messagePoller.startTimer (pollerPeriodMs);
}

MuROKAudioProcessor::~MuROKAudioProcessor()
{
    // The timer stops and pending updates are dropped before the listeners are removed, so no
    // callback runs during destruction.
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
        // A missing identifier gets the shared zero instead of null, so every entry of rawParams
        // can be read without a check.
        rawParams[i] = raw != nullptr ? raw : &unknownParameterValue;
    }
}

//==============================================================================
juce::AudioProcessorEditor* MuROKAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new MuROKAudioProcessor();
}
