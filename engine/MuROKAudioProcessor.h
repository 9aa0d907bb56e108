#pragma once

#include "engine/MessageThreadPoller.h"
#include "engine/ParameterIds.h"
#include "presets/PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

// One plug-in instance: the owner of the parameters, the signal chain, the two compare states and
// the host state. JUCE's wrapper creates it through createPluginFilter.
class MuROKAudioProcessor : public juce::AudioProcessor,
                            public juce::ChangeBroadcaster,
                            public juce::AudioProcessorValueTreeState::Listener,
                            public juce::AsyncUpdater
{
public:
    MuROKAudioProcessor();
    ~MuROKAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==============================================================================
    const juce::String getName() const override { return "muROK"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

    // Raw (real-valued) parameters in murok::ids::rawParamOrder.
    std::array<std::atomic<float>*, murok::ids::numParameters> rawParams {};

    // Developer values, set from the editor's developer panel and read by the audio thread.
    std::atomic<int> devStageOne { 0 };  // 0..2, raises the clamp's clip curve
    std::atomic<int> devStageTwo { 0 };  // 0..2, stored and shown only
    std::atomic<int> devSvfOff { 0 };    // 1 bypasses the input state-variable filters

    // Meter readings, written by the audio thread and read by the editor without locking.
    std::array<std::atomic<float>, 2> outputPeakDb { -100.0f, -100.0f };
    std::atomic<int> meterUpdateCount { 0 };
    std::array<std::atomic<float>, 8> gainReductionDb {};

    std::atomic<bool> changeMessagePending { false };
    std::atomic<bool> dirtyRecomputePending { false };
    std::atomic<int> stateRevision { 0 };

    // Preset folders and files; the editor borrows the raw pointer.
    std::unique_ptr<PresetStore> presetStore;

    Varnok::rt::MessageThreadPoller messagePoller;

    // Compare states A (0) and B (1).
    std::array<juce::String, 2> statePresetPath { "Factory/Default", "Factory/Default" };
    std::array<std::array<std::atomic<float>, murok::ids::numTrackedParameters>, 2> stateBaseline {};
    std::array<std::atomic<bool>, 2> stateBaselineValid { false, false };
    std::array<std::atomic<int>, 2> dirtyMask { 0, 0 };
    std::atomic<juce::uint32> dirtySuppressUntilMs { 0 };
    std::array<juce::MemoryBlock, 2> stateBlob;

    juce::CriticalSection stateLock;
    juce::SpinLock stateBlobSpinLock;

    std::atomic<bool> isStateA { true };
    bool slotsSeeded = false;

    // Bit 0: keyboard shortcuts enabled; bit 1: the value came from the per-user preference file.
    std::atomic<int> uiShortcutsEnabled { 1 };

    // 0 while A is active, 1 while B is; always the opposite of isStateA.
    std::atomic<int> activeStateIndex { 0 };

private:
    void bindRawParameters();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuROKAudioProcessor)
};
