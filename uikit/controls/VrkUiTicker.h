#pragma once

#include "uikit/controls/SmoothStep.h"

#include <juce_events/juce_events.h>

#include <vector>

// One process-wide 16 ms tick for every component that animates by elapsed time (hover fades,
// eased colours, meters). Its timer runs only while at least one client is registered, so an
// editor at rest costs nothing beyond what stays registered. Message thread only, or a thread that
// holds the message manager lock.
class VrkUiTicker final : private juce::Timer
{
public:
    class Client
    {
    public:
        virtual ~Client() = default;

        // Once per tick while registered. A client measures its own progress on JUCE's millisecond
        // counter (a late tick never slows an animation), removes itself when its animation has
        // ended, and always removes itself in its destructor.
        virtual void tick() = 0;
    };

    static constexpr int periodMs = 16;

    static VrkUiTicker& getInstance();

    // Lists the client once, in order of registration; starts the timer if it is idle (a running
    // timer is left alone, so adding never delays the next tick).
    void addClient (Client* client);

    // Removes the client if listed; stops the timer once no client is left.
    void removeClient (Client* client);

    bool isRunning() const noexcept { return isTimerRunning(); }
    bool hasClient (const Client* client) const noexcept;
    int getNumClients() const noexcept { return (int) clients.size(); }

    // Ticks the clients once; the 16 ms timer calls it while any client is registered.
    void timerCallback() override;

    ~VrkUiTicker() override;

private:
    VrkUiTicker() = default;

    std::vector<Client*> clients;

    JUCE_DECLARE_NON_COPYABLE (VrkUiTicker)
};
