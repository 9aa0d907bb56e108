#pragma once

#include "engine/CharacterDspState.h"
#include "engine/ChunkedFilterPriming.h"
#include "engine/KernelCapture.h"
#include "engine/MemoisedConversion.h"
#include "engine/MessageThreadPoller.h"
#include "engine/ParameterBuffers.h"
#include "engine/ParameterIds.h"
#include "engine/SmoothedParameters.h"
#include "engine/TptFilter.h"
#include "engine/TubeStage.h"
#include "presets/PresetStore.h"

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
    void setStateMetadata (int slot, const juce::String& key, bool dirty, bool baselineValid, const std::vector<float>& baseline);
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
    // Preparation, parameter smoothing and the memoised conversions of the signal chain.
    void resetDspState() noexcept;  // may run on the audio thread: allocates nothing, locks nothing
    void allocateParameterBuffers (int length);
    void fillSmoothedBuffers (int numSamples) noexcept;

    float clampFilterCutoff (float hz) const noexcept;
    void initInputFilters (int numChannels) noexcept;
    void setInputFilterCutoffs (float highPassHz, float lowPassHz, int numChannels) noexcept;
    bool tickCutoffRefresh (bool force) noexcept;

    // Signal chain: what a sub-block prepares for the kernels, and the input-filter work that keeps
    // the filters current through fully bypassed sub-blocks.
    murok::KernelCapture prepareKernelCapture (juce::AudioBuffer<float>&, int offset, int numSamples, int numChannels,
                                               murok::BlockGainMinima&, int clipCurve, int svfOff) noexcept;
    void primeInputFilters (const juce::AudioBuffer<float>&, int offset, int numSamples, int numChannels, int svfOff) noexcept;

    void updateTubeWindows() noexcept;
    bool tubeWindowsChanged() const noexcept;
    murok::TubeShape prepareTubeShape() noexcept;  // recomputes the windows when their placement changed

    float inputGainFromDb (float db) noexcept;
    float outputGainFromDb (float db) noexcept;
    float ceilingGainFromDb (float db) noexcept;
    float releaseCoefficientFromMs (float releaseMs) noexcept;
    float limiterReleaseCoefficientFor (int limiterModeIndex) const noexcept;
    float gritAttackCoefficient (float meanMode) noexcept;
    float gritReleaseCoefficient (float meanMode) noexcept;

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

    //==============================================================================
    // Signal-chain and block state. Only the thread that prepares, resets or processes touches it
    // (the plug-in frame never runs those at the same time), except declickRequested.

    // Smoothed values behind every audible quantity; fillSmoothedBuffers expands them per sub-block.
    murok::LinearSmoothedValue smoothedInputGain { 1.0f };
    murok::LinearSmoothedValue smoothedOutputGain { 1.0f };
    murok::MultiplicativeSmoothedValue smoothedHpfHz { 10.0f };
    murok::MultiplicativeSmoothedValue smoothedLpfHz { 20000.0f };
    murok::LinearSmoothedValue hpfEnable { 0.0f };
    murok::LinearSmoothedValue lpfEnable { 0.0f };
    murok::LinearSmoothedValue smoothedCeilingGain { 1.0f };
    murok::LinearSmoothedValue warmAmount { 0.0f };
    murok::LinearSmoothedValue trafoAmount { 0.0f };
    murok::LinearSmoothedValue tubeAmount { 0.0f };
    murok::LinearSmoothedValue claraAmount { 0.0f };
    murok::LinearSmoothedValue gritAmount { 0.0f };
    murok::LinearSmoothedValue fxAmount { 0.0f };
    murok::LinearSmoothedValue modeAmount { 0.0f };            // 0 Modern .. 1 Vintage
    murok::LinearSmoothedValue releaseCoefficient { 0.0f };
    murok::LinearSmoothedValue limiterOnAmount { 0.0f };
    murok::LinearSmoothedValue linkAmount { 0.0f };            // 0 Stereo .. 1 Dual Mono
    murok::LinearSmoothedValue limiterReleaseCoefficient { 0.0f };
    murok::LinearSmoothedValue bypassRamp { 1.0f };            // 1 processing .. 0 bypassed
    murok::LinearSmoothedValue declickRamp { 1.0f };

    float dspSampleRate = 44100.0f;  // the host rate, at least 1
    int blockCapacity = 0;           // 0 while unprepared
    int subBlockLength = 0;          // length of every parameter buffer

    murok::ParameterBuffers parameterBuffers;
    std::array<murok::FillCacheEntry, murok::numParameterBuffers> fillCache {};

    // Sub-block scalars, valid while the matching flag is clear.
    float clipCeilingNow = 1.0f;
    float followerThresholdNow = 1.0f;
    bool ceilingMoving = false;
    float releaseNow = 0.0f;
    bool releaseMoving = false;
    float limiterReleaseNow = 0.0f;
    bool limiterReleaseMoving = false;

    // exp and pow evaluated only when their argument changes.
    murok::MemoisedConversion releaseExponentToCoefficient;
    murok::MemoisedConversion gritAttackExponentToCoefficient;
    murok::MemoisedConversion gritReleaseExponentToCoefficient;
    murok::MemoisedConversion inputGainDbToGain;
    murok::MemoisedConversion outputGainDbToGain;
    murok::MemoisedConversion ceilingDbToGain;

    murok::CharacterDspState characterDsp;

    // Tube: fixed drive and window placement, make-up gain set by prepareToPlay.
    static constexpr float tubeDrive = 0.6f;
    static constexpr float tubeWindowCentreDb = -12.0f;
    static constexpr float tubeWindowHalfWidthDb = 6.0f;
    float tubeMakeupGain = 1.0f;
    murok::TubeWindows tubeWindows;
    float tubeWindowsCentreDb = std::numeric_limits<float>::quiet_NaN();     // placement the windows
    float tubeWindowsHalfWidthDb = std::numeric_limits<float>::quiet_NaN();  // were computed for

    // Input filters, one object per channel, and the safe limiter's followers (linked, left, right).
    std::array<murok::TptFilter, 2> inputHighPass;  // JUCE's state-variable TPT filter, inlined
    std::array<murok::TptFilter, 2> inputLowPass;
    murok::PrimingPropagator primingPropagator;  // bypassed sub-blocks prime the filters run by run
    int cutoffRefreshCounter = 0;
    int trafoRunOn = 0;
    float limiterGain = 1.0f;
    float limiterGainLeft = 1.0f;
    float limiterGainRight = 1.0f;

    juce::AudioBuffer<float> dryBuffer;
    std::atomic<bool> declickRequested { false };
    std::array<float, 2> declickHold {};
    std::array<float, 2> lastOutputSample {};

    bool warmWasOn = false, claraWasOn = false, gritWasOn = false, fxWasOn = false;
    bool warmClearPending = false, claraClearPending = false, gritClearPending = false, fxClearPending = false;

    // Slow random drift of the trafo LFO rates.
    juce::Random driftRandom;
    float driftValue = 0.0f;
    float driftTarget = 0.0f;
    float driftSmoothing = 0.0f;
    int driftCountdown = 0;

    int lastLimiterMode = -1;
    float lastLimiterSampleRate = 0.0f;
    int lastLinkMode = -1;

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
    void loadStartUpPreset();

    void notifyStateChange() noexcept;
    void updateDirtyBit (const juce::String& parameterID) noexcept;
    void writeLiveStateBlob (juce::MemoryBlock& out);
    void applyStateTree (juce::ValueTree incoming);
    void switchToSlot (int arriving);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuROKAudioProcessor)
};
