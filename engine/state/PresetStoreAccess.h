#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// What the engine needs of the preset store. The store builds on the engine (it reads and writes the
// parameter state), so the engine knows it only as an incomplete type and reaches it through these
// few operations, which presets/PresetStoreAccess.cpp defines. Code that includes the store's own
// header (the editor, the tests) uses the same object through its full class.
class PresetStore;

namespace murok
{
// The longest key, in characters, that names a preset; a longer one names none. Keys come from
// files below the preset root or from a host's saved state, and nothing longer is a real path.
constexpr int maxPresetKeyLength = 1024;

// Deletes a store where its type is complete.
struct PresetStoreDeleter
{
    void operator() (PresetStore* store) const noexcept;
};

// Builds the store of a product on a parameter state: creates its preset folders and installs the
// factory presets, so it touches the disk.
std::unique_ptr<PresetStore, PresetStoreDeleter> createPresetStore (juce::AudioProcessorValueTreeState& state,
                                                                    const juce::String& productName);

// The file a key names (it need not exist), or the empty File when the key is refused.
juce::File getPresetFile (const PresetStore& store, const juce::String& key);

// Every key found on disk, sorted ignoring case.
juce::StringArray getPresetKeys (const PresetStore& store);

// Validates a preset file and makes it the parameter state; on false the parameters are untouched.
bool loadPresetFile (PresetStore& store, const juce::File& file);
} // namespace murok
