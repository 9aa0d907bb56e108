// The threads a host runs at once: automation and audio on an audio thread, state save and
// restore on a host thread, A/B switches and poller ticks on the message thread. Built with
// ThreadSanitizer (scripts/tsan.sh) this reports any data race; in every build it finds deadlocks.

#include "engine/processor/MuROKAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
TEST (Concurrency, AutomationStateCallsAndSwitchesRunTogetherWithoutRacesOrDeadlocks)
{
    MuROKAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    const auto deadline = juce::Time::getMillisecondCounter() + 1500;

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        auto* gain = processor.apvts.getParameter ("inGainDb");
        auto* grit = processor.apvts.getParameter ("grit");
        float phase = 0.0f;

        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, std::sin (phase += 0.05f));

            gain->setValueNotifyingHost (0.5f + 0.4f * std::sin (phase));
            grit->setValueNotifyingHost (phase > 100.0f ? 1.0f : 0.0f);
            processor.processBlock (buffer, midi);
        }
    });

    std::thread host ([&] {
        while (running)
        {
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        }
    });

    for (int round = 0; juce::Time::getMillisecondCounter() < deadline; ++round)
    {
        if (round % 2 == 0)
            processor.switchToStateB();
        else
            processor.switchToStateA();

        processor.copyState (round % 2, 1 - round % 2);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    running = false;
    audio.join();
    host.join();
    processor.releaseResources();

    EXPECT_GT (processor.stateRevision.load(), 0);
}
} // namespace
