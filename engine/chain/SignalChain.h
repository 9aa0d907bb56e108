#pragma once

#include "engine/dsp/CharacterDspState.h"
#include "engine/chain/ChunkedFilterPriming.h"
#include "engine/chain/KernelCapture.h"
#include "engine/parameters/MemoisedConversion.h"
#include "engine/chain/ParameterBuffers.h"
#include "engine/chain/ParameterRamps.h"
#include "engine/chain/ParameterTargets.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/parameters/SmoothedParameters.h"
#include "engine/dsp/TptFilter.h"
#include "engine/dsp/TubeStage.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <limits>

namespace murok
{
// The signal chain of one plug-in instance: the smoothed parameters and their buffers, the input
// filters, the character stages' state, the followers, the bypass and declick crossfades, and the
// block processing that runs them. The processor owns it; it reads the raw parameter values and
// the developer values, and writes the meter readings, all of which stay the processor's.
//
// Only the thread that prepares, resets or processes touches it (the plug-in frame never runs
// those at the same time), except declickRequested and parametersChanged.
class SignalChain
{
public:
    using RawParameters = std::array<std::atomic<float>*, ids::numParameters>;

    SignalChain (const RawParameters& rawParameterValues, const std::atomic<int>& developerStageOne,
                 const std::atomic<int>& developerSvfOff, std::array<std::atomic<float>, 2>& outputPeakReadings,
                 std::atomic<int>& meterUpdateCounter,
                 std::array<std::atomic<float>, 8>& gainReductionReadings) noexcept
        : rawParams (rawParameterValues),
          devStageOne (developerStageOne),
          devSvfOff (developerSvfOff),
          outputPeakDb (outputPeakReadings),
          meterUpdateCount (meterUpdateCounter),
          gainReductionDb (gainReductionReadings)
    {}

    // prepareToPlay's work on the chain, for the host's rate, block size and channel count.
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock, int numChannels);
    void releaseResources() noexcept { blockCapacity = 0; }
    void processBlock (juce::AudioBuffer<float>&) noexcept;

    // processBlock's steps, in the order it takes them.
    struct BypassState
    {
        bool fading = false; // the dry signal is mixed in
        bool full = false; // nothing but the input filters runs
    };

    struct SubBlockSettings
    {
        int clipCurve = 0;
        int svfOff = 0;
        bool bypassFading = false;
        bool silent = false; // the whole block's input
    };

    bool canProcess (int numChannels) const noexcept;
    void startRequestedDeclick (int numChannels) noexcept;
    void followChangedParameters (int svfOff) noexcept;
    void followParameterTargets (const ParameterTargets&) noexcept;
    BypassState followBypass (int numSamples) noexcept;
    void handOverFollowersOnLinkChange (int linkMode, int numChannels) noexcept;
    void noteStagesSwitchedOn (const ParameterTargets&) noexcept;
    std::array<float, 2> sanitiseInput (juce::AudioBuffer<float>&, int numChannels) noexcept;
    void clearStagesSwitchedOn (bool silent, int numChannels) noexcept;
    void advanceTrafoDrift (int numSamples) noexcept;
    void primeBypassedBlock (const juce::AudioBuffer<float>&, int numChannels, int svfOff,
                             const std::array<float, 2>& inputPeaks) noexcept;
    void processSubBlocks (juce::AudioBuffer<float>&, int numChannels, const SubBlockSettings&) noexcept;
    void keepDryCopy (const juce::AudioBuffer<float>&, int offset, int numSamples, int numChannels,
                      bool inputClear) noexcept;
    void fadeSubBlockOutput (juce::AudioBuffer<float>&, int offset, int numSamples, int numChannels, bool bypassFading,
                             std::array<float, 2>& outputPeaks) noexcept;

    void resetDspState() noexcept; // may run on the audio thread: allocates nothing, locks nothing
    void allocateParameterBuffers (int length);
    void fillSmoothedBuffers (int numSamples) noexcept;
    void fillBypassedBuffers (int numSamples) noexcept; // the input filters' buffers; the rest only moves on

