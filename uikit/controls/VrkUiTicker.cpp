#include "uikit/controls/VrkUiTicker.h"

#include <algorithm>

VrkUiTicker& VrkUiTicker::getInstance()
{
    static VrkUiTicker instance;
    return instance;
}

VrkUiTicker::~VrkUiTicker() { stopTimer(); }

bool VrkUiTicker::hasClient (const Client* client) const noexcept
{
    return std::find (clients.begin(), clients.end(), client) != clients.end();
}

// A host may build and delete an editor on a thread of its own while holding the message manager
// lock (JUCE's VST3 wrapper on Linux does, before the host's run loop takes over): the lock keeps
// the message thread, and with it every tick, out, so that is as safe as the message thread itself.
void VrkUiTicker::addClient (Client* client)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    if (client == nullptr)
        return;

    if (! hasClient (client))
        clients.push_back (client);

    if (! isTimerRunning())
        startTimer (periodMs);
}

void VrkUiTicker::removeClient (Client* client)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED

    const auto found = std::find (clients.begin(), clients.end(), client);

    if (found != clients.end())
        clients.erase (found);

    if (clients.empty())
        stopTimer();
}

void VrkUiTicker::timerCallback()
{
    // Clients add and remove themselves (and each other) from inside tick: walk a snapshot, and
    // skip whoever has left the live list before its turn. Newcomers start with the next tick.
    const auto snapshot = clients;

    for (auto* client : snapshot)
        if (hasClient (client))
            client->tick();
}
