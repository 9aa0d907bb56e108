/*
 * Under AAX, stores a parameter's index on a control as a component property, which the gesture
 * shield reads to learn what a click landed on.
 */
#include "uikit/aax/ParameterTag.h"

namespace vrkAaxAutomation
{
const juce::Identifier& parameterPropertyId()
{
    static const juce::Identifier id ("vrkAaxAutomationParameter");
    return id;
}

void tagParameterControl (juce::Component& component, juce::AudioProcessorValueTreeState& state,
                          const juce::String& parameterId)
{
    if (state.processor.wrapperType != juce::AudioProcessor::wrapperType_AAX)
        return;

    // Any earlier tag is cleared first, so retagging with an unknown or non-automatable identifier
    // leaves the control untagged.
    component.getProperties().remove (parameterPropertyId());

    if (auto* parameter = state.getParameter (parameterId))
        if (parameter->isAutomatable())
            component.getProperties().set (parameterPropertyId(), parameter->getParameterIndex());
}
} // namespace vrkAaxAutomation
