#include "EditorSession.h"

#include <iostream>

namespace murok::host
{
namespace
{
    // Loops the signal through the plug-in at the pace of a sound card, with a slow swell so that the
    // meters keep moving.
    class RealTimePlayer final : public juce::Thread
    {
    public:
        RealTimePlayer (juce::AudioPluginInstance& pluginToUse, const juce::AudioBuffer<float>& signalToLoop,
                        double rate, int blockSize)
            : juce::Thread ("murok-host audio"),
              plugin (pluginToUse),
              signal (signalToLoop),
              sampleRate (rate),
              block (signalToLoop.getNumChannels(), blockSize)
        {}

        void run() override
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

                    const auto swell = (float) (0.55
                                                - 0.45
                                                      * std::cos (juce::MathConstants<double>::twoPi * (double) frames
                                                                  / (sampleRate * 1.5)));
                    for (int ch = 0; ch < block.getNumChannels(); ++ch)
                        block.setSample (ch, i, signal.getSample (ch, position) * swell);
                }

                plugin.processBlock (block, midi);

                due += blockMs;
                const auto wait = due - juce::Time::getMillisecondCounterHiRes();
                if (wait > 0)
                    juce::Thread::sleep ((int) wait);
                else
                    due = juce::Time::getMillisecondCounterHiRes(); // fell behind: don't race to catch up
            }
        }

    private:
        juce::AudioPluginInstance& plugin;
        const juce::AudioBuffer<float>& signal;
        double sampleRate;
        juce::AudioBuffer<float> block;
    };
} // namespace

int playWithEditor (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& signal, double sampleRate,
                    int blockSize, double seconds)
{
    plugin.prepareToPlay (sampleRate, blockSize);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return (std::cerr << "the plug-in made no editor\n", 1);

    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (0); // no title bar: under a bare X server there is no window manager to draw one
    editor->setVisible (true);

    auto* peer = editor->getPeer();
    if (peer == nullptr)
        return (std::cerr << "the editor has no window (is there a display?)\n", 1);

    std::cout << "window " << (juce::pointer_sized_uint) peer->getNativeHandle() << std::endl;

    RealTimePlayer player (plugin, signal, sampleRate, blockSize);
    player.startThread (juce::Thread::Priority::highest);

    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;
    juce::Component::SafePointer<juce::Component> window (editor.get());
    while (window != nullptr && window->isOnDesktop() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    player.stopThread (2000);
    editor.reset();
    plugin.releaseResources();
    return 0;
}
} // namespace murok::host
