// Preset keys: the files on disk as keys, and keys back to files.

#include "presets/PresetFolderScan.h"
#include "presets/PresetListCache.h"
#include "presets/PresetStore.h"
#include "presets/StrictUtf8.h"

#include "engine/state/PresetStoreAccess.h"

#include <cstring>

namespace
{
const juce::String presetSuffix (".vrk");

juce::String collapseSeparators (juce::String text)
{
    while (text.startsWithChar ('/'))
        text = text.substring (1);

    while (text.contains ("//"))
        text = text.replace ("//", "/");

    return text;
}

// A String holding bytes that are not UTF-8 (raw bytes from a host's state) reads differently to
// different calls: JUCE's replace loops for ever on it, its path walks recurse until the stack
// overflows, and an overlong NUL makes it write past its buffers. Only its raw bytes are looked at.
bool isValidUtf8 (const juce::String& text)
{
    const auto* bytes = text.toRawUTF8();
    return isStrictUtf8 (bytes, std::strlen (bytes));
}

juce::File fileInside (const juce::File& folder, const juce::String& relativePath)
{
    const auto candidate = folder.getChildFile (relativePath + presetSuffix);
    return candidate.isAChildOf (folder) ? candidate : juce::File();
}
} // namespace

juce::String normalisePresetRelativePath (const juce::String& path)
{
    return collapseSeparators (path.trim().replaceCharacter ('\\', '/'));
}

// Keys may come from a host's saved state and manifest lines from an edited file: nothing may climb
// out of the root, name a drive or start at a home folder (a leading "~" makes JUCE's getChildFile
// take the path as absolute on Linux; elsewhere in a path it is an ordinary character).
bool isPlainRelativePresetPath (const juce::String& normalisedPath)
{
    if (! isValidUtf8 (normalisedPath) || normalisedPath.isEmpty() || normalisedPath.startsWithChar ('~')
        || normalisedPath.containsChar (':'))
        return false;

    for (const auto& segment : juce::StringArray::fromTokens (normalisedPath, "/", {}))
        if (segment == "..")
            return false;

    return true;
}

namespace
{
juce::StringArray scanPresetKeys (const PresetStore& store, std::vector<PresetFolderStamp>& stamps)
{
    juce::StringArray keys;
    const auto rootPath = store.presetRoot.getFullPathName();

    for (const auto& path : findPresetPathsBelow (store.presetRoot, &stamps))
    {
        const auto key = path.dropLastCharacters (presetSuffix.length());

        // Only a key that names its own file again is listed, so whatever the list shows loads: a
        // name the key rules read differently (a trailing blank, "\\", ":", "x.VRK.vrk") or a loose
        // preset that a user preset of its name shadows is left out. A file named just ".vrk" has no
        // name to list.
        if (key.isNotEmpty() && store.getPresetFile (key) == juce::File (rootPath + "/" + path))
            keys.add (key);
    }

    keys.sort (true);
    return keys;
}
} // namespace

juce::StringArray PresetStore::getPresetKeys() const { return getPresetList()->keys; }

std::shared_ptr<const PresetListSnapshot> PresetStore::getPresetList() const
{
    return PresetListCache::get (
        presetRoot, [this] (std::vector<PresetFolderStamp>& stamps) { return scanPresetKeys (*this, stamps); });
}

void PresetStore::presetFilesChanged() const { PresetListCache::invalidate (presetRoot); }

juce::File PresetStore::getPresetFile (const juce::String& key) const
{
    if (presetRoot == juce::File() || ! isValidUtf8 (key) || key.length() > murok::maxPresetKeyLength)
        return {};

    auto text = key.trim().replaceCharacter ('\\', '/');

    if (text.endsWithIgnoreCase (presetSuffix))
        text = text.dropLastCharacters (presetSuffix.length()).trim();

    text = collapseSeparators (text);

    if (! isPlainRelativePresetPath (text))
        return {};

    if (! text.containsChar ('/'))
    {
        // A bare name prefers the user folder, then falls back to the root itself.
        const auto userFile = fileInside (userFolder, text);

        if (userFile.existsAsFile())
            return userFile;
    }

    return fileInside (presetRoot, text);
}
