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

void MessageThreadPoller::timerCallback()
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
            follower->timerCallback();
}
} // namespace Varnok::rt