    float clampFilterCutoff (float hz) const noexcept;
    void initInputFilters (int numChannels) noexcept;
    void setInputFilterCutoffs (float highPassHz, float lowPassHz, int numChannels) noexcept;
    bool tickCutoffRefresh (bool force) noexcept;

    // What a sub-block prepares for the kernels, and the input-filter work that keeps the filters
    // current through fully bypassed sub-blocks.
    KernelCapture prepareKernelCapture (juce::AudioBuffer<float>&, int offset, int numSamples, int numChannels,
                                        BlockGainMinima&, int clipCurve, int svfOff) noexcept;
    void primeInputFilters (const juce::AudioBuffer<float>&, int offset, int numSamples, int numChannels,
                            int svfOff) noexcept;

    void updateTubeWindows() noexcept;
    bool tubeWindowsChanged() const noexcept;
    TubeShape prepareTubeShape() noexcept; // recomputes the windows when their placement changed

    float inputGainFromDb (float db) noexcept;
    float outputGainFromDb (float db) noexcept;
    float ceilingGainFromDb (float db) noexcept;
    float releaseCoefficientFromMs (float releaseMs) noexcept;
    float limiterReleaseCoefficientFor (int limiterModeIndex) noexcept;
    float gritAttackCoefficient (float meanMode) noexcept;
    float gritReleaseCoefficient (float meanMode) noexcept;

    // The one conversion from the raw parameter values to what the chain follows. The developer's
    // filter bypass holds the input filters' enables at 0.
    ParameterTargets readParameterTargets (bool inputFiltersBypassed) noexcept;

    // Every writer of a raw parameter value calls this once the value is stored; the next block
    // reads the targets again. Any thread may call it.
    void noteParametersChanged() noexcept { parametersChanged.store (true, std::memory_order_release); }

    // Calls visit (smoothing, smoothedValue) for every smoothed value a parameter drives, with the
    // table's entry for it.
    template <typename Visit>
    void forEachParameterRamp (Visit&& visit) noexcept;

    //==============================================================================
    // What the chain reads and writes of the processor's.
    const RawParameters& rawParams; // raw parameter values, in ids::rawParamOrder
    const std::atomic<int>& devStageOne; // 0..2, raises the clamp's clip curve
    const std::atomic<int>& devSvfOff; // 1 bypasses the input filters
    std::array<std::atomic<float>, 2>& outputPeakDb; // meter readings
    std::atomic<int>& meterUpdateCount;
    std::array<std::atomic<float>, 8>& gainReductionDb;

    //==============================================================================
    // Smoothed values behind every audible quantity, laid out by the parameter table;
    // fillSmoothedBuffers expands them per sub-block. The chain's code reads them by these names.
    ParameterRamps ramps;
    LinearSmoothedValue& smoothedInputGain = ramps.get<bufInputGain>();
    LinearSmoothedValue& smoothedOutputGain = ramps.get<bufOutputGain>();
    MultiplicativeSmoothedValue& smoothedHpfHz = ramps.get<bufHpfHz>();
    MultiplicativeSmoothedValue& smoothedLpfHz = ramps.get<bufLpfHz>();
    LinearSmoothedValue& hpfEnable = ramps.get<bufHpfEnable>();
    LinearSmoothedValue& lpfEnable = ramps.get<bufLpfEnable>();
    LinearSmoothedValue& smoothedCeilingGain = ramps.get<bufCeilingGain>();
    LinearSmoothedValue& warmAmount = ramps.get<bufWarm>();
    LinearSmoothedValue& trafoAmount = ramps.get<bufTrafo>();
    LinearSmoothedValue& tubeAmount = ramps.get<bufTube>();
    LinearSmoothedValue& claraAmount = ramps.get<bufClara>();
    LinearSmoothedValue& gritAmount = ramps.get<bufGrit>();
    LinearSmoothedValue& fxAmount = ramps.get<bufFx>();
    LinearSmoothedValue& modeAmount = ramps.get<bufMode>(); // 0 Modern .. 1 Vintage
    LinearSmoothedValue& releaseCoefficient = ramps.get<bufReleaseCoefficient>();
    LinearSmoothedValue& limiterOnAmount = ramps.get<bufLimiterOn>();
    LinearSmoothedValue& linkAmount = ramps.get<bufLink>(); // 0 Stereo .. 1 Dual Mono
    LinearSmoothedValue& limiterReleaseCoefficient = ramps.get<bufLimiterRelease>();
    LinearSmoothedValue& bypassRamp = ramps.get<bufBypassRamp>(); // 1 processing .. 0 bypassed
    LinearSmoothedValue& declickRamp = ramps.get<bufDeclickRamp>();

