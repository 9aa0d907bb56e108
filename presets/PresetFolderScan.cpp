/*
 * Lists every preset file below a root by reading folders with opendir, readdir and fstatat, and
 * records a stamp for each folder and linked entry it reads when given a stamp vector.
 * findPresetPathsBelow handles an empty, missing or non-folder root, then hands the path to a
 * PresetFolderScan. The scan walks real subfolders depth-first by recursion and queues linked
 * folders first-in-first-out, draining the queue only after each walk returns. One set of device
 * and inode pairs, shared by the whole run, lets each folder be read at most once, which also ends
 * link cycles.
 */
#include "presets/PresetFolderScan.h"

#include "presets/StrictUtf8.h"

#include <deque>
#include <set>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
using FolderIdentity = std::pair<dev_t, ino_t>;

// Case-sensitive: "x.VRK" is not a preset file here, while a file named just ".vrk" passes.
bool isPresetFileName (const std::string& name)
{
    static const std::string suffix (".vrk");
    return name.size() >= suffix.size() && name.compare (name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Closes the folder however the walk leaves it.
struct OpenFolder
{
    explicit OpenFolder (const std::string& path) : handle (opendir (path.c_str())) {}
    ~OpenFolder()
    {
        if (handle != nullptr)
            closedir (handle);
    }
    OpenFolder (const OpenFolder&) = delete;
    OpenFolder& operator= (const OpenFolder&) = delete;

    DIR* handle;
};

class PresetFolderScan
{
public:
    explicit PresetFolderScan (std::vector<PresetFolderStamp>* stampsToNote) : stamps (stampsToNote) {}

    juce::StringArray run (const std::string& rootPath)
    {
        // The root is depth 0 with an empty relative prefix, so its own files are listed by bare
        // name.
        pendingLinks.push_back ({ rootPath, std::string(), 0 });

        while (! pendingLinks.empty())
        {
            const auto next = pendingLinks.front();
            pendingLinks.pop_front();
            walk (next);
        }

        return found;
    }

private:
    struct Folder
    {
        std::string path; // as the file system takes it
        std::string relative; // below the root, "" or ending in "/"
        int depth;
    };

    // Walks one folder and the real folders below it; linked folders wait until the real tree is done.
    void walk (const Folder& folder)
    {
        struct stat info
        {};

        // A folder already seen, for example reached again through a link, is dropped before it is
        // stamped or read, so its files appear under one path only.
        if (stat (folder.path.c_str(), &info) != 0 || ! S_ISDIR (info.st_mode)
            || ! seenFolders.insert ({ info.st_dev, info.st_ino }).second)
            return;

        note (PresetFolderStamp::of (folder.path, info));

        OpenFolder open (folder.path);

        if (open.handle == nullptr)
            return;

        // Entries are checked relative to this descriptor, so their names are never joined to the
        // path for the stat calls.
        const auto descriptor = dirfd (open.handle);

        while (const auto* entry = readdir (open.handle))
        {
            const std::string name (entry->d_name);

            if (name == "." || name == ".." || ! isStrictUtf8 (name.data(), name.size()))
                continue;

            struct stat own
            {
            }, target {};

            // The first stat does not follow links and tells whether the entry itself is a link;
            // the second follows it to what it names.
            if (fstatat (descriptor, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0)
                continue;

            // A dangling link is neither a file nor a folder; its target may come later.
            if (fstatat (descriptor, name.c_str(), &target, 0) != 0)
            {
                // Stamped as missing, so the stamp stops matching once the link's target appears.
                if (S_ISLNK (own.st_mode))
                    note (PresetFolderStamp::of (folder.path + "/" + name));
                continue;
            }

            // A link to a folder is stamped by walk if it is walked, not here.
            if (S_ISLNK (own.st_mode) && ! S_ISDIR (target.st_mode))
                note (PresetFolderStamp::of (folder.path + "/" + name, target));

            if (S_ISREG (target.st_mode))
            {
                if (isPresetFileName (name))
                    found.add (juce::String::fromUTF8 ((folder.relative + name).c_str()));
            }
            else if (S_ISDIR (target.st_mode) && folder.depth < maxPresetFolderDepth)
            {
                // Depths: the root is 0, "Sub" is 1, "Sub/Dir" is 2; a folder at depth 16 still
                // has its files listed, but the folders inside it are not entered.
                const Folder child { folder.path + "/" + name, folder.relative + name + "/", folder.depth + 1 };

                // Queued so every real folder is walked first; a folder reachable both ways keeps
                // its real path, and the later link hits seenFolders.
                if (S_ISLNK (own.st_mode))
                    pendingLinks.push_back (child);
                else
                    walk (child);
            }
        }
    }

    void note (PresetFolderStamp stamp)
    {
        if (stamps != nullptr)
            stamps->push_back (std::move (stamp));
    }

    std::vector<PresetFolderStamp>* stamps;
    std::set<FolderIdentity> seenFolders;
    std::deque<Folder> pendingLinks;
    juce::StringArray found;
};
} // namespace

juce::StringArray findPresetPathsBelow (const juce::File& root, std::vector<PresetFolderStamp>* stamps)
{
    if (root == juce::File())
        return {};

    const auto rootPath = root.getFullPathName().toStdString();

    // A missing root, or a file in its place, still gets a stamp, so a folder created there later
    // no longer matches it.
    if (! root.isDirectory())
    {
        if (stamps != nullptr)
            stamps->push_back (PresetFolderStamp::of (rootPath));
        return {};
    }

    return PresetFolderScan (stamps).run (rootPath);
}
