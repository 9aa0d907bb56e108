#pragma once

#include <juce_core/juce_core.h>

// A millisecond counter the tests move by hand, for components that time their fades by one.
namespace murok::test
{
inline juce::uint32& testClockNow()
{
    static juce::uint32 now = 0;
    return now;
}

inline juce::uint32 testClock() { return testClockNow(); }
} // namespace murok::test
