#pragma once

#include "engine/processor/EditorPictureSharing.h"
#include "engine/processor/MessageThreadPoller.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/chain/SignalChain.h"
#include "engine/state/PresetStoreAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <limits>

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
    const juce::String getName() const override { return JucePlugin_Name; }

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
    // Compare states: slot 0 is A, slot 1 is B; any other slot is clamped to the nearer one.
    void switchToStateA();
    void switchToStateB();
    bool copyState (int fromSlot, int toSlot);
    bool copyActiveStateToOther();
    bool resetStateToDefaults (int slot);
    bool getStateBlob (int slot, juce::MemoryBlock& out);
    bool loadStateBlob (int slot, const juce::MemoryBlock& blob);
    bool isValidStateBlob (const juce::MemoryBlock& blob) const;
    void getStateBaseline (int slot, std::vector<float>& out);
    void setStateMetadata (int slot, const juce::String& key, bool dirty, bool baselineValid,
                           const std::vector<float>& baseline);
    bool hasStateBaseline (int slot) const noexcept;
    bool isStateDirty (int slot) const noexcept;
    juce::String getStatePresetPath (int slot);
    void setStatePresetPath (int slot, const juce::String& key);
    void notePresetLoaded (int slot, const juce::String& key);

    void suppressDirtyTracking() noexcept;
    void suppressDirtyTrackingFor (int milliseconds) noexcept;
    bool isDirtyTrackingSuppressed() const noexcept;
    void requestDeclick() noexcept;

    void captureStateBlob (juce::MemoryBlock& out);
    bool applyStateBlob (const juce::MemoryBlock& blob);
    void captureBaseline (int slot);
    void ensureStateBaseline (int slot);
    void recomputeDirtyMask (int slot);
    bool presetFileExists (const juce::String& key) const;
    void seedInactiveState(); // the caller holds stateLock

    // The memory-block text of a slot's baseline (fifteen little-endian floats), as the host state stores it.
    juce::String encodeBaseline (int slot) const;

    // The millisecond counter behind the suppression windows; tests put a clock of their own here.
    juce::uint32 (*millisecondClock)() = juce::Time::getMillisecondCounter;

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;

    // Raw (real-valued) parameters in murok::ids::rawParamOrder.
    std::array<std::atomic<float>*, murok::ids::numParameters> rawParams {};

    // Developer values, set from the editor's developer panel and read by the audio thread.
    std::atomic<int> devStageOne { 0 }; // 0..2, raises the clamp's clip curve
    std::atomic<int> devStageTwo { 0 }; // 0..2, stored and shown only
    std::atomic<int> devSvfOff { 0 }; // 1 bypasses the input state-variable filters

    // Meter readings, written by the audio thread and read by the editor without locking.
    std::array<std::atomic<float>, 2> outputPeakDb { -100.0f, -100.0f };
    std::atomic<int> meterUpdateCount { 0 };
    std::array<std::atomic<float>, 8> gainReductionDb {};

    // The signal chain: smoothed parameters, filters, stages, followers, bypass and declick.
    murok::SignalChain chain { rawParams, devStageOne, devSvfOff, outputPeakDb, meterUpdateCount, gainReductionDb };

    // Tells the chain that a raw value changed. The value-tree state calls it just after storing the
    // value, whoever set it: the host, a restored state, a preset, a compare-state switch, the editor.
    struct RawValueWatch final : juce::AudioProcessorValueTreeState::Listener
    {
        explicit RawValueWatch (murok::SignalChain& c) noexcept : chain (c) {}
        void parameterChanged (const juce::String&, float) override { chain.noteParametersChanged(); }
        murok::SignalChain& chain;
    };

    RawValueWatch rawValueWatch { chain };

    std::atomic<bool> changeMessagePending { false };
    std::atomic<bool> dirtyRecomputePending { false };
    std::atomic<int> stateRevision { 0 };

    // Preset folders and files; the editor borrows the raw pointer. The engine reaches the store only
    // through engine/state/PresetStoreAccess.h.
    std::unique_ptr<PresetStore, murok::PresetStoreDeleter> presetStore;

    Varnok::rt::MessageThreadPoller messagePoller;

    // Keeps what the editors compose (the background at each size in use) while any instance lives.
    const std::shared_ptr<void> editorPictures { murok::shareEditorPictures() };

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
    void loadStartUpPreset();

    void notifyStateChange() noexcept;
    void updateDirtyBit (const juce::String& parameterID) noexcept;
    void writeLiveStateBlob (juce::MemoryBlock& out);
    void applyStateTree (juce::ValueTree incoming);
    void switchToSlot (int arriving);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuROKAudioProcessor)
};
