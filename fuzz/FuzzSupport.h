#pragma once

// What every fuzz target needs before its first input: JUCE initialised once for the whole run
// (processors, timers and the message manager expect it) and a HOME of its own, so per-user files
// (presets, settings) land in a scratch folder and never in the developer's own.

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// libFuzzer's entry point, defined by each target.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace murok::fuzz
{
inline void initialiseOnce()
{
    static const auto initialised = [] {
        static std::string home = "/tmp/murok-fuzz-home-XXXXXX";

        if (mkdtemp (home.data()) != nullptr)
        {
            setenv ("HOME", home.c_str(), 1);
            // Not through JUCE: its folder walk must never read a name that is not UTF-8, and the
            // folder scan target leaves such names behind.
            std::atexit ([] {
                std::error_code ignored;
                std::filesystem::remove_all (home, ignored);
            });
        }

        // Held for the whole run; libFuzzer ends the process without unwinding.
        static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
        return juceInitialiser != nullptr;
    }();

    (void) initialised;
}
} // namespace murok::fuzz
