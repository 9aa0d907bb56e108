// Conversions from parameter values to what the signal chain uses, memoised where they cost an
// exp or a pow, and the tube windows that follow the window placement.

#include "engine/dsp/GritCurves.h"
#include "engine/chain/SignalChain.h"
#include "engine/parameters/ParameterMappings.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RawParameterDefaults.h"
#include "engine/dsp/TransferCurves.h"

#include <algorithm>
#include <cmath>

namespace
{
// Limiter mode index whose release is 10 ms; every other mode releases over 150 ms.
constexpr int aggroLimiterMode = 2;
// Release times are clamped up to the lower end of the raw release parameter's range before they
// are turned into a coefficient.
constexpr float shortestReleaseMs = murok::parameterFacts (murok::ids::rawReleaseMs).range.start;

// Handed to the conversion helpers as their exponent-to-coefficient function.
float expOf (float exponent) noexcept { return std::exp (exponent); }

// Switches become 1 or 0 ramp targets, so turning one on or off fades across the block instead of
// stepping.
float switchAmount (bool on) noexcept { return on ? 1.0f : 0.0f; }
} // namespace

// Reads every raw parameter once and turns it into a ramp target per buffer, plus held flags for
// targets that should not move this block.
murok::ParameterTargets murok::SignalChain::readParameterTargets (bool inputFiltersBypassed) noexcept
{
    using namespace murok::ids;

    const auto raw = [this] (RawParam which) { return readRawParameter (rawParams, which); };
    ParameterTargets targets;

    // A switch counts as on only above 0.5.
    targets.warmOn = raw (rawWarm) > 0.5f;
    targets.claraOn = raw (rawClara) > 0.5f;
    targets.trafoOn = raw (rawTrafo) > 0.5f;
    targets.tubeOn = raw (rawTube) > 0.5f;
    targets.gritOn = raw (rawGrit) > 0.5f;
    targets.fxOn = raw (rawFx) > 0.5f;
    // The cast truncates toward zero, so a raw 1.7 selects index 1.
    targets.modeIndex = static_cast<int> (raw (rawMode));
    targets.limiterMode = static_cast<int> (raw (rawSafeLimiterMode));
    targets.linkMode = static_cast<int> (raw (rawClampLinkMode));

    const float highPassHz = hpfSnap (hpfOff, filterMaxHz, raw (rawInputHpf));
    const float lowPassHz = lpfSnap (filterMinHz, lpfOff, raw (rawInputLpf));
    // A high-pass snapped below filterMinHz counts as off; a low-pass counts as on only below
    // lpfOff.
    const bool highPassOn = highPassHz >= filterMinHz;
    const bool lowPassOn = lowPassHz < lpfOff;

    auto& ramp = targets.ramp;
    ramp[bufInputGain] = inputGainFromDb (raw (rawInGainDb));
    ramp[bufOutputGain] = outputGainFromDb (raw (rawOutGainDb));
    ramp[bufBypassRamp] = switchAmount (! (raw (rawBypassOn) > 0.5f));

    // An off filter is seeded at the far end of its travel; in a block it stays where it was.
    ramp[bufHpfHz] = clampFilterCutoff (std::max (highPassHz, filterMinHz));
    ramp[bufLpfHz] = clampFilterCutoff (lowPassOn ? lowPassHz : filterMaxHz);
    // Enables fall to 0 when a filter is off or the input filters are bypassed, while the cutoff
    // target is still set.
    ramp[bufHpfEnable] = switchAmount (! inputFiltersBypassed && highPassOn);
    ramp[bufLpfEnable] = switchAmount (! inputFiltersBypassed && lowPassOn);
    targets.held[bufHpfHz] = ! highPassOn;
    targets.held[bufLpfHz] = ! lowPassOn;

    ramp[bufCeilingGain] = ceilingGainFromDb (raw (rawClampCeilDb));
    ramp[bufReleaseCoefficient] = releaseCoefficientFromMs (raw (rawReleaseMs));
    ramp[bufWarm] = switchAmount (targets.warmOn);
    ramp[bufClara] = switchAmount (targets.claraOn);
    ramp[bufTrafo] = switchAmount (targets.trafoOn);
    ramp[bufTube] = switchAmount (targets.tubeOn);
    ramp[bufGrit] = switchAmount (targets.gritOn);
    ramp[bufFx] = switchAmount (targets.fxOn);
    ramp[bufMode] = switchAmount (targets.modeIndex != 0);
    ramp[bufLimiterOn] = switchAmount (targets.limiterMode != 0);
    ramp[bufLimiterRelease] = limiterReleaseCoefficientFor (targets.limiterMode);
    // The limiter release is held unless the mode changed or the sample rate moved by more than
    // 0.5 Hz since the values last recorded, e.g. 44100 to 48000 forces a new target.
    targets.held[bufLimiterRelease] =
        ! (targets.limiterMode != lastLimiterMode || std::abs (dspSampleRate - lastLimiterSampleRate) > 0.5f);
    ramp[bufLink] = switchAmount (targets.linkMode != 0);

    return targets;
}

