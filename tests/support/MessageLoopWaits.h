#pragma once

// Waiting on the message thread in tests: a test waits for the condition it checks, not for a time.

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace murok::test
{
// Generous for a loaded CI machine: it only matters when the condition never comes, and a test that
// hangs is still stopped by ctest's timeout.
constexpr int defaultDeadlineMs = 20000;

// Runs the message loop (timers, async updates, posted messages) for ms milliseconds. Only for a
// test that shows that something does not happen; say there why the time is enough.
inline void pumpMessages (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

// Runs the message loop until done() is true or timeoutMs has passed; returns done().
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = defaultDeadlineMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    while (! done())
    {
        if ((juce::int32) (juce::Time::getMillisecondCounter() - deadline) >= 0)
            return done();

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

// Runs the message loop until every message posted before the call has been delivered (the loop
// delivers them in order): a Button::triggerClick's click, a TextEditor's posted key callbacks.
inline bool pumpPostedMessages (int timeoutMs = defaultDeadlineMs)
{
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    return pumpUntil ([delivered] { return *delivered; }, timeoutMs);
}
} // namespace murok::test
