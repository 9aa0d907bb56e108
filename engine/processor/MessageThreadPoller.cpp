#include "engine/processor/MessageThreadPoller.h"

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

void MessageThreadPoller::addFollower (MessageThreadPoller& follower) { followers.add (&follower); }

void MessageThreadPoller::removeFollower (MessageThreadPoller& follower) { followers.remove (&follower); }

void MessageThreadPoller::timerCallback()
{
    if (onEveryTick)
        onEveryTick();

    if (pending.exchange (false))
        callback();

    followers.call ([] (MessageThreadPoller& follower) { follower.timerCallback(); });
}
} // namespace Varnok::rt
