#pragma once

// Keyboard focus in a real window. Its focus arrives from the X server as events, which JUCE turns
// into a focus change of its own (to the window's last focused component, or its content) whenever
// it handles them: a test that types goes on only once the focus has stayed on its target.

#include "support/MessageLoopWaits.h"
#include "support/XEventQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace murok::test
{
// Gives peer's window the system's focus and waits until JUCE has handled its focus-in, which puts
// the keyboard focus inside the window. A focus-in that an X round trip has already pulled into
// Xlib's queue would otherwise wait there and move the focus at some later moment of the test.
inline bool takeWindowFocus (juce::ComponentPeer& peer)
{
    return pumpUntil ([&] {
        handleQueuedXEvents();
        if (peer.getComponent().hasKeyboardFocus (true))
            return true;

        peer.grabFocus();
        return false;
    });
}

// Gives target the focus, again whenever it is taken away, until it has kept it for quietMs in a
// row. quietMs is only how long nothing may move it; the wait itself has the generous deadline.
inline bool holdKeyboardFocus (juce::Component& target, juce::uint32 quietMs = 150)
{
    auto heldSince = juce::Time::getMillisecondCounter();

    return pumpUntil ([&] {
        handleQueuedXEvents();
        const auto now = juce::Time::getMillisecondCounter();

        if (! target.hasKeyboardFocus (false))
        {
            target.grabKeyboardFocus();
            heldSince = now;
            return false;
        }

        return now - heldSince >= quietMs;
    });
}
} // namespace murok::test