    float dspSampleRate = 44100.0f; // the host rate, at least 1
    int blockCapacity = 0; // 0 while unprepared
    int subBlockLength = 0; // length of every parameter buffer

    ParameterBuffers parameterBuffers;
    std::array<FillCacheEntry, numParameterBuffers> fillCache {};

    // Sub-block scalars, valid while the matching flag is clear.
    float clipCeilingNow = 1.0f;
    float followerThresholdNow = 1.0f;
    bool ceilingMoving = false;
    float releaseNow = 0.0f;
    bool releaseMoving = false;
    float limiterReleaseNow = 0.0f;
    bool limiterReleaseMoving = false;

    // exp and pow evaluated only when their argument changes.
    MemoisedConversion releaseExponentToCoefficient;
    MemoisedConversion gritAttackExponentToCoefficient;
    MemoisedConversion gritReleaseExponentToCoefficient;
    MemoisedConversion inputGainDbToGain;
    MemoisedConversion outputGainDbToGain;
    MemoisedConversion ceilingDbToGain;
    MemoisedConversion limiterReleaseExponentToCoefficient;

    CharacterDspState characterDsp;

    // Tube: fixed drive and window placement, make-up gain set by prepareToPlay.
    static constexpr float tubeDrive = 0.6f;
    static constexpr float tubeWindowCentreDb = -12.0f;
    static constexpr float tubeWindowHalfWidthDb = 6.0f;
    float tubeMakeupGain = 1.0f;
    TubeWindows tubeWindows;
    float tubeWindowsCentreDb = std::numeric_limits<float>::quiet_NaN(); // placement the windows
    float tubeWindowsHalfWidthDb = std::numeric_limits<float>::quiet_NaN(); // were computed for

    // Input filters, one object per channel, and the safe limiter's followers (linked, left, right).
    std::array<TptFilter, 2> inputHighPass; // JUCE's state-variable TPT filter, inlined
    std::array<TptFilter, 2> inputLowPass;
    PrimingPropagator primingPropagator; // bypassed sub-blocks prime the filters run by run
    int cutoffRefreshCounter = 0;
    int trafoRunOn = 0;
    float limiterGain = 1.0f;
    float limiterGainLeft = 1.0f;
    float limiterGainRight = 1.0f;

    // The targets as last read, and the developer's filter bypass they were read with. A block reads
    // them again only after a raw value changed, or preparation or a reset raised the flag.
    ParameterTargets currentTargets;
    int targetsSvfOff = -1;
    std::atomic<bool> parametersChanged { true };
    int targetReads = 0; // blocks that read the targets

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

private:
    JUCE_DECLARE_NON_COPYABLE (SignalChain)
};

template <typename Visit>
void SignalChain::forEachParameterRamp (Visit&& visit) noexcept
{
    for (const auto& facts : parameterTable)
        for (const auto& smoothing : facts.smoothing)
            ramps.visit (smoothing.buffer, [&visit, &smoothing] (auto& value) { visit (smoothing, value); });
}
} // namespace murok