float murok::SignalChain::inputGainFromDb (float db) noexcept
{
    return inputGainDbToGain (db, murok::decibelsToGainFloored);
}

float murok::SignalChain::outputGainFromDb (float db) noexcept
{
    return outputGainDbToGain (db, murok::decibelsToGainFloored);
}

float murok::SignalChain::ceilingGainFromDb (float db) noexcept
{
    return ceilingDbToGain (db, murok::decibelsToGainFloored);
}

float murok::SignalChain::releaseCoefficientFromMs (float releaseMs) noexcept
{
    // One time constant in samples, negated and inverted: 100 ms at 48000 Hz gives -1/4800.
    const float exponent = -1.0f / (std::max (releaseMs, shortestReleaseMs) * 0.001f * dspSampleRate);
    return releaseExponentToCoefficient (exponent, expOf);
}

float murok::SignalChain::limiterReleaseCoefficientFor (int limiterModeIndex) noexcept
{
    // At 48000 Hz the exponent is -1/480 for the aggro mode and -1/7200 otherwise.
    const float releaseSeconds = limiterModeIndex == aggroLimiterMode ? 0.01f : 0.15f;
    return limiterReleaseExponentToCoefficient (-1.0f / (releaseSeconds * dspSampleRate), expOf);
}

float murok::SignalChain::gritAttackCoefficient (float meanMode) noexcept
{
    return gritAttackExponentToCoefficient (murok::gritAttackExponent (meanMode, dspSampleRate), expOf);
}

float murok::SignalChain::gritReleaseCoefficient (float meanMode) noexcept
{
    return gritReleaseExponentToCoefficient (murok::gritReleaseExponent (meanMode, dspSampleRate), expOf);
}

//==============================================================================
void murok::SignalChain::updateTubeWindows() noexcept
{
    // Records the placement the windows were computed for, so tubeWindowsChanged can compare
    // against it.
    tubeWindows = murok::computeTubeWindows (tubeWindowCentreDb, tubeWindowHalfWidthDb);
    tubeWindowsCentreDb = tubeWindowCentreDb;
    tubeWindowsHalfWidthDb = tubeWindowHalfWidthDb;
}

bool murok::SignalChain::tubeWindowsChanged() const noexcept
{
    // Written as a negated equality, so a NaN centre or width always counts as changed and forces
    // a recompute on each call.
    return ! (tubeWindowsCentreDb == tubeWindowCentreDb && tubeWindowsHalfWidthDb == tubeWindowHalfWidthDb);
}

murok::TubeShape murok::SignalChain::prepareTubeShape() noexcept
{
    // Windows are recomputed only when the placement differs from the one last computed.
    if (tubeWindowsChanged())
        updateTubeWindows();

    murok::TubeShape shape;
    shape.windows = tubeWindows;
    // Drive is floored at 1e-6, so it stays positive even when tubeDrive is zero or negative.
    shape.drive = std::max (tubeDrive, 1.0e-6f);
    // Vintage drive is 1.45 × 1.55 = 2.2475 times the drive, so tubeDrive 2 gives 4.495.
    shape.vintageDrive = std::max (tubeDrive * 1.45f * 1.55f, 1.0e-6f);
    shape.makeupGain = tubeMakeupGain;
    return shape;
}
