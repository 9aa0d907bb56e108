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

void MessageThreadPoller::timerCallback()
{
    if (onEveryTick)
        onEveryTick();

    if (pending.exchange (false))
        callback();
}
} // namespace Varnok::rt
