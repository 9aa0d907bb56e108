#pragma once

#include "presets/PresetSaveResult.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class PresetListSnapshot;

// The preset folders of one product (<application data>/Varnok/<product>/Presets with its "Factory"
// and "User" folders) and the operations that turn keys into files and read and write preset files.
// A key is a file's path relative to the preset root, "/"-separated, without ".vrk".
//
// When the application-data folder can't be found the folders stay empty files: nothing is created
// and every operation fails cleanly.
class PresetStore
{
public:
    PresetStore (juce::AudioProcessorValueTreeState& state, const juce::String& productName);

    // Every key found on disk, sorted ignoring case. The folders are scanned again only when they
    // changed (PresetListCache.h).
    juce::StringArray getPresetKeys() const;

    // The same keys with the orders the editor shows them in, shared by every instance.
    std::shared_ptr<const PresetListSnapshot> getPresetList() const;

    // This process changed preset files: the next listing scans again.
    void presetFilesChanged() const;

    // The file a key names (it need not exist), or the empty File when the key is refused.
    juce::File getPresetFile (const juce::String& key) const;

    // Validates a preset file and makes it the parameter state; bypass keeps its value. On false the
    // parameters are untouched.
    bool loadPresetFile (const juce::File& file);

    // Appends a "PARAM" with the parameter's default unless the tree already has one for that id.
    void addDefaultParamIfMissing (juce::ValueTree& tree, const juce::String& paramId) const;

    // Saves the current parameters as "User/<cleaned name>"; the key is set only on success.
    PresetSaveResult saveUserPreset (const juce::String& name, juce::String& savedKey);

    // Code 0, 2 (folder not created) or 3 (no write access).
    PresetSaveResult prepareTargetFolder (const juce::File& target) const;

    // Writes the current parameter state as a preset file through a temporary file.
    PresetSaveResult writeStateToFile (const juce::File& target);

    // Writes every embedded factory preset that is missing from factoryFolder or differs there;
    // only the first call in the loaded module does anything (FactoryPresetInstaller.cpp).
    void writeFactoryPresets();

    juce::AudioProcessorValueTreeState& apvts;
    const juce::File presetRoot;
    const juce::File factoryFolder;
    const juce::File userFolder;

private:
    void createFolders() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetStore)
};

// Trims, turns "\" into "/", drops leading "/" and collapses "//".
juce::String normalisePresetRelativePath (const juce::String& path);

// For a normalised path: valid UTF-8, not empty, not starting at a home folder ("~"), no drive
// (":") and no ".." segment. Keys and shipped-preset manifest lines both obey it.
bool isPlainRelativePresetPath (const juce::String& normalisedPath);
