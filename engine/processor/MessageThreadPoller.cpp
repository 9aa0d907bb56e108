#include "engine/processor/MessageThreadPoller.h"

#include <algorithm>

namespace Varnok::rt
{
MessageThreadPoller::MessageThreadPoller (std::function<void()> callbackToRun) : callback (std::move (callbackToRun))
{
    jassert (callback != nullptr);
}

MessageThreadPoller::~MessageThreadPoller()
{
    stopTimer();
    pending.store (false);
}

void MessageThreadPoller::addFollower (MessageThreadPoller& follower)
{
    if (std::find (followers.begin(), followers.end(), &follower) == followers.end())
        followers.push_back (&follower);
}

void MessageThreadPoller::removeFollower (MessageThreadPoller& follower)
{
    followers.erase (std::remove (followers.begin(), followers.end(), &follower), followers.end());
}

void MessageThreadPoller::frameTick()
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    lastFrameMs = now;

    // Only a running poller rides: a stopped one (even one stopped while riding) stays stopped.
    if (! isTimerRunning())
    {
        ridingFrames = false;
        return;
    }

    if (! ridingFrames)
    {
        ridingFrames = true;
        ownPeriodMs = getTimerInterval();
        nextTickDueMs = now;
    }

    if (getTimerInterval() != watchPeriodMs)
        startTimer (watchPeriodMs);

    // A frame up to a quarter period early still ticks; one earlier waits for the next frame.
    const auto period = (double) ownPeriodMs;
    if (now < nextTickDueMs - period * 0.25)
        return;

    // On schedule on average, without a burst to catch up after frames paused.
    nextTickDueMs = juce::jmax (nextTickDueMs + period, now);
    tick();
}

void MessageThreadPoller::stopRidingFrames()
{
    if (! ridingFrames)
        return;

    ridingFrames = false;
    if (isTimerRunning())
        startTimer (ownPeriodMs);
}

void MessageThreadPoller::timerCallback()
{
    if (ridingFrames)
    {
        // Frames still come: they tick.
        if (juce::Time::getMillisecondCounterHiRes() - lastFrameMs < watchPeriodMs / 2)
            return;

        // They stopped (the window hid or went): tick on the own period until they return.
        if (getTimerInterval() != ownPeriodMs)
            startTimer (ownPeriodMs);
    }

    tick();
}

void MessageThreadPoller::tick()
{
    // A follower may be deleted from inside its own look or callback: touch nothing of it after that.
    const juce::WeakReference<MessageThreadPoller> alive (this);

    if (onEveryTick)
        onEveryTick();

    if (alive == nullptr)
        return;

    if (pending.exchange (false))
        callback();

    if (alive == nullptr)
        return;

    // Followers leave (and go) from inside their ticks: walk a snapshot, skipping whoever has left.
    if (followers.empty())
        return;

    const auto snapshot = followers;

    for (auto* follower : snapshot)
        if (std::find (followers.begin(), followers.end(), follower) != followers.end())
            follower->tick();
}
} // namespace Varnok::rt
