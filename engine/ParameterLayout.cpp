/*
 * Defines every host parameter and sorts it into the General, Main Limiter, Advanced and Character
 * groups. Each float, switch and choice parameter is made through the make* factories here, which
 * return the Finite parameter subclasses, so the layout never builds a plain JUCE parameter
 * directly. The anonymous helpers fix the shared traits: decibel parameters step by 0.01 dB and
 * default to 0 dB, and switches default to off and show on/off text.
 */
#include "engine/ParameterLayout.h"

#include "engine/FiniteValueParameters.h"
#include "engine/MuROKAudioProcessor.h"
#include "engine/ParameterIds.h"
#include "engine/ParameterMappings.h"
#include "engine/ParameterText.h"

namespace murok
{
namespace
{
using Range = juce::NormalisableRange<float>;

// The function pointers convert to the attribute's std::function slots, and the label is the unit
// shown next to the value.
juce::AudioParameterFloatAttributes floatAttributes (const juce::String& label,
                                                     juce::String (*valueToText) (float, int),
                                                     float (*textToValue) (const juce::String&))
{
    return juce::AudioParameterFloatAttributes()
        .withLabel (label)
        .withStringFromValueFunction (valueToText)
        .withValueFromStringFunction (textToValue);
}

juce::AudioParameterBoolAttributes switchAttributes()
{
    return juce::AudioParameterBoolAttributes()
        .withStringFromValueFunction (onOffValueToText)
        .withValueFromStringFunction (onOffTextToValue);
}

// The 0 dB default sits at the top of a -30..0 range, as for Clamp, and in the middle of -30..30,
// as for Input and Output.
std::unique_ptr<juce::AudioParameterFloat> makeDecibelParameter (const char* id, const char* name, float minimum, float maximum)
{
    return makeFloatParameter ({ id, 0 }, name, Range (minimum, maximum, 0.01f), 0.0f,
                               floatAttributes ("dB", decibelValueToText, numberTextToValue));
}

// Every switch uses version hint 0 and starts off.
std::unique_ptr<juce::AudioParameterBool> makeSwitchParameter (const char* id, const char* name)
{
    return makeBoolParameter ({ id, 0 }, name, false, switchAttributes());
}
} // namespace

// Returned through the base pointer type, so callers and the layout see an ordinary
// AudioParameterFloat.
std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::ParameterID& id,
                                                               const juce::String& name,
                                                               juce::NormalisableRange<float> range,
                                                               float defaultValue,
                                                               const juce::AudioParameterFloatAttributes& attributes)
{
    return std::make_unique<FiniteParameterFloat> (id, name, range, defaultValue, attributes);
}

std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const juce::ParameterID& id,
                                                             const juce::String& name,
                                                             bool defaultValue,
                                                             const juce::AudioParameterBoolAttributes& attributes)
{
    return std::make_unique<FiniteParameterBool> (id, name, defaultValue, attributes);
}

// The identifier and display name are fixed here; only the choice list and the default come from
// the caller.
std::unique_ptr<juce::AudioParameterChoice> makeLimiterModeParameter (const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<FiniteParameterChoice> (juce::ParameterID { ids::safeLimiterMode, 0 }, "Limiter Mode", choices, defaultIndex);
}

std::unique_ptr<juce::AudioParameterChoice> makeChannelModeParameter (const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<FiniteParameterChoice> (juce::ParameterID { ids::clampLinkMode, 0 }, "Channel Mode (ignored in mono)", choices, defaultIndex);
}

std::unique_ptr<juce::AudioParameterChoice> makeModeParameter (const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<FiniteParameterChoice> (juce::ParameterID { ids::mode, 0 }, "Mode", choices, defaultIndex);
}

} // namespace murok

// Static, so the constructor can call it while it builds apvts in its initialiser list.
juce::AudioProcessorValueTreeState::ParameterLayout MuROKAudioProcessor::createParameterLayout()
{
    using namespace murok;

    auto general = std::make_unique<juce::AudioProcessorParameterGroup> ("general", "General", "/",
        makeDecibelParameter (ids::inGainDb, "Input", -30.0f, 30.0f),
        makeDecibelParameter (ids::outGainDb, "Output", -30.0f, 30.0f),
        makeSwitchParameter (ids::bypassOn, "Bypass"));

    // Release spans 1..2000 ms and maps to 0..1 through releaseFrom0To1 and releaseTo0To1, so the
    // knob's travel need not be linear in milliseconds; the default is 150 ms.
    auto mainLimiter = std::make_unique<juce::AudioProcessorParameterGroup> ("mainLimiter", "Main Limiter", "/",
        makeDecibelParameter (ids::clampCeilDb, "Clamp", -30.0f, 0.0f),
        makeFloatParameter ({ ids::releaseMs, 0 }, "Release", Range (1.0f, 2000.0f, releaseFrom0To1, releaseTo0To1), 150.0f,
                            floatAttributes ("ms", millisecondValueToText, releaseTextToValue)));

    // HPF and LPF carry version hint 1 and custom mappings with snapping, and their defaults are
    // the hpfOff and lpfOff values. Limiter Mode defaults to index 1, Safe, and Channel Mode to
    // index 0, Stereo.
    auto advanced = std::make_unique<juce::AudioProcessorParameterGroup> ("advanced", "Advanced", "/",
        makeFloatParameter ({ ids::inputHpf, 1 }, "HPF", Range (0.0f, 20000.0f, hpfFrom0To1, hpfTo0To1, hpfSnap), hpfOff,
                            floatAttributes ("Hz", hpfValueToText, hpfTextToValue)),
        makeFloatParameter ({ ids::inputLpf, 1 }, "LPF", Range (10.0f, 20001.0f, lpfFrom0To1, lpfTo0To1, lpfSnap), lpfOff,
                            floatAttributes ("Hz", lpfValueToText, lpfTextToValue)),
        makeLimiterModeParameter ({ "Off", "Safe", "Aggro" }, 1),
        makeChannelModeParameter ({ "Stereo", "Dual Mono" }, 0));

    // Mode defaults to index 0, Modern.
    auto character = std::make_unique<juce::AudioProcessorParameterGroup> ("character", "Character", "/",
        makeSwitchParameter (ids::warm, "Warm"),
        makeSwitchParameter (ids::clara, "Clara"),
        makeModeParameter ({ "Modern", "Vintage" }, 0),
        makeSwitchParameter (ids::trafo, "Trafo"),
        makeSwitchParameter (ids::tube, "Tube"),
        makeSwitchParameter (ids::grit, "Grit"),
        makeSwitchParameter (ids::fx, "FX"));

    // The groups enter the layout in this order.
    return { std::move (general), std::move (mainLimiter), std::move (advanced), std::move (character) };
}
