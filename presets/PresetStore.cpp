#include "presets/PresetStore.h"

#include "presets/FactoryPresetInstaller.h"

namespace
{
// Without a home folder JUCE answers with a path at the file-system root ("/.config" on Linux);
// that counts as not found, so nothing is ever created there.
juce::File findApplicationDataFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    if (folder.getFullPathName().isEmpty())
        return {};

    const auto parent = folder.getParentDirectory();

    if (parent == parent.getParentDirectory() || ! parent.isDirectory())
        return {};

    return folder;
}

juce::File findPresetRoot (const juce::String& productName)
{
    const auto base = findApplicationDataFolder();

    if (base == juce::File() || productName.isEmpty())
        return {};

    return base.getChildFile ("Varnok").getChildFile (productName).getChildFile ("Presets");
}

juce::File subFolder (const juce::File& root, const char* name)
{
    return root == juce::File() ? juce::File() : root.getChildFile (name);
}
} // namespace

PresetStore::PresetStore (juce::AudioProcessorValueTreeState& state, const juce::String& productName)
    : apvts (state),
      presetRoot (findPresetRoot (productName)),
      factoryFolder (subFolder (presetRoot, "Factory")),
      userFolder (subFolder (presetRoot, "User"))
{
    createFolders();

    // Failures are recorded in factoryInstallFailed; the store works either way.
    writeFactoryPresets();
    installShippedPresets (presetRoot, makeShippedPresetList());
}

void PresetStore::createFolders() const
{
    if (presetRoot == juce::File())
        return;

    // Failures show later as keys that name missing files.
    presetRoot.createDirectory();
    factoryFolder.createDirectory();
    userFolder.createDirectory();
}
