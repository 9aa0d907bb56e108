#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace murok::host
{
// Loops a signal through the plug-in at the pace of a sound card on a thread of its own, as a
// host's audio callback does, with a slow swell so that the meters keep moving. The plug-in must be
// prepared for the block size first.
class RealTimePlayer final : public juce::Thread
{
public:
    RealTimePlayer (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signalToLoop, double sampleRate,
                    int blockSize);

    void run() override;

private:
    juce::AudioPluginInstance& plugin;
    const juce::AudioBuffer<float>& signal;
    double sampleRate;
    juce::AudioBuffer<float> block;
};
} // namespace murok::host
