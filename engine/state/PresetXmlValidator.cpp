/*
 * Checks a preset document before it reaches the parameters. validatePresetXml decides the root
 * tag rule and whether nested "STATE" elements are allowed. One PresetXmlValidator then walks the
 * children recursively and hands each "PARAM" to checkParam. The seen list belongs to that single
 * validator, so an id repeated at another level is compared with its first number.
 */
#include "engine/state/PresetXmlValidator.h"

#include "engine/parameters/StrictNumber.h"

#include <algorithm>

namespace
{
// Deepest level at which a "STATE" element may still open: the root's children and grandchildren.
constexpr int deepestStateLevel = 1;

// XmlElement::hasTagName ignores case but asserts when the case differs, so compare directly.
bool tagIsIgnoringCase (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}
} // namespace

namespace murok
{
bool validatePresetXml (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& state,
                        const juce::StringArray& legacyParamIds, const juce::StringArray& alternativeRootTags,
                        const juce::StringArray& ignoredTags)
{
    // Alternative root tags must match in exact case, while the state type matches with case
    // ignored.
    const bool allowNestedState = alternativeRootTags.contains (root.getTagName());

    if (! allowNestedState && ! root.getTagName().equalsIgnoreCase (state.state.getType().toString()))
        return false;

    PresetXmlValidator validator (ignoredTags, allowNestedState, state, legacyParamIds);
    return validator.checkChildren (root, 0);
}

PresetXmlValidator::PresetXmlValidator (const juce::StringArray& tagsToIgnore, bool nestedStateAllowed,
                                        juce::AudioProcessorValueTreeState& parameterState,
                                        const juce::StringArray& legacyIds)
    : ignoredTags (tagsToIgnore),
      allowNestedState (nestedStateAllowed),
      state (parameterState),
      legacyParamIds (legacyIds)
{}

// depth is the level of element's children below the root. A "STATE" child at depth 0 or 1 opens a
// further level, and one at depth 2 is refused.
bool PresetXmlValidator::checkChildren (const juce::XmlElement& element, int depth)
{
    for (auto* child : element.getChildIterator())
    {
        // Ignored tags are matched in exact case and are skipped together with everything inside
        // them.
        if (ignoredTags.contains (child->getTagName()))
            continue;

        if (tagIsIgnoringCase (*child, "PARAM"))
        {
            if (! checkParam (*child))
                return false;

            continue;
        }

        // Text between elements lands here too (its tag is empty) and is refused.
        if (! allowNestedState || depth > deepestStateLevel || ! tagIsIgnoringCase (*child, "STATE")
            || ! checkChildren (*child, depth + 1))
            return false;
    }

    return true;
}

bool PresetXmlValidator::checkParam (const juce::XmlElement& param)
{
    // Text inside a PARAM is a child element in JUCE, so a PARAM holding text is refused as well.
    if (param.getNumChildElements() > 0 || ! param.hasAttribute ("id") || ! param.hasAttribute ("value"))
        return false;

    const auto id = param.getStringAttribute ("id");

    // An empty id is refused even when the legacy list contains one.
    if (id.isEmpty() || (state.getParameter (id) == nullptr && ! legacyParamIds.contains (id)))
        return false;

    double number = 0.0;

    if (! parseStrictNumber (param.getStringAttribute ("value"), number))
        return false;

    // A linear scan of the earlier ids, with case-sensitive comparison.
    const auto previous =
        std::find_if (seen.begin(), seen.end(), [&id] (const auto& entry) { return entry.first == id; });

    if (previous == seen.end())
    {
        seen.emplace_back (id, number);
        return true;
    }

    // A repeat passes only when its parsed double equals the first one; the text itself is not
    // compared.
    return previous->second == number;
}
} // namespace murok
