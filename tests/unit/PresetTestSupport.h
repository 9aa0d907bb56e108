#pragma once

// Shared by the preset tests: a home folder of their own, and parameter access in real units.

#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace presettest
{
// Points HOME at a fresh folder inside the test process's home (or at the given text) for the
// lifetime of the object, so that every test starts with empty preset folders.
class ScopedHome
{
public:
    ScopedHome()
        : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
          folder (juce::File (previous).getNonexistentChildFile ("home", {}, false))
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    explicit ScopedHome (const juce::String& homeText)
        : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
    {
        setenv ("HOME", homeText.toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);

        if (folder != juce::File())
            folder.deleteRecursively (false);
    }

    const juce::File& getFolder() const { return folder; }

private:
    juce::String previous;
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (ScopedHome)
};

inline juce::RangedAudioParameter& parameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* p = state.getParameter (id);
    jassert (p != nullptr);
    return *p;
}

inline float realValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto& p = parameter (state, id);
    return p.convertFrom0to1 (p.getValue());
}

inline void setRealValue (juce::AudioProcessorValueTreeState& state, const juce::String& id, float value)
{
    auto& p = parameter (state, id);
    p.setValueNotifyingHost (p.convertTo0to1 (value));
}

// Every parameter's normalised value, by identifier.
inline std::map<juce::String, float> snapshot (juce::AudioProcessorValueTreeState& state)
{
    std::map<juce::String, float> values;

    for (auto* id : murok::ids::rawParamOrder)
        values[id] = parameter (state, id).getValue();

    return values;
}

inline bool writeText (const juce::File& file, const juce::String& text)
{
    return file.getParentDirectory().createDirectory().wasOk() && file.replaceWithText (text, false, false, nullptr);
}

// A processor (with its preset store) built inside a home folder of its own.
class PresetStoreTest : public ::testing::Test
{
protected:
    ScopedHome home;
    MuROKAudioProcessor processor;
    juce::AudioProcessorValueTreeState& apvts = processor.apvts;
    PresetStore& store = *processor.presetStore;
};
} // namespace presettest
