/*
 * Converts between normalised values and real values for the release and both input filters, and
 * snaps the filter values. The parameter table hands these plain functions to NormalisableRange.
 * They ignore the start and end arguments and use the release's table limits and the header's
 * filter limits instead. Release travel is linear up to 150 ms at mid-travel and quadratic above
 * it. The filters give 2 % of travel to Off and split the rest into a linear half and a
 * logarithmic half.
 */
#include "engine/parameters/ParameterMappings.h"
#include "engine/parameters/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace murok
{
namespace
{
    // The release's limits are its range in the parameter table; mid-travel sits at the pivot.
    constexpr float releaseMinMs = parameterFacts (ids::rawReleaseMs).range.start;
    constexpr float releaseMaxMs = parameterFacts (ids::rawReleaseMs).range.end;
    constexpr float releasePivotMs = 150.0f;

    // The bottom 2 % of the high-pass travel and the top 2 % of the low-pass travel are "Off".
    constexpr float offZone = 0.02f;
    constexpr float hpfPivotHz = 200.0f;
    constexpr float lpfPivotHz = 2000.0f;

    float clampNormalised (float n) { return std::clamp (n, 0.0f, 1.0f); }

    // First half of the travel is linear from 10 Hz to the pivot, the second logarithmic up to 20 kHz.
    float filterFromCurve (float c, float pivot)
    {
        // With the HPF pivot of 200 Hz: c = 0.25 gives 10 + 0.5 * 190 = 105 Hz, c = 0.75 gives 200
        // * 100^0.5 = 2000 Hz, and c = 1 gives 20 kHz.
        if (c <= 0.5f)
            return filterMinHz + 2.0f * c * (pivot - filterMinHz);

        return (float) ((double) pivot * std::pow ((double) filterMaxHz / (double) pivot, 2.0 * (double) c - 1.0));
    }

    // The max keeps a pivot at or below 10 Hz from dividing by zero or a negative number.
    float linearPart (float hz, float pivot) { return (hz - filterMinHz) / std::max (pivot - filterMinHz, 0.0001f); }

    float logarithmicPart (float hz, float pivot)
    {
        return 0.5f + 0.5f * std::log (hz / pivot) / std::log (filterMaxHz / pivot);
    }
} // namespace

float releaseFrom0To1 (float, float, float normalised)
{
    if (normalised < 0.0f)
        return releaseMinMs;

    const auto n = clampNormalised (normalised);

    // For example, n = 0.25 gives 1 + 2 * 149 * 0.25 = 75.5 ms, and n = 0.75 gives t = 0.5, so 150
    // + 1850 * 0.25 = 612.5 ms.
    if (n <= 0.5f)
        return releaseMinMs + 2.0f * (releasePivotMs - releaseMinMs) * n;

    const auto t = 2.0f * n - 1.0f;
    return releasePivotMs + (releaseMaxMs - releasePivotMs) * t * t;
}

float releaseTo0To1 (float, float, float valueMs)
{
    if (valueMs < releaseMinMs)
        return 0.0f;

    const auto v = std::min (valueMs, releaseMaxMs);

    if (v <= releasePivotMs)
        return (v - releaseMinMs) / (releasePivotMs - releaseMinMs) * 0.5f;

    // The square root undoes the quadratic: 612.5 ms gives 0.5 + 0.5 * sqrt(462.5 / 1850) = 0.75.
    return 0.5f + 0.5f * std::sqrt ((v - releasePivotMs) / (releaseMaxMs - releasePivotMs));
}

float hpfFrom0To1 (float, float, float normalised)
{
    const auto n = clampNormalised (normalised);

    // Below 0.02 the filter is Off (0 Hz). The remaining travel is rescaled, so n = 0.02 gives 10
    // Hz and n = 1 gives 20 kHz.
    if (n < offZone)
        return hpfOff;

    return filterFromCurve ((n - offZone) / (1.0f - offZone), hpfPivotHz);
}

float hpfTo0To1 (float, float, float valueHz)
{
    // The value is rounded to whole hertz, as hpfSnap does. Anything that rounds below 10 Hz,
    // including the Off value 0, maps to 0.
    auto a = std::round (valueHz);

    if (a < filterMinHz)
        return 0.0f;

    a = std::min (a, filterMaxHz);

    if (a <= hpfPivotHz)
        return offZone + linearPart (a, hpfPivotHz) * (1.0f - offZone) / 2.0f;

    return std::clamp (offZone + (1.0f - offZone) * logarithmicPart (a, hpfPivotHz), offZone, 1.0f);
}

float hpfSnap (float, float, float valueHz)
{
    const auto a = std::round (valueHz);

    if (a < filterMinHz)
        return hpfOff;

    return std::min (a, filterMaxHz);
}

float lpfFrom0To1 (float, float, float normalised)
{
    const auto n = clampNormalised (normalised);
    constexpr auto onTravel = 1.0f - offZone;

    // Above 0.98 the filter is Off (20001 Hz). Below that, n / 0.98 runs the curve, so the 2000 Hz
    // pivot sits at n = 0.49.
    if (n > onTravel)
        return lpfOff;

    return filterFromCurve (n / onTravel, lpfPivotHz);
}

float lpfTo0To1 (float, float, float valueHz)
{
    auto a = std::round (valueHz);
    constexpr auto onTravel = 1.0f - offZone;

    // A rounded value above 20 kHz, such as Off at 20001, maps to the top of travel. Values below
    // 10 Hz are clamped to 10 Hz.
    if (a > filterMaxHz)
        return 1.0f;

    a = std::clamp (a, filterMinHz, filterMaxHz);

    if (a <= lpfPivotHz)
        return linearPart (a, lpfPivotHz) * onTravel / 2.0f;

    return std::clamp (onTravel * logarithmicPart (a, lpfPivotHz), 0.0f, onTravel);
}

float lpfSnap (float, float, float valueHz)
{
    const auto a = std::round (valueHz);

    // This mirrors hpfSnap: here the range above 20 kHz becomes Off and values below 10 Hz are
    // raised to 10 Hz.
    if (a > filterMaxHz)
        return lpfOff;

    return std::max (a, filterMinHz);
}
} // namespace murok
