#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <vector>

namespace Varnok::rt
{
// Carries notifications from any thread (the audio thread included) to the message thread. A sender
// only stores `pending`; a 16 ms timer on the message thread (its own, or that of the poller it
// follows) consumes it and runs the callback, so any number of raises between two ticks give one
// call.
class MessageThreadPoller final : public juce::Timer
{
public:
    explicit MessageThreadPoller (std::function<void()> callbackToRun);
    ~MessageThreadPoller() override;

    void raise() noexcept { pending.store (true); }
    void timerCallback() override;

    std::atomic<bool> pending { false };

    // Runs on every tick, before the callback, for a look at something that raises no flag. It
    // runs sixty times a second: it must be cheap.
    std::function<void()> onEveryTick;

    // Another poller that ticks right after this one, on this one's timer, instead of on a timer of
    // its own: each wake-up of the message thread then serves both. A follower may remove itself
    // (or be deleted after removing itself) from inside its tick.
    void addFollower (MessageThreadPoller& follower);
    void removeFollower (MessageThreadPoller& follower);

private:
    const std::function<void()> callback;
    std::vector<MessageThreadPoller*> followers;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MessageThreadPoller)
    JUCE_DECLARE_NON_COPYABLE (MessageThreadPoller)
};

// Raises both flags when the scope ends, on any path, unless the normal path already did and
// disarmed it: each parameter change leaves both flags set exactly once.
class ParameterChangeFlagGuard
{
public:
    ParameterChangeFlagGuard (std::atomic<bool>& recomputePending, std::atomic<bool>& pollerPending) noexcept
        : recompute (&recomputePending), poller (&pollerPending)
    {}

    ~ParameterChangeFlagGuard()
    {
        if (armed)
            raiseBoth();
    }

    void raiseAndDisarm() noexcept
    {
        raiseBoth();
        armed = false;
    }

private:
    void raiseBoth() noexcept
    {
        recompute->store (true);
        poller->store (true);
    }

    std::atomic<bool>* recompute;
    std::atomic<bool>* poller;
    bool armed = true;

    JUCE_DECLARE_NON_COPYABLE (ParameterChangeFlagGuard)
};
} // namespace Varnok::rt
