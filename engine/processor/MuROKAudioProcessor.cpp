#include "engine/processor/MuROKAudioProcessor.h"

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
    presetStore = murok::createPresetStore (apvts, JucePlugin_Name);

    bindRawParameters();

    for (auto* id : murok::ids::rawParamOrder)
        apvts.addParameterListener (id, &rawValueWatch);

    for (auto& peak : outputPeakDb)
        peak.exchange (-100.0f);

    for (auto* id : murok::ids::trackedParamOrder)
        apvts.addParameterListener (id, this);

    for (auto& mask : dirtyMask)
        mask.store (0);

    activeStateIndex.store (0);

    if (presetStore != nullptr)
        loadStartUpPreset();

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

    for (auto* id : murok::ids::rawParamOrder)
        apvts.removeParameterListener (id, &rawValueWatch);
}

void MuROKAudioProcessor::bindRawParameters()
{
    for (size_t i = 0; i < rawParams.size(); ++i)
    {
        auto* raw = apvts.getRawParameterValue (murok::ids::rawParamOrder[i]);
        rawParams[i] = raw != nullptr ? raw : &unknownParameterValue;
    }
}

// Both compare states start from "Factory/Default" when it is installed, else from the defaults;
// then the first prepareToPlay seeds the inactive state.
void MuROKAudioProcessor::loadStartUpPreset()
{
    const juce::String key ("Factory/Default");
    const auto file = murok::getPresetFile (*presetStore, key);

    if (file.existsAsFile())
    {
        suppressDirtyTracking();
        murok::loadPresetFile (*presetStore, file); // on failure the states start from the parameters as they are

        captureStateBlob (stateBlob[0]);
        stateBlob[1] = stateBlob[0];
        isStateA.store (true);
        activeStateIndex.store (0);
        slotsSeeded = true;
        statePresetPath = { key, key };
    }

    captureBaseline (0);

    for (size_t i = 0; i < stateBaseline[0].size(); ++i)
        stateBaseline[1][i].store (stateBaseline[0][i].load());

    stateBaselineValid[1] = true;

    for (auto& mask : dirtyMask)
        mask.store (0);
}

//==============================================================================
//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new MuROKAudioProcessor(); }
