// Conversions from parameter values to what the signal chain uses, memoised where they cost an
// exp or a pow, and the tube windows that follow the window placement.

#include "engine/dsp/GritCurves.h"
#include "engine/chain/SignalChain.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/dsp/TransferCurves.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int aggroLimiterMode = 2;
constexpr float shortestReleaseMs = murok::parameterFacts (murok::ids::rawReleaseMs).range.start;

float expOf (float exponent) noexcept { return std::exp (exponent); }
} // namespace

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
    const float exponent = -1.0f / (std::max (releaseMs, shortestReleaseMs) * 0.001f * dspSampleRate);
    return releaseExponentToCoefficient (exponent, expOf);
}

float murok::SignalChain::limiterReleaseCoefficientFor (int limiterModeIndex) const noexcept
{
    const float releaseSeconds = limiterModeIndex == aggroLimiterMode ? 0.01f : 0.15f;
    return std::exp (-1.0f / (releaseSeconds * dspSampleRate));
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
    tubeWindows = murok::computeTubeWindows (tubeWindowCentreDb, tubeWindowHalfWidthDb);
    tubeWindowsCentreDb = tubeWindowCentreDb;
    tubeWindowsHalfWidthDb = tubeWindowHalfWidthDb;
}

bool murok::SignalChain::tubeWindowsChanged() const noexcept
{
    return ! (tubeWindowsCentreDb == tubeWindowCentreDb && tubeWindowsHalfWidthDb == tubeWindowHalfWidthDb);
}

murok::TubeShape murok::SignalChain::prepareTubeShape() noexcept
{
    if (tubeWindowsChanged())
        updateTubeWindows();

    murok::TubeShape shape;
    shape.windows = tubeWindows;
    shape.drive = std::max (tubeDrive, 1.0e-6f);
    shape.vintageDrive = std::max (tubeDrive * 1.45f * 1.55f, 1.0e-6f);
    shape.makeupGain = tubeMakeupGain;
    return shape;
}
