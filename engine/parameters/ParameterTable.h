#pragma once

#include "engine/parameters/ParameterBufferIndex.h"
#include "engine/parameters/ParameterMappings.h"
#include "engine/parameters/ParameterText.h"

#include <array>
#include <cstddef>

namespace murok
{
namespace ids
{
    // The order in which the audio thread reads the raw parameter values, once per block.
    enum RawParam
    {
        rawInGainDb,
        rawOutGainDb,
        rawBypassOn,
        rawClampCeilDb,
        rawReleaseMs,
        rawInputHpf,
        rawInputLpf,
        rawWarm,
        rawTrafo,
        rawTube,
        rawClara,
        rawGrit,
        rawFx,
        rawMode,
        rawSafeLimiterMode,
        rawClampLinkMode
    };
} // namespace ids

enum class ParameterGroup
{
    general,
    mainLimiter,
    advanced,
    character
};

struct ParameterGroupFacts
{
    ParameterGroup group;
    const char* id;
    const char* name;
};

inline constexpr std::array<ParameterGroupFacts, 4> parameterGroups { {
    { ParameterGroup::general, "general", "General" },
    { ParameterGroup::mainLimiter, "mainLimiter", "Main Limiter" },
    { ParameterGroup::advanced, "advanced", "Advanced" },
    { ParameterGroup::character, "character", "Character" },
} };

using RangeFunction = float (*) (float start, float end, float value);

struct ParameterRange
{
    enum class Kind
    {
        linear,
        mapped,
        onOff,
        choice
    };

