/*
 * Runs the plug-in live with its editor open. It prepares the plug-in, shows the editor as a
 * desktop window, prints the window id, and feeds the signal from a RealTimePlayer thread while
 * the message loop runs in 50 ms slices. Teardown stops the player before deleting the editor and
 * releasing the plug-in.
 */
#include "EditorSession.h"
#include "RealTimePlayer.h"

#include <iostream>

namespace murok::host
{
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
    // The SafePointer turns null once the editor is deleted, so closing the window ends the loop
    // early.
    juce::Component::SafePointer<juce::Component> window (editor.get());
    while (window != nullptr && window->isOnDesktop() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    // The audio thread is stopped first, so it is no longer processing when the editor goes and
    // the plug-in's resources are released.
    player.stopThread (2000);
    editor.reset();
    plugin.releaseResources();
    return 0;
}
} // namespace murok::host
