/*
 * Turns a parameter tree into a complete, in-range one. normaliseStateTree works on a copy: it
 * drops unknown, excluded and repeated PARAM children and clamps and snaps the rest. It then adds
 * defaults for the missing parameters through setParamValueInTree. The copy is assigned back only
 * when its single-line XML fits maxStateTreeBytes. treeContainsParam searches every level for one
 * id.
 */
#include "engine/state/StateTreeNormalisation.h"

#include "engine/parameters/StrictNumber.h"

namespace
{
const juce::Identifier paramType ("PARAM");
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

float clampAndSnap (const juce::RangedAudioParameter& parameter, double number)
{
    const auto& range = parameter.getNormalisableRange();
    // Clamping in double before narrowing makes a huge input end up at range.end instead of
    // becoming float infinity.
    const auto clamped =
        static_cast<float> (juce::jlimit (static_cast<double> (range.start), static_cast<double> (range.end), number));
    return range.snapToLegalValue (clamped);
}

bool fitsInAState (const juce::ValueTree& tree)
{
    const auto xml = tree.createXml();
    // A tree that yields no XML counts as not fitting. The size is measured in UTF-8 bytes.
    return xml != nullptr
           && xml->toString (juce::XmlElement::TextFormat().singleLine()).getNumBytesAsUTF8()
                  <= murok::maxStateTreeBytes;
}
} // namespace

namespace murok
{
bool normaliseStateTree (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state,
                         const juce::StringArray& excludedParamIds)
{
    if (! tree.isValid() || tree.getType() != state.state.getType())
        return false;

    // Because all edits go to the copy, the caller's tree stays untouched on every false return.
    auto copy = tree.createCopy();
    juce::StringArray kept;

    // i advances only when a child stays; after removeChild, the next child has moved into slot i.
    for (int i = 0; i < copy.getNumChildren();)
    {
        auto child = copy.getChild (i);

        if (child.getType() != paramType)
        {
            // Other children are kept as they are, but a tag such as "param" fails the whole tree.
            if (child.getType().toString().equalsIgnoreCase (paramType.toString()))
                return false;

            ++i;
            continue;
        }

        const auto id = child.getProperty (idProperty).toString();
        auto* parameter = state.getParameter (id);

        // The first PARAM for an id wins. Later ones are removed, and so are unknown and excluded
        // ids.
        if (parameter == nullptr || excludedParamIds.contains (id) || kept.contains (id))
        {
            copy.removeChild (i, nullptr);
            continue;
        }

        double number = 0.0;

        // A malformed value fails the whole tree instead of dropping only that element.
        if (! parseStrictNumber (child.getProperty (valueProperty).toString(), number))
            return false;

        // For example, 150 on a range of 0 to 100 is stored as 100.0.
        child.setProperty (valueProperty, static_cast<double> (clampAndSnap (*parameter, number)), nullptr);
        kept.add (id);
        ++i;
    }

    for (auto* processorParameter : state.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processorParameter);

        // Parameters that are not ranged get no default element.
        if (parameter == nullptr)
            continue;

        const auto id = parameter->getParameterID();

        if (excludedParamIds.contains (id) || kept.contains (id))
            continue;

        const auto& range = parameter->getNormalisableRange();
        // The default is normalised, so it is limited to 0..1, mapped to the real range and then
        // snapped.
        const auto defaultValue =
            range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue())));
        setParamValueInTree (copy, id, static_cast<double> (defaultValue));
    }

    if (! fitsInAState (copy))
        return false;

    tree = copy;
    return true;
}

void setParamValueInTree (juce::ValueTree& tree, const juce::String& paramId, double value)
{
    juce::ValueTree child;

    // The match uses the id property alone, whatever the child's type.
    for (const auto& candidate : tree)
    {
        if (candidate.getProperty (idProperty).toString() == paramId)
        {
            child = candidate;
            break;
        }
    }

    if (! child.isValid())
    {
        child = juce::ValueTree (paramType);
        child.setProperty (idProperty, paramId, nullptr);
        tree.appendChild (child, nullptr);
    }

    child.setProperty (valueProperty, value, nullptr);
}

bool treeContainsParam (const juce::ValueTree& tree, const juce::String& paramId)
{
    for (const auto& child : tree)
    {
        // Recursion into every child lets a PARAM inside a nested state count.
        if (child.getType() == paramType && child.getProperty (idProperty).toString() == paramId)
            return true;

        if (treeContainsParam (child, paramId))
            return true;
    }

    return false;
}
} // namespace murok
