#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace murok
{
// Strict checks that a preset document (or a compare-state tree in the host state) must pass before
// anything of it reaches the parameters.
//
// The root's tag must be the state type (case ignored) unless it is one of alternativeRootTags, which
// also allows "STATE" elements down to two levels below the root. Every other child must be an empty
// "PARAM" with an "id" that names a parameter or a legacy id and a strictly numeric "value"; an id
// given twice must carry the same number both times.
bool validatePresetXml (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& state,
                        const juce::StringArray& legacyParamIds, const juce::StringArray& alternativeRootTags,
                        const juce::StringArray& ignoredTags);

// One validation run; the ids seen so far are shared by every level of the document.
class PresetXmlValidator
{
public:
    PresetXmlValidator (const juce::StringArray& ignoredTags, bool allowNestedState,
                        juce::AudioProcessorValueTreeState& state, const juce::StringArray& legacyParamIds);

    bool checkChildren (const juce::XmlElement& element, int depth);

private:
    bool checkParam (const juce::XmlElement& param);

    const juce::StringArray ignoredTags;
    const bool allowNestedState;
    juce::AudioProcessorValueTreeState& state;
    const juce::StringArray legacyParamIds;
    std::vector<std::pair<juce::String, double>> seen;
};
} // namespace murok
