/*
 * Builds the processor's parameter layout from the parameter table. createParameterLayout walks
 * the four groups in their listed order and, within each, turns every table row of that group into
 * a JUCE parameter through makeParameter, so the host sees the table's order. makeParameter picks
 * the parameter type from the row's range kind and converts the table's range and text functions
 * into JUCE's NormalisableRange and attributes. Every maker here returns one of the finite-value
 * parameter types, so NaN and out-of-range handling covers all parameters. The three exported
 * choice makers take the id, version hint and name from a table row, while the caller supplies the
 * choice names and default index.
 */
#include "engine/parameters/ParameterLayout.h"

#include "engine/parameters/FiniteValueParameters.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/parameters/ParameterTable.h"

namespace murok
{
namespace
{
    using Range = juce::NormalisableRange<float>;

    // The table's version hint becomes the ParameterID version: 1 for the two input filters, 0 for
    // the rest.
    juce::ParameterID parameterIdOf (const ParameterFacts& facts) { return { facts.id, facts.versionHint }; }

    Range rangeOf (const ParameterRange& range)
    {
        // The snap overload is used only when the row gives a snap function. For example, the
        // release row has none, while HPF and LPF pass hpfSnap and lpfSnap.
        if (range.kind == ParameterRange::Kind::mapped)
            return range.snap != nullptr ? Range (range.start, range.end, range.from0To1, range.to0To1, range.snap)
                                         : Range (range.start, range.end, range.from0To1, range.to0To1);

        // Only linear rows get here, because makeParameter calls rangeOf for linear and mapped
        // kinds alone. They step by the row's interval, 0.01 dB for the gains and the ceiling.
        return Range (range.start, range.end, range.interval);
    }

    juce::StringArray choicesOf (const ParameterRange& range)
    {
        juce::StringArray choices;

        // Null entries mark unused slots of the three-name array, so "Modern", "Vintage" yields
        // two choices and "Off", "Safe", "Aggro" yields three.
        for (const auto* choice : range.choices)
            if (choice != nullptr)
                choices.add (choice);

        return choices;
    }

    std::unique_ptr<juce::AudioParameterChoice> makeChoiceParameter (const ParameterFacts& facts,
                                                                     const juce::StringArray& choices, int defaultIndex)
    {
        // Choices from the table and from the exported makers both end up as
        // FiniteParameterChoice, whose getText maps a NaN to the default instead of indexing with
        // it.
        return std::make_unique<FiniteParameterChoice> (parameterIdOf (facts), facts.name, choices, defaultIndex);
    }

    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterFacts& facts)
    {
        switch (facts.range.kind)
        {
            // Both float kinds share one path. The row's unit becomes the label, and its text
            // functions convert between value and text. FiniteParameterFloat asserts a
            // value-to-text function, so every float row needs one.
            case ParameterRange::Kind::linear:
            case ParameterRange::Kind::mapped:
                return makeFloatParameter (parameterIdOf (facts), facts.name, rangeOf (facts.range), facts.defaultValue,
                                           juce::AudioParameterFloatAttributes()
                                               .withLabel (facts.text.unit)
                                               .withStringFromValueFunction (facts.text.toText)
                                               .withValueFromStringFunction (facts.text.fromText));

            case ParameterRange::Kind::onOff:
                // The table stores a switch default as 0 or 1; anything above 0.5 counts as on.
                return makeBoolParameter (parameterIdOf (facts), facts.name, facts.defaultValue > 0.5f,
                                          juce::AudioParameterBoolAttributes()
                                              .withStringFromValueFunction (onOffValueToText)
                                              .withValueFromStringFunction (onOffTextToValue));

            case ParameterRange::Kind::choice:
                // A choice row's default is its index, cast down to an int; for example, 1.0 for
                // the limiter mode selects "Safe".
                return makeChoiceParameter (facts, choicesOf (facts.range), (int) facts.defaultValue);
        }

        // Reached only by a Kind value outside the four cases. It asserts in debug builds and
        // returns an empty pointer.
        jassertfalse;
        return {};
    }
} // namespace

std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::ParameterID& id, const juce::String& name,
                                                               juce::NormalisableRange<float> range, float defaultValue,
                                                               const juce::AudioParameterFloatAttributes& attributes)
{
    return std::make_unique<FiniteParameterFloat> (id, name, range, defaultValue, attributes);
}

std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const juce::ParameterID& id, const juce::String& name,
                                                             bool defaultValue,
                                                             const juce::AudioParameterBoolAttributes& attributes)
{
    return std::make_unique<FiniteParameterBool> (id, name, defaultValue, attributes);
}

// Id, version hint and name come from the limiter-mode row. The caller's choices and default index
// stand in for the row's own.
std::unique_ptr<juce::AudioParameterChoice> makeLimiterModeParameter (const juce::StringArray& choices,
                                                                      int defaultIndex)
{
    return makeChoiceParameter (parameterFacts (ids::rawSafeLimiterMode), choices, defaultIndex);
}

std::unique_ptr<juce::AudioParameterChoice> makeChannelModeParameter (const juce::StringArray& choices,
                                                                      int defaultIndex)
{
    return makeChoiceParameter (parameterFacts (ids::rawClampLinkMode), choices, defaultIndex);
}

std::unique_ptr<juce::AudioParameterChoice> makeModeParameter (const juce::StringArray& choices, int defaultIndex)
{
    return makeChoiceParameter (parameterFacts (ids::rawMode), choices, defaultIndex);
}

} // namespace murok

juce::AudioProcessorValueTreeState::ParameterLayout MuROKAudioProcessor::createParameterLayout()
{
    using namespace murok;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Each group pass scans the whole table, so rows keep their table order inside a group. A row
    // whose group is not listed in parameterGroups would never be added.
    for (const auto& group : parameterGroups)
    {
        // The "/" is the separator JUCE places between nested group names.
        auto parameters = std::make_unique<juce::AudioProcessorParameterGroup> (group.id, group.name, "/");

        for (const auto& facts : parameterTable)
            if (facts.group == group.group)
                parameters->addChild (makeParameter (facts));

        layout.add (std::move (parameters));
    }

    return layout;
}
