// The editor opened and closed over and over while the host automates from a thread of its own:
// run under AddressSanitizer and ThreadSanitizer, nothing may touch a closed editor.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

TEST (EditorStress, OpeningAndClosingFiftyTimesUnderHostAutomation)
{
    MuROKAudioProcessor processor;
    std::atomic<bool> running { true };

    std::thread host ([&] {
        namespace ids = murok::ids;
        const char* automated[] = { ids::bypassOn, ids::grit, ids::clampLinkMode, ids::inGainDb, ids::warm, ids::mode };
        auto& params = processor.apvts;
        int step = 0;
        while (running.load())
        {
            for (auto* id : automated)
                if (auto* p = params.getParameter (id))
                    p->setValueNotifyingHost ((step % 2) == 0 ? 1.0f : 0.0f);
            ++step;
            std::this_thread::yield();
        }
    });

    for (int i = 0; i < 50; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        pump (20); // long enough for a poller tick and the attachments' updates
        editor.reset();
        pump (2);
    }

    running = false;
    host.join();
    pump (20);
}
} // namespace
