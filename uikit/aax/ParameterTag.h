#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Tags a control with the index of the parameter it drives, so the AAX automation clicks can find
// the parameter from any point inside the control. Tagging happens only under the AAX wrapper.
namespace vrkAaxAutomation
{
// The component property "vrkAaxAutomationParameter"; its value is the parameter's index in the
// processor's parameter list.
const juce::Identifier& parameterPropertyId();

void tagParameterControl (juce::Component& component, juce::AudioProcessorValueTreeState& state,
                          const juce::String& parameterId);
} // namespace vrkAaxAutomation
