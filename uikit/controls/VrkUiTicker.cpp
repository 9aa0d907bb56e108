#include "uikit/controls/VrkUiTicker.h"

#include <algorithm>

VrkUiTicker& VrkUiTicker::getInstance()
{
    static VrkUiTicker instance;
    return instance;
}

VrkUiTicker::~VrkUiTicker()
{
    stopTimer();
}

bool VrkUiTicker::hasClient (const Client* client) const noexcept
{
    return std::find (clients.begin(), clients.end(), client) != clients.end();
}

void VrkUiTicker::addClient (Client* client)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (client == nullptr)
        return;

    if (! hasClient (client))
        clients.push_back (client);

    if (! isTimerRunning())
        startTimer (periodMs);
}

void VrkUiTicker::removeClient (Client* client)
{
    JUCE_ASSERT_MESSAGE_THREAD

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
