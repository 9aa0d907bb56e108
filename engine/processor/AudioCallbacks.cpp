// The processor's audio callbacks: preparation, release, reset and blocks go to its signal chain;
// the bus layouts it accepts.

#include "engine/processor/MuROKAudioProcessor.h"

void MuROKAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const juce::ScopedLock lock (stateLock);
    seedInactiveState();
    setLatencySamples (0);

    // Both filter pairs are prepared whatever the layout, so no channel ever meets an unprepared one.
    chain.prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock, getTotalNumOutputChannels());
}

void MuROKAudioProcessor::releaseResources()
{
    // The buffers stay allocated; an unprepared processor clears every block it is given.
    chain.releaseResources();
    messagePoller.pending.store (false);
    changeMessagePending.store (false);
    cancelPendingUpdate();
}

void MuROKAudioProcessor::reset() { chain.resetDspState(); }

void MuROKAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    chain.processBlock (buffer);
}

bool MuROKAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}
