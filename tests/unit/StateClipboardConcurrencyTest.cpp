// The state clipboard and the editor's close requests with several threads at once: run under
// ThreadSanitizer (scripts/tsan.sh), a lock taken in the wrong order or a racing weak reference
// fails here.

#include "editor/MuROKAudioProcessorEditor.h"
#include "editor/StateClipboard.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/MessageLoopWaits.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

TEST (StateClipboardConcurrency, CopyAndPasteBesideHostStateCallsKeepTheLockOrder)
{
    MuROKAudioProcessor first, second;
    MuROKAudioProcessorEditor firstEditor (first), secondEditor (second);
    std::atomic<bool> running { true };

    // The host saving and restoring both instances and switching their slots meanwhile.
    std::thread host ([&] {
        int step = 0;
        while (running.load())
        {
            juce::MemoryBlock state;
            first.getStateInformation (state);
            second.setStateInformation (state.getData(), (int) state.getSize());
            second.copyState (step % 2, 1 - step % 2);
            ++step;
        }
    });

    // Copies from one instance on a thread of their own (a copy touches no component).
    std::thread copier ([&] {
        for (int i = 0; i < 200; ++i)
            EXPECT_TRUE (firstEditor.copySlotState (i % 2));
    });

    int pasted = 0;
    for (int i = 0; i < 200; ++i)
    {
        if (secondEditor.pasteStateIntoSlot (i % 2))
            ++pasted;
        pump (1);
    }

    copier.join();
    running = false;
    host.join();
    murok::test::pumpPostedMessages();

    EXPECT_GT (pasted, 0);
    EXPECT_TRUE (secondEditor.clipboardHoldsPasteableState());
}

TEST (StateClipboardConcurrency, CloseRequestsFromAnotherThreadOnlyCopyTheEditorsWeakReference)
{
    MuROKAudioProcessor processor;

    for (int i = 0; i < 20; ++i)
    {
        auto editor = std::make_unique<MuROKAudioProcessorEditor> (processor);
        std::atomic<bool> go { false };

        std::thread other ([&] {
            while (! go.load())
                std::this_thread::yield();
            editor->closePresetBrowser();
            editor->dismissStateMenu();
        });

        // The message thread takes weak references to the editor at the same moment. The request
        // only copies the one the editor made for itself at construction; JUCE's own set-up makes
        // one too, so this guards the editor against depending on that.
        go = true;
        juce::Component::SafePointer<juce::Component> weak (editor.get());
        juce::Component::SafePointer<MuROKAudioProcessorEditor> weakEditor (editor.get());
        other.join();

        EXPECT_TRUE (murok::test::pumpPostedMessages()); // the requests, carried out
        EXPECT_EQ (weak.getComponent(), editor.get());
        editor.reset();
        EXPECT_EQ (weakEditor.getComponent(), nullptr);
        EXPECT_TRUE (murok::test::pumpPostedMessages()); // nothing posted may reach the gone editor
    }
}
} // namespace
