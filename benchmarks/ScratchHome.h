#pragma once

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

namespace murok::bench
{
// Runs the benchmark with JUCE initialised and HOME in a fresh temporary folder: building a
// processor installs the factory presets, which must stay out of the user's own folders.
template <typename Run>
int runInScratchHome (Run&& run)
{
    std::string home = "/tmp/murok-benchmark-home-XXXXXX";

    if (mkdtemp (home.data()) == nullptr)
        return 1;

    setenv ("HOME", home.c_str(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = run();
    }

    juce::File (home).deleteRecursively();
    return result;
}
} // namespace murok::bench
