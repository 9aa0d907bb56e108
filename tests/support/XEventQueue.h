#pragma once

namespace murok::test
{
// JUCE reads the X server's events only when the connection's socket has bytes to read. Events that
// an X round trip (a focus query, a paint) has already pulled into Xlib's queue wait there for the
// next bytes, however long the message loop runs. This hands them to JUCE now.
void handleQueuedXEvents();
} // namespace murok::test
