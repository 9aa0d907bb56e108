#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Operations on parameter state trees ("MuRokParams" with one "PARAM" per parameter) shared by the
// compare states and the host state.
namespace murok
{
// Removes what never belongs to a stored state: the global bypass, the retired "Oversampling"
// parameter and the tree properties "isStateA" and "presetName".
void stripTransientState (juce::ValueTree& tree);

// Removes every immediate "PARAM" child whose "id" is paramId.
void removeParamById (juce::ValueTree& tree, const juce::String& paramId);

// Replaces incoming's "PARAM" for paramId by a copy of current's; false when current has none.
bool mergeStateKeeping (const juce::ValueTree& current, juce::ValueTree& incoming, const juce::String& paramId);

// Sets every known "PARAM" below the tree to its parameter's default real value.
void resetTreeToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state);

// Whether two normalised values of a parameter show the same, as far as the modified marker cares.
bool valuesMatchForDirty (juce::AudioProcessorValueTreeState& state, const juce::String& paramId, float a, float b);

// Two decimals for gains, ceiling and release; whole hertz or "Off" for the filters; the position
// for switches and choices.
double quantiseForDirtyCompare (const juce::String& paramId, double value);
} // namespace murok
