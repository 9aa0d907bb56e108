/*
 * Loops a signal through a hosted plug-in on its own thread at real-time pace. Each pass fills one
 * block from the looped signal, scaled by a slow swell, then calls processBlock on it, then sleeps
 * until the next block's deadline.
 */
#include "RealTimePlayer.h"

namespace murok::host
{
RealTimePlayer::RealTimePlayer (juce::AudioPluginInstance& pluginToUse, const juce::AudioBuffer<float>& signalToLoop,
                                double rate, int blockSize)
    : juce::Thread ("murok-host audio"),
      plugin (pluginToUse),
      signal (signalToLoop),
      sampleRate (rate),
      block (signalToLoop.getNumChannels(), blockSize)
{}

void RealTimePlayer::run()
{
    const auto blockMs = 1000.0 * block.getNumSamples() / sampleRate;
    auto due = juce::Time::getMillisecondCounterHiRes();
    juce::MidiBuffer midi;
    int position = 0;
    juce::int64 frames = 0;

    while (! threadShouldExit())
    {
        for (int i = 0; i < block.getNumSamples(); ++i, ++position, ++frames)
        {
            if (position >= signal.getNumSamples())
                position = 0;

            // The gain runs from 0.1 to 1.0 and back every 1.5 s, counted in frames so that loop
            // wraps don't reset it: at frame 0 it is 0.55 - 0.45 = 0.1, and at 0.75 s the cosine
            // is -1, giving 1.0.
            const auto swell =
                (float) (0.55
                         - 0.45 * std::cos (juce::MathConstants<double>::twoPi * (double) frames / (sampleRate * 1.5)));
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                block.setSample (ch, i, signal.getSample (ch, position) * swell);
        }

        plugin.processBlock (block, midi);

        // The deadline moves on by the exact block length rather than from now, so the
        // whole-millisecond truncation in sleep does not add drift; 512 samples at 48 kHz are
        // 10.667 ms per block.
        due += blockMs;
        const auto wait = due - juce::Time::getMillisecondCounterHiRes();
        if (wait > 0)
            juce::Thread::sleep ((int) wait);
        else
            due = juce::Time::getMillisecondCounterHiRes(); // fell behind: don't race to catch up
    }
}
} // namespace murok::host
