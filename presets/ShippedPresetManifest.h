#pragma once

#include <juce_core/juce_core.h>

// The factory presets this version ships, and the manifest in the preset root that remembers which
// files the last complete installation put there, so a later version can remove the ones it
// no longer ships. Nothing outside what a manifest listed is ever deleted.
struct ShippedPreset
{
    juce::String fileName; // "808 Texture.vrk": the source file name of the embedded preset
    juce::String relativePath; // "Factory/808 Texture.vrk": where it goes below the preset root
};

// The fifteen factory presets, in their fixed order.
juce::Array<ShippedPreset> makeShippedPresetList();

namespace ShippedPresetManifest
{
// ".Varnok-shipped-presets-v1.txt", directly in the preset root.
const juce::String& fileName();

// normalisePresetRelativePath, then without "." segments: JUCE drops them when it resolves a
// path, so "./User/A.vrk" must be judged as the "User/A.vrk" it names.
juce::String normalisePath (const juce::String& path);

// For a normalised path: a plain relative path as keys are (isPlainRelativePresetPath: no "~"
// home folder, drive or ".."), below a folder of the root, not a folder itself, and never into the
// user's presets.
bool isValidRelativePath (const juce::String& normalisedPath);

// A manifest of fifteen lines is under a kilobyte; anything past this is not one.
inline constexpr size_t maxManifestBytes = 1 << 20;

// Every line of the manifest, empty ones included; none when it doesn't exist, is not a regular
// file (a FIFO, a device, a folder) or is larger than maxManifestBytes.
juce::StringArray readLines (const juce::File& manifest);

// The manifest's content for these paths: sorted naturally ignoring case, each ended by "\n".
juce::String format (juce::StringArray paths);
} // namespace ShippedPresetManifest
