#pragma once

// Driving a MuROKAudioProcessor directly, as the white-box tests of the signal chain do.

#include "engine/processor/MuROKAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace murok::test
{
inline void setParameter (MuROKAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// JUCE's VST3 wrapper sets the value and then tells the listeners, on the audio thread.
inline void setAsTheHostDoes (MuROKAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    const float normalised = parameter->convertTo0to1 (value);
    static_cast<juce::AudioProcessorParameter*> (parameter)->setValue (normalised);
    parameter->sendValueChangedMessageToListeners (normalised);
}

inline bool setChannels (MuROKAudioProcessor& processor, int numChannels)
{
    const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return processor.setBusesLayout (layout);
}

// Every channel of the buffer holds the same samples.
inline juce::AudioBuffer<float> bufferOf (const std::vector<float>& samples, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, (int) samples.size());

    for (int ch = 0; ch < numChannels; ++ch)
        buffer.copyFrom (ch, 0, samples.data(), (int) samples.size());

    return buffer;
}

// Runs the buffer through the processor in place, in blocks of at most blockSize samples.
inline void processInBlocks (MuROKAudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int length = juce::jmin (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }
}

inline std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    return { buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples() };
}
} // namespace murok::test
