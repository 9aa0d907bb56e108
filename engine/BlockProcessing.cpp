// The audio callback: block processing, bypass and declick, meters.

#include "engine/MuROKAudioProcessor.h"

void MuROKAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    // The signal chain is not wired in yet: audio passes unchanged.
}

bool MuROKAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}
