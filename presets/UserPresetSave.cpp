// Saving the current parameters as a user preset.

#include "presets/PresetFileWriter.h"
#include "presets/PresetNameRules.h"
#include "presets/PresetStore.h"
#include "userfiles/AtomicFileWrite.h"

namespace
{
bool isNonEmptyFile (const juce::File& file) { return file.existsAsFile() && file.getSize() > 0; }
} // namespace

PresetSaveResult PresetStore::saveUserPreset (const juce::String& name, juce::String& savedKey)
{
    savedKey.clear();

    juce::String cleanedName, errorText;

    if (! sanitisePresetName (name, cleanedName, errorText))
        return { 1,
                 errorText.isNotEmpty() ? errorText : "This preset name can't be used. Please choose another name." };

    const auto key = "User/" + cleanedName;
    const auto file = getPresetFile (key);

    if (file == juce::File() || ! file.isAChildOf (userFolder))
        return { 1, "Invalid user preset path." };

    const auto written = writeStateToFile (file);

    if (! written.wasSaved())
        return written;

    if (! isNonEmptyFile (file))
        return { 6, "We couldn't save your preset. Please try again." };

    savedKey = key;
    return {};
}

PresetSaveResult PresetStore::prepareTargetFolder (const juce::File& target) const
{
    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return { 2, "Failed to create preset parent directory." };

    // The temporary file is made in the folder, so the folder must be writable even when the target
    // exists (POSIX needs that to replace a file; JUCE on Windows counts every folder as writable).
    if (! folder.hasWriteAccess() || (target.existsAsFile() && ! target.hasWriteAccess()))
        return { 3, "Write access denied for preset target." };

    return {};
}

PresetSaveResult PresetStore::writeStateToFile (const juce::File& target)
{
    const auto prepared = prepareTargetFolder (target);

    if (! prepared.wasSaved())
        return prepared;

    const auto preset = createPresetXml (apvts);

    if (preset == nullptr)
        return { 7, "Could not serialise preset state." };

    // The target is touched only by the final rename; a failed write leaves the old preset whole.
    const auto bytes = presetFileBytes (*preset);

    const auto written = vrkUserFiles::writeFileAtomically (target, bytes.getData(), bytes.getSize());
    presetFilesChanged();

    switch (written)
    {
        case vrkUserFiles::AtomicWriteResult::temporaryNotCreated:
            return { 4, "Failed to open temporary preset file." };
        case vrkUserFiles::AtomicWriteResult::writeFailed:
            return { 5, "Failed while writing temporary preset file." };
        case vrkUserFiles::AtomicWriteResult::notReplaced:
            return { 6, "Failed to replace preset target with temporary file." };
        case vrkUserFiles::AtomicWriteResult::written:
            break;
    }

    if (! isNonEmptyFile (target))
        return { 6, "Preset file missing after commit." };

    return {};
}
