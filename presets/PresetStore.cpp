#include "presets/PresetStore.h"

#include "presets/FactoryPresetInstaller.h"
#include "userfiles/UserFilesFolder.h"

namespace
{
// Without an application-data folder nothing is ever created.
juce::File findPresetRoot (const juce::String& productName)
{
    const auto base = vrkUserFiles::getUserFilesFolder();

    if (base == juce::File() || productName.isEmpty())
        return {};

    return base.getChildFile (productName).getChildFile ("Presets");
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
