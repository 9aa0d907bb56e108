// Loading a preset file into the parameter state.

#include "presets/PresetFileReading.h"
#include "presets/PresetStore.h"

#include "engine/parameters/ParameterIds.h"
#include "engine/state/PresetXmlValidator.h"
#include "engine/state/StateTreeNormalisation.h"

namespace
{
// Identifiers older presets may carry although no parameter has them any more.
const juce::StringArray legacyParamIds { "Oversampling" };
} // namespace

void PresetStore::addDefaultParamIfMissing (juce::ValueTree& tree, const juce::String& paramId) const
{
    if (murok::treeContainsParam (tree, paramId))
        return;

    auto* parameter = apvts.getParameter (paramId);

    if (parameter == nullptr)
        return;

    // Clamping and snapping are left to the normalisation that follows.
    juce::ValueTree param ("PARAM");
    param.setProperty ("id", paramId, nullptr);
    param.setProperty ("value", static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue())),
                       nullptr);
    tree.appendChild (param, nullptr);
}

bool PresetStore::loadPresetFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    const auto xml = readPresetDocument (file);

    if (xml == nullptr || ! murok::validatePresetXml (*xml, apvts, legacyParamIds, {}, {}))
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid())
        return false;

    tree.removeProperty ("isStateA", nullptr);

    // Presets from before the input filters existed get the filters' defaults.
    addDefaultParamIfMissing (tree, murok::ids::inputHpf);
    addDefaultParamIfMissing (tree, murok::ids::inputLpf);

    if (! murok::normaliseStateTree (tree, apvts, {}))
        return false;

    // Loading a preset never changes bypass.
    if (auto* bypass = apvts.getParameter (murok::ids::bypassOn))
        murok::setParamValueInTree (tree, murok::ids::bypassOn,
                                    static_cast<double> (bypass->convertFrom0to1 (bypass->getValue())));

    // replaceState takes the value-tree state's lock.
    apvts.replaceState (tree);
    return true;
}
