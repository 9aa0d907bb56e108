/*
 * Shared edits on parameter state trees. They remove PARAM children by id and strip what a stored
 * state never keeps. They can carry one parameter from the current tree into an incoming one, and
 * they reset every known PARAM at any depth to its default. The dirty comparison maps normalised
 * values to real ones and quantises them per parameter, so tiny differences do not mark a state as
 * modified.
 */
#include "engine/state/StateTrees.h"

#include "engine/parameters/ParameterIds.h"
#include "engine/parameters/ParameterMappings.h"

#include <cmath>

namespace murok
{
namespace
{
    const juce::Identifier paramType ("PARAM");
    const juce::Identifier idProperty ("id");
    const juce::Identifier valueProperty ("value");

    bool isParamWithId (const juce::ValueTree& child, const juce::String& paramId)
    {
        return child.hasType (paramType) && child.getProperty (idProperty).toString() == paramId;
    }

    // The tree is taken by value, but a ValueTree shares its data, so setting properties on its
    // children changes the caller's tree.
    void resetDescendants (juce::ValueTree tree, juce::AudioProcessorValueTreeState& state)
    {
        for (auto child : tree)
        {
            if (child.hasType (paramType))
            {
                // Unknown ids are left as written; the recursion below still enters every child,
                // PARAM or not.
                if (auto* parameter = state.getParameter (child.getProperty (idProperty).toString()))
                {
                    const auto& range = parameter->getNormalisableRange();
                    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
                    child.setProperty (valueProperty, range.snapToLegalValue (range.convertFrom0to1 (normalised)),
                                       nullptr);
                }
            }

            resetDescendants (child, state);
        }
    }
} // namespace

void removeParamById (juce::ValueTree& tree, const juce::String& paramId)
{
    // Walking from the end means a removal does not shift the children still to be checked.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (isParamWithId (tree.getChild (i), paramId))
            tree.removeChild (i, nullptr);
}

void stripTransientState (juce::ValueTree& tree)
{
    removeParamById (tree, "Oversampling");
    tree.removeProperty ("isStateA", nullptr);
    tree.removeProperty ("presetName", nullptr);
    removeParamById (tree, ids::bypassOn);
}

bool mergeStateKeeping (const juce::ValueTree& current, juce::ValueTree& incoming, const juce::String& paramId)
{
    // incoming loses its own entry even when current has none, so on false the parameter is absent
    // from incoming.
    removeParamById (incoming, paramId);

    for (const auto& child : current)
    {
        if (isParamWithId (child, paramId))
        {
            // A copy keeps incoming from sharing the node with current; only the first match is
            // used.
            incoming.appendChild (child.createCopy(), nullptr);
            return true;
        }
    }

    return false;
}

void resetTreeToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state)
{
    resetDescendants (tree, state);
}

double quantiseForDirtyCompare (const juce::String& paramId, double value)
{
    if (paramId == ids::inputHpf)
        return std::round (value) < (double) filterMinHz ? (double) hpfOff : std::nearbyint (value);

    if (paramId == ids::inputLpf)
        return std::round (value) > (double) filterMaxHz ? (double) lpfOff : std::nearbyint (value);

    // Plain pointers, not a StringArray: this runs on the audio thread for host automation, and a
    // function-local array would be built (allocating) by the first call there.
    static constexpr const char* positions[] { ids::warm,         ids::trafo, ids::tube, ids::clara,
                                               ids::grit,         ids::fx,    ids::mode, ids::safeLimiterMode,
                                               ids::clampLinkMode };

    for (const auto* id : positions)
        if (paramId == id)
            return std::nearbyint (value);

    // Two decimals: 1.234 and 1.2349 both become 1.23.
    return std::nearbyint (value * 100.0) / 100.0;
}

bool valuesMatchForDirty (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, float a, float b)
{
    auto* parameter = state.getParameter (paramId);

    // An unknown id falls back to comparing the normalised values within a millionth.
    if (parameter == nullptr)
        return std::abs (a - b) <= 0.000001f;

    const auto& range = parameter->getNormalisableRange();
    const auto qa = quantiseForDirtyCompare (paramId, (double) range.convertFrom0to1 (a));
    const auto qb = quantiseForDirtyCompare (paramId, (double) range.convertFrom0to1 (b));

    // A NaN on either side never matches, even against another NaN.
    return ! std::isnan (qa) && ! std::isnan (qb) && qa == qb;
}
} // namespace murok
