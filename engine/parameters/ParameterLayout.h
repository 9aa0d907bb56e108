/*
 * Declares the makers for float and switch parameters, which wrap the caller's attributes in the
 * finite-value parameter types. It also declares three choice makers for the limiter mode, the
 * channel mode and the character mode. Each choice maker takes its names and default index from
 * the caller, while the parameter's identity comes from the table.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Parameter makers behind MuROKAudioProcessor::createParameterLayout (defined in ParameterLayout.cpp).
namespace murok
{
// A float parameter built here asserts that its attributes carry a value-to-text function.
std::unique_ptr<juce::AudioParameterFloat> makeFloatParameter (const juce::ParameterID& id, const juce::String& name,
                                                               juce::NormalisableRange<float> range, float defaultValue,
                                                               const juce::AudioParameterFloatAttributes& attributes);

std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const juce::ParameterID& id, const juce::String& name,
                                                             bool defaultValue,
                                                             const juce::AudioParameterBoolAttributes& attributes);

// The returned parameter's id and name are the table's limiter-mode row's, whatever choices are
// passed.
std::unique_ptr<juce::AudioParameterChoice> makeLimiterModeParameter (const juce::StringArray& choices,
                                                                      int defaultIndex);
std::unique_ptr<juce::AudioParameterChoice> makeChannelModeParameter (const juce::StringArray& choices,
                                                                      int defaultIndex);
std::unique_ptr<juce::AudioParameterChoice> makeModeParameter (const juce::StringArray& choices, int defaultIndex);
} // namespace murok
