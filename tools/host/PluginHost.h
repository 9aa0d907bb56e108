#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

// Loads the built muROK VST3 bundle through JUCE's own VST3 hosting, as a DAW does, and drives it.
// Shared by the murok-host tool and the black-box tests.
namespace murok::host
{
// The bundle this build made, or ~/.vst3/muROK.vst3 when the build did not say.
juce::File defaultBundle();

struct LoadResult
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription description;
    juce::String error;
};

LoadResult loadPlugin (const juce::File& bundle, double sampleRate = 48000.0, int blockSize = 512);

// A hosted VST3 parameter carries a number derived from the plug-in's string identifier.
juce::String vst3IdFor (const juce::String& parameterId);
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& parameterId);
juce::String parameterIdOf (const juce::AudioProcessorParameter&); // the plug-in's identifier, or "" for the host's own
juce::String groupOf (juce::AudioPluginInstance&, const juce::AudioProcessorParameter&);

// Sets a parameter from text as a host's generic editor does; false when the identifier is unknown.
bool setParameterFromText (juce::AudioPluginInstance&, const juce::String& parameterId, const juce::String& text);
bool setParameterNormalised (juce::AudioPluginInstance&, const juce::String& parameterId, float normalised);

bool setChannels (juce::AudioPluginInstance&, int numChannels);

// Runs the whole buffer through the plug-in in blocks of at most blockSize samples.
void processInBlocks (juce::AudioPluginInstance&, juce::AudioBuffer<float>& audio, int blockSize);

juce::AudioBuffer<float> makeSignal (const juce::String& kind, int numChannels, int numSamples, double sampleRate);
bool readWav (const juce::File&, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error);
bool writeWav (const juce::File&, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error);
} // namespace murok::host
