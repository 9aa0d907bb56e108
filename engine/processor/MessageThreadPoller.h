#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <vector>

namespace Varnok::rt
{
// Carries notifications from any thread (the audio thread included) to the message thread. A sender
// only stores `pending`; a 16 ms tick on the message thread (its own timer's, a window's frames', or
// those of the poller it follows) consumes it and runs the callback, so any number of raises between
// two ticks give one call.
class MessageThreadPoller final : public juce::Timer
{
public:
    explicit MessageThreadPoller (std::function<void()> callbackToRun);
    ~MessageThreadPoller() override;

    void raise() noexcept { pending.store (true); }
    void timerCallback() override;

    // One tick: the look, the callback if raised, then the followers.
    void tick();

    // While a window shows the editor, the poller ticks on that window's frame callback instead:
    // the frame wakes the message thread anyway, and whatever a tick asks to repaint is painted in
    // the same wake-up. Frames come at the display's rate, ticks keep the timer's period on average
    // (a frame that comes early passes without one). The timer stays as a slow watch: when frames
    // stop coming, it ticks on its own again until they return. Call frameTick from the frame
    // callback and stopRidingFrames once the window has gone.
    void frameTick();
    void stopRidingFrames();
    bool isRidingFrames() const noexcept { return ridingFrames; }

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

    static constexpr int watchPeriodMs = 100;
    bool ridingFrames = false;
    int ownPeriodMs = 0;
    double lastFrameMs = 0.0, nextTickDueMs = 0.0;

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
