#pragma once

// The processor the state fuzz targets feed: made and prepared once, as a host does before it
// restores a project, plus the checks every restore must pass.

#include "fuzz/FuzzSupport.h"

#include "engine/processor/MuROKAudioProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace murok::fuzz
{
inline MuROKAudioProcessor& preparedProcessor()
{
    initialiseOnce();
    static auto* processor = [] {
        auto* p = new MuROKAudioProcessor();
        p->prepareToPlay (48000.0, 64);
        return p;
    }();
    return *processor;
}

inline void fail (const char* what)
{
    std::fprintf (stderr, "muROK fuzz check failed: %s\n", what);
    std::abort();
}

// A few blocks of audio after a restore; every sample must come out finite.
inline void processShortly (MuROKAudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    for (int block = 0; block < 2; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                buffer.setSample (ch, i, 0.9f * std::sin (0.07f * (float) (block * 64 + i) + (float) ch));

        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    fail ("the output is not finite");
    }
}

// What a restore that was accepted must leave: every parameter finite, and a saved state that
// reloads as itself (after one reload, which fills a compare state that never had content).
inline void checkAcceptedState (MuROKAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
        if (! std::isfinite (parameter->getValue()))
            fail ("a parameter is not finite");

    juce::MemoryBlock saved, again;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    processor.getStateInformation (again);

    if (saved != again)
        fail ("the saved state does not load back to itself");
}
} // namespace murok::fuzz
