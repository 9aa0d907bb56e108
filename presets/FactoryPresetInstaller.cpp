#include "presets/FactoryPresetInstaller.h"

#include "embedded/EmbeddedResources.h"
#include "presets/PresetStore.h"
#include "presets/VerifiedFileWrite.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <sys/stat.h>

std::atomic<std::uint8_t> factoryPresetsWritten { 0 };
std::atomic<bool> factoryInstallFailed { false };

namespace
{
// The file name a preset resource is installed under: its source file name, or one made from the
// resource name when the source name is missing or isn't a ".vrk".
juce::String presetFileNameFor (int index)
{
    const auto* original = BinaryData::originalFilenames[index];
    const auto fromSource =
        original != nullptr
            ? juce::File::createFileWithoutCheckingPath (juce::String::fromUTF8 (original)).getFileName()
            : juce::String();

    if (fromSource.endsWithIgnoreCase (".vrk"))
        return fromSource;

    const juce::String resourceName (BinaryData::namedResourceList[index]);
    const auto stem =
        resourceName.contains ("_vrk") ? resourceName.upToLastOccurrenceOf ("_vrk", false, false) : resourceName;
    return stem.replaceCharacter ('_', ' ').trim() + ".vrk";
}

// One shipped preset onto disk, read back and compared.
bool installPreset (const juce::File& target, const EmbeddedResources::Data& data)
{
    return writeFileViaTemporary (target, data.bytes, (size_t) data.size)
           && fileMatchesData (target, data.bytes, (size_t) data.size);
}

EmbeddedResources::Data dataFor (const ShippedPreset& preset)
{
    const auto byName = EmbeddedResources::named (preset.fileName.toRawUTF8());
    return byName.isEmpty() ? EmbeddedResources::forOriginalFilename (preset.fileName) : byName;
}

// The path with every link resolved, or "" when it can't be resolved.
std::string realPathOf (const juce::File& file)
{
    const std::unique_ptr<char, decltype (&std::free)> resolved (realpath (file.getFullPathName().toRawUTF8(), nullptr),
                                                                 &std::free);
    return resolved != nullptr ? std::string (resolved.get()) : std::string();
}

// What a stale manifest line may remove: a regular ".vrk" file (not a link) whose real path lies in
// the root's own "Factory" folder (itself no link), so an edited manifest or a linked folder never
// reaches the user's presets or anything outside the preset root.
bool isRemovableFactoryFile (const juce::File& root, const juce::File& file)
{
    struct stat own
    {};

    if (! file.getFileName().endsWith (".vrk") || lstat (file.getFullPathName().toRawUTF8(), &own) != 0
        || ! S_ISREG (own.st_mode))
        return false;

    const auto realRoot = realPathOf (root);
    const auto realFactory = realPathOf (root.getChildFile ("Factory"));
    const auto realFile = realPathOf (file);

    return ! realRoot.empty() && realFactory == realRoot + "/Factory" && realFile.size() > realFactory.size() + 1
           && realFile.compare (0, realFactory.size() + 1, realFactory + "/") == 0;
}

void removeStaleFiles (const juce::File& root, const juce::StringArray& oldLines, const juce::StringArray& currentPaths,
                       FactoryInstallReport& report)
{
    for (const auto& line : oldLines)
    {
        const auto path = ShippedPresetManifest::normalisePath (line);

        if (! ShippedPresetManifest::isValidRelativePath (path) || currentPaths.contains (path))
            continue;

        const auto file = root.getChildFile (path);

        if (file.isAChildOf (root) && isRemovableFactoryFile (root, file) && ! file.deleteFile())
            ++report.failedRemovals;
    }
}
} // namespace

void PresetStore::writeFactoryPresets()
{
    std::uint8_t notYet = 0;

    if (! factoryPresetsWritten.compare_exchange_strong (notYet, 1))
        return;

    if (! ensureFolderExists (factoryFolder))
        return;

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (! EmbeddedResources::isPresetResourceName (BinaryData::namedResourceList[i]))
            continue;

        const auto data = EmbeddedResources::named (BinaryData::namedResourceList[i]);

        if (data.isEmpty())
            continue;

        // A failure here is not counted: the installation pass that follows finds and reports it.
        const auto target = factoryFolder.getChildFile (presetFileNameFor (i));

        // A file that already holds the bytes is left alone: every host start and plug-in scan loads
        // the module, and a rewrite costs two syncs and moves the folder's times, which makes every
        // running editor read its preset list again.
        if (fileMatchesData (target, data.bytes, (size_t) data.size))
            continue;

        if (! ensureFolderExists (target.getParentDirectory()))
            continue;

        if (! (target.existsAsFile() ? target : target.getParentDirectory()).hasWriteAccess())
            continue;

        writeFileViaTemporary (target, data.bytes, (size_t) data.size);
    }
}

FactoryInstallReport installShippedPresets (const juce::File& presetRoot, const juce::Array<ShippedPreset>& shipped)
{
    FactoryInstallReport report;

    // Whatever ends the pass, the flag tells how far it got.
    struct RecordOutcome
    {
        ~RecordOutcome() { factoryInstallFailed.store (report.failed()); }
        const FactoryInstallReport& report;
    } recordOutcome { report };

    if (! ensureFolderExists (presetRoot) || ! presetRoot.hasWriteAccess())
    {
        report.failedWrites = 1;
        return report;
    }

    const auto manifest = presetRoot.getChildFile (ShippedPresetManifest::fileName());
    const auto oldLines = ShippedPresetManifest::readLines (manifest);
    juce::StringArray currentPaths;

    for (const auto& preset : shipped)
    {
        const auto path = ShippedPresetManifest::normalisePath (preset.relativePath);

        if (! ShippedPresetManifest::isValidRelativePath (path))
        {
            ++report.failedWrites;
            continue;
        }

        currentPaths.addIfNotAlreadyThere (path);

        const auto data = dataFor (preset);

        if (data.isEmpty())
        {
            ++report.missingResources;
            continue;
        }

        const auto target = presetRoot.getChildFile (path);

        if (! target.isAChildOf (presetRoot))
        {
            ++report.failedWrites;
            continue;
        }

        if (fileMatchesData (target, data.bytes, (size_t) data.size))
            continue;

        if (! installPreset (target, data))
            ++report.failedWrites;
    }

    if (report.missingResources == 0 && report.failedWrites == 0)
        removeStaleFiles (presetRoot, oldLines, currentPaths, report);

    if (report.missingResources == 0 && report.failedWrites == 0 && report.failedRemovals == 0)
    {
        const auto text = ShippedPresetManifest::format (currentPaths);
        const auto utf8 = text.toUTF8(); // points into text, which must outlive the write
        const auto size = utf8.sizeInBytes() - 1;

        // An unchanged manifest is left as it is, so the preset root keeps its modification time
        // and the kept preset lists stay valid.
        report.manifestWritten = fileMatchesData (manifest, utf8.getAddress(), size)
                                 || writeFileViaTemporary (manifest, utf8.getAddress(), size);

        if (! report.manifestWritten)
            ++report.failedWrites;
    }

    return report;
}