    Kind kind = Kind::onOff;
    float start = 0.0f, end = 1.0f;
    float interval = 0.0f; // linear
    RangeFunction from0To1 = nullptr, to0To1 = nullptr; // mapped
    RangeFunction snap = nullptr; // mapped; none: only the range limits apply
    std::array<const char*, 3> choices {}; // choice names, unused ones null; the index is the value
};

constexpr ParameterRange linearRange (float start, float end, float interval)
{
    return { ParameterRange::Kind::linear, start, end, interval, nullptr, nullptr, nullptr, {} };
}

constexpr ParameterRange mappedRange (float start, float end, RangeFunction from0To1, RangeFunction to0To1,
                                      RangeFunction snap = nullptr)
{
    return { ParameterRange::Kind::mapped, start, end, 0.0f, from0To1, to0To1, snap, {} };
}

constexpr ParameterRange onOffRange() { return {}; }

constexpr ParameterRange choiceRange (const char* a, const char* b, const char* c = nullptr)
{
    return { ParameterRange::Kind::choice, 0.0f, 1.0f, 0.0f, nullptr, nullptr, nullptr, { a, b, c } };
}

// Unit and texts of a float parameter; switches show On and Off, choices their names.
struct ValueText
{
    const char* unit = "";
    juce::String (*toText) (float value, int maximumLength) = nullptr;
    float (*fromText) (const juce::String&) = nullptr;
};

inline constexpr ValueText decibelText { "dB", decibelValueToText, numberTextToValue };
inline constexpr ValueText millisecondText { "ms", millisecondValueToText, releaseTextToValue };
inline constexpr ValueText hpfText { "Hz", hpfValueToText, hpfTextToValue };
inline constexpr ValueText lpfText { "Hz", lpfValueToText, lpfTextToValue };
inline constexpr ValueText namedValues {};

// How a smoothed value moves from one target to the next: by equal steps, or by equal ratios (a
// cutoff, whose steps are heard as ratios).
enum class RampCurve
{
    linear,
    multiplicative
};

// A smoothed value that follows the parameter: the buffer it is expanded into, its ramp time and
// its curve.
struct Smoothing
{
    ParameterBufferIndex buffer = numParameterBuffers; // none
    double seconds = 0.0;
    RampCurve curve = RampCurve::linear;
};

inline constexpr int notTracked = -1;

struct ParameterFacts
{
    const char* id;
    const char* name;
    int versionHint;
    ParameterGroup group;
    ParameterRange range;
    float defaultValue; // in real units: a switch 0 or 1, a choice its index
    ValueText text;
    ids::RawParam rawSlot; // where the audio thread reads it
    int trackedSlot; // entry of a compare state's baseline and bit of its dirty mask
    std::array<Smoothing, 2> smoothing;
};

// Every parameter, in the order the host sees them: by group, and within each group as listed; a row
// a parameter, read across.
// clang-format off
inline constexpr ParameterFacts parameterTable[] {
    // General
    { "inGainDb", "Input", 0, ParameterGroup::general, linearRange (-30.0f, 30.0f, 0.01f), 0.0f, decibelText, ids::rawInGainDb, 0, { { { bufInputGain, 0.02 } } } },
    { "outGainDb", "Output", 0, ParameterGroup::general, linearRange (-30.0f, 30.0f, 0.01f), 0.0f, decibelText, ids::rawOutGainDb, 2, { { { bufOutputGain, 0.02 } } } },
    { "bypassOn", "Bypass", 0, ParameterGroup::general, onOffRange(), 0.0f, namedValues, ids::rawBypassOn, notTracked, { { { bufBypassRamp, 0.02 } } } },

    // Main Limiter
    { "clampCeilDb", "Clamp", 0, ParameterGroup::mainLimiter, linearRange (-30.0f, 0.0f, 0.01f), 0.0f, decibelText, ids::rawClampCeilDb, 1, { { { bufCeilingGain, 0.02 } } } },
    { "releaseMs", "Release", 0, ParameterGroup::mainLimiter, mappedRange (1.0f, 2000.0f, releaseFrom0To1, releaseTo0To1), 150.0f, millisecondText, ids::rawReleaseMs, 3, { { { bufReleaseCoefficient, 0.02 } } } },

    // Advanced
    { "inputHpf", "HPF", 1, ParameterGroup::advanced, mappedRange (hpfOff, filterMaxHz, hpfFrom0To1, hpfTo0To1, hpfSnap), hpfOff, hpfText, ids::rawInputHpf, 4, { { { bufHpfHz, 0.025, RampCurve::multiplicative }, { bufHpfEnable, 0.04 } } } },
    { "inputLpf", "LPF", 1, ParameterGroup::advanced, mappedRange (filterMinHz, lpfOff, lpfFrom0To1, lpfTo0To1, lpfSnap), lpfOff, lpfText, ids::rawInputLpf, 5, { { { bufLpfHz, 0.025, RampCurve::multiplicative }, { bufLpfEnable, 0.03 } } } },
    { "safeLimiterMode", "Limiter Mode", 0, ParameterGroup::advanced, choiceRange ("Off", "Safe", "Aggro"), 1.0f, namedValues, ids::rawSafeLimiterMode, 13, { { { bufLimiterOn, 0.023 }, { bufLimiterRelease, 0.023 } } } },
    { "clampLinkMode", "Channel Mode (ignored in mono)", 0, ParameterGroup::advanced, choiceRange ("Stereo", "Dual Mono"), 0.0f, namedValues, ids::rawClampLinkMode, 14, { { { bufLink, 0.02 } } } },

    // Character
    { "warm", "Warm", 0, ParameterGroup::character, onOffRange(), 0.0f, namedValues, ids::rawWarm, 6, { { { bufWarm, 0.02 } } } },
    { "clara", "Clara", 0, ParameterGroup::character, onOffRange(), 0.0f, namedValues, ids::rawClara, 9, { { { bufClara, 0.02 } } } },
    { "mode", "Mode", 0, ParameterGroup::character, choiceRange ("Modern", "Vintage"), 0.0f, namedValues, ids::rawMode, 12, { { { bufMode, 0.03 } } } },
    { "trafo", "Trafo", 0, ParameterGroup::character, onOffRange(), 0.0f, namedValues, ids::rawTrafo, 7, { { { bufTrafo, 0.02 } } } },
    { "tube", "Tube", 0, ParameterGroup::character, onOffRange(), 0.0f, namedValues, ids::rawTube, 8, { { { bufTube, 0.02 } } } },
    { "grit", "Grit", 0, ParameterGroup::character, onOffRange(), 0.0f, namedValues, ids::rawGrit, 10, { { { bufGrit, 0.02 } } } },
    { "fx", "FX", 0, ParameterGroup::character, onOffRange(), 0.0f, namedValues, ids::rawFx, 11, { { { bufFx, 0.02 } } } },
};
// clang-format on

inline constexpr int numParameterFacts = (int) std::size (parameterTable);

// The row of the parameter read at the given raw slot.
constexpr const ParameterFacts& parameterFacts (ids::RawParam slot)
{
    for (const auto& facts : parameterTable)
        if (facts.rawSlot == slot)
            return facts;

    return parameterTable[0];
}

namespace detail
{
    constexpr bool groupsRunInOrder()
    {
        size_t group = 0;

        for (const auto& facts : parameterTable)
        {
            while (group < parameterGroups.size() && parameterGroups[group].group != facts.group)
                ++group;

            if (group == parameterGroups.size())
                return false;
        }

        return true;
    }

    constexpr bool rawSlotsAreAPermutation()
    {
        for (int slot = 0; slot < numParameterFacts; ++slot)
        {
            int uses = 0;

            for (const auto& facts : parameterTable)
                uses += (int) facts.rawSlot == slot ? 1 : 0;

            if (uses != 1)
                return false;
        }

        return true;
    }
} // namespace detail

// The table order is the host's: each group's parameters sit together, the groups in their order.
static_assert (detail::groupsRunInOrder());
static_assert (detail::rawSlotsAreAPermutation());
} // namespace murok
