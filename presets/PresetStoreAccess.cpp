// The operations through which the engine reaches the preset store.

#include "engine/state/PresetStoreAccess.h"

#include "presets/PresetStore.h"

namespace murok
{
// Defined here, where PresetStore is a complete type, so delete runs its destructor; a unique_ptr
// with this deleter can be destroyed where PresetStore is only declared.
void PresetStoreDeleter::operator() (PresetStore* store) const noexcept { delete store; }

// Each call makes a new store, whose constructor creates the folders and installs the factory
// presets.
std::unique_ptr<PresetStore, PresetStoreDeleter> createPresetStore (juce::AudioProcessorValueTreeState& state,
                                                                    const juce::String& productName)
{
    return std::unique_ptr<PresetStore, PresetStoreDeleter> (new PresetStore (state, productName));
}

juce::File getPresetFile (const PresetStore& store, const juce::String& key) { return store.getPresetFile (key); }

juce::StringArray getPresetKeys (const PresetStore& store) { return store.getPresetKeys(); }

bool loadPresetFile (PresetStore& store, const juce::File& file) { return store.loadPresetFile (file); }
} // namespace murok
