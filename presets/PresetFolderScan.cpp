#include "presets/PresetFolderScan.h"

#include <deque>
#include <filesystem>
#include <set>
#include <string>

namespace
{
std::string canonicalPath (const juce::File& folder)
{
    std::error_code error;
    const auto path = std::filesystem::canonical (std::filesystem::u8path (folder.getFullPathName().toRawUTF8()), error);
    return error ? std::string() : path.u8string();
}

bool isPresetFileName (const juce::String& fileName)
{
    return fileName.matchesWildcard ("*.vrk", ! juce::File::areFileNamesCaseSensitive());
}

class PresetFolderScan
{
public:
    juce::Array<juce::File> run (const juce::File& root)
    {
        pendingLinks.push_back (root);

        while (! pendingLinks.empty())
        {
            const auto next = pendingLinks.front();
            pendingLinks.pop_front();
            walk (next);
        }

        return found;
    }

private:
    // Walks one folder and the real folders below it; linked folders wait until the real tree is done.
    void walk (const juce::File& folder)
    {
        const auto key = canonicalPath (folder);

        if (key.empty() || ! seenFolders.insert (key).second)
            return;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            const auto file = entry.getFile();

            if (! entry.isDirectory())
            {
                // A dangling link is no file.
                if (isPresetFileName (file.getFileName()) && file.existsAsFile())
                    found.add (file);
            }
            else if (file.isSymbolicLink())
            {
                pendingLinks.push_back (file);
            }
            else
            {
                walk (file);
            }
        }
    }

    std::set<std::string> seenFolders;
    std::deque<juce::File> pendingLinks;
    juce::Array<juce::File> found;
};
} // namespace

juce::Array<juce::File> findPresetFilesBelow (const juce::File& root)
{
    if (root == juce::File() || ! root.isDirectory())
        return {};

    return PresetFolderScan().run (root);
}
