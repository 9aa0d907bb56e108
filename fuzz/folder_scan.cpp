// The preset folder scan over trees a user (or another program) may leave in the preset root: names
// of any bytes, links to folders and files inside and outside the root, any depth, an edited
// shipped-presets manifest, and things that are no files (FIFOs, sockets, links to endless devices,
// dangling links, link loops) at preset names and at the names of the manifest, the default
// preset, the interface-size settings and the shortcut preference. Whatever the tree holds:
// - the scan and an installation pass end, neither crash nor touch anything outside the preset root;
// - every listed key is listed once and names, through PresetStore::getPresetFile, the regular file
//   it was listed for, and a listed file holding a real preset loads;
// - a preset name that is no regular file never loads, and a settings or preference name that is
//   no regular file reads as no file;
// - an installation pass removes nothing but regular ".vrk" files of the root's own "Factory" folder.
// Nothing here may block: a FIFO opened for reading waits for a writer, and /dev/zero never ends.
//
// Input: a list of operations, each starting with an operation byte.
//   0 folder:   parent, name         a folder below a folder made so far (0 = root, 1 = User, 2 = Factory)
//   1 file:     parent, name, kind   a file; kind selects a factory preset's bytes, or junk
//   2 folder link: parent, name, target    to a folder made so far, or (target 255) outside the root
//   3 file link:   parent, name, target    to a file made so far, or (target 255) outside the root
//   4 manifest line: name                  a line of the shipped-presets manifest
//   5 no file:  parent, name, kind   a FIFO, socket, device link, dangling link, link loop or folder
//   6 no file at a per-user name: which, kind   at the manifest (0), the default preset (1), the
//                                               interface-size settings (2), the shortcut preference (3)
// A name is a length byte and that many raw bytes ("/" and NUL become "_"); a length byte with its
// top bit set also appends ".vrk".

#include "FuzzSupport.h"

#include "embedded/EmbeddedResources.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/FactoryPresetInstaller.h"
#include "presets/PresetStore.h"
#include "presets/ShippedPresetManifest.h"
#include "uikit/rescale/SizeSettings.h"
#include "uikit/shortcuts/ShortcutPreference.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

[[noreturn]] void fail (const char* what, const std::string& detail)
{
    std::fprintf (stderr, "muROK fuzz check failed: %s\n%s\n", what, detail.c_str());
    std::abort();
}

class Input
{
public:
    Input (const uint8_t* d, size_t s) : data (d), size (s) {}

    bool empty() const { return position >= size; }
    uint8_t byte() { return position < size ? data[position++] : 0; }

    std::string name()
    {
        const auto length = byte();
        std::string text;

        for (int i = 0; i < (length & 0x3f) + 1 && ! empty(); ++i)
        {
            const auto c = (char) byte();
            text += (c == '/' || c == 0) ? '_' : c;
        }

        if (text == "." || text == "..")
            text += "_";

        return (length & 0x80) != 0 ? text + ".vrk" : text;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

std::vector<EmbeddedResources::Data> factoryPresets()
{
    std::vector<EmbeddedResources::Data> presets;

    for (const auto& preset : makeShippedPresetList())
        presets.push_back (EmbeddedResources::forOriginalFilename (preset.fileName));

    return presets;
}

// Writes a regular file, never through a link, and never into a FIFO (whose opening would wait).
void writeBytes (const fs::path& path, const void* data, size_t size)
{
    const auto descriptor =
        open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);

    if (descriptor < 0)
        return;

    struct stat info
    {};

    if (fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode))
        if (write (descriptor, data, size) != (ssize_t) size)
            fail ("could not write", path.string());

    close (descriptor);
}

bool isRegularFile (const fs::path& path)
{
    struct stat info
    {};
    return stat (path.c_str(), &info) == 0 && S_ISREG (info.st_mode);
}

// Something that is no file at path; false when the name is taken or too long for a socket.
bool makeNoFile (const fs::path& path, uint8_t kind)
{
    std::error_code error;

    switch (kind % 8)
    {
        case 0:
            return mkfifo (path.c_str(), 0644) == 0;
        case 1:
        {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;

            if (path.string().size() >= sizeof (address.sun_path))
                return false;

            std::memcpy (address.sun_path, path.c_str(), path.string().size() + 1);
            const auto descriptor = socket (AF_UNIX, SOCK_STREAM, 0);
            const bool bound =
                descriptor >= 0 && bind (descriptor, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0;

            if (descriptor >= 0)
                close (descriptor);

            return bound;
        }
        case 2:
            return symlink ("/dev/zero", path.c_str()) == 0;
        case 3:
            return symlink ("/dev/urandom", path.c_str()) == 0;
        case 4:
            return symlink ("/dev/null", path.c_str()) == 0;
        case 5:
            return symlink ((path.parent_path() / "nowhere" / path.filename()).c_str(), path.c_str()) == 0;
        case 6:
            return symlink (path.filename().c_str(), path.c_str()) == 0;
        default:
            return fs::create_directory (path, error);
    }
}

std::string readBytes (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

// Every entry below a folder, links not followed: its kind and, for regular files, its bytes.
std::map<std::string, std::string> entriesBelow (const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    std::error_code error;

    for (fs::recursive_directory_iterator i (folder, error), end; ! error && i != end; i.increment (error))
    {
        const auto status = i->symlink_status();
        const auto key = i->path().string();

        if (fs::is_symlink (status))
            entries[key] = "link:" + fs::read_symlink (i->path(), error).string();
        else if (fs::is_directory (status))
            entries[key] = "folder";
        else if (fs::is_regular_file (status))
            entries[key] = "file:" + readBytes (i->path());
        else
            entries[key] = "no file";
    }

    return entries;
}

// The root and what lies beside it; the processor (and its store) is made once for the run.
struct Scene
{
    Scene()
        : processor (new MuROKAudioProcessor()),
          store (*processor->presetStore),
          root (store.presetRoot.getFullPathName().toStdString()),
          outside (fs::path (root).parent_path() / "Outside"),
          settings (vrkRescale::getSettingsFile ("Rescale-muROK").getFullPathName().toStdString()),
          preference (vrkUiShortcuts::getPreferenceFile ("muROK").getFullPathName().toStdString()),
          presets (factoryPresets())
    {}

    MuROKAudioProcessor* processor;
    PresetStore& store;
    fs::path root;
    fs::path outside;
    fs::path settings;
    fs::path preference;
    std::vector<EmbeddedResources::Data> presets;
};

Scene& scene()
{
    murok::fuzz::initialiseOnce();
    static auto* made = new Scene();
    return *made;
}

void resetTrees (Scene& s)
{
    std::error_code error;
    fs::remove_all (s.root, error);
    fs::remove_all (s.outside, error);
    fs::remove_all (s.settings, error);
    fs::remove_all (s.preference, error);
    fs::create_directories (s.root / "User");
    fs::create_directories (s.root / "Factory");
    fs::create_directories (s.outside / "Sub");
    writeBytes (s.outside / "Kept.vrk", s.presets[0].bytes, (size_t) s.presets[0].size);
    writeBytes (s.outside / "notes.txt", "notes", 5);
    writeBytes (s.outside / "Sub" / "Deep.vrk", "x", 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& s = scene();
    resetTrees (s);

    std::vector<fs::path> folders { s.root, s.root / "User", s.root / "Factory" };
    std::vector<fs::path> files { s.outside / "Kept.vrk" };
    std::string manifest;
    std::vector<fs::path> noFiles;
    int noFileAtManifest = -1;
    const auto manifestPath = s.root / ShippedPresetManifest::fileName().toStdString();
    Input input (data, size);

    for (int operation = 0; operation < 256 && ! input.empty(); ++operation)
    {
        const auto code = input.byte() % 7;

        if (code == 6)
        {
            const auto which = input.byte() % 4;
            const auto kind = input.byte();

            if (which == 0)
            {
                noFileAtManifest = kind; // once the fuzzed manifest is written
                continue;
            }

            const auto& at = which == 1 ? s.root / "Factory" / "Default.vrk" : which == 2 ? s.settings : s.preference;
            std::error_code error;
            fs::remove_all (at, error);

            if (makeNoFile (at, kind))
                noFiles.push_back (at);

            continue;
        }

        const auto parent = folders[input.byte() % folders.size()];
        const auto path = parent / input.name();
        std::error_code error;

        if (code == 0)
        {
            if (fs::create_directory (path, error))
                folders.push_back (path);
        }
        else if (code == 1)
        {
            const auto kind = input.byte();
            const auto& preset = s.presets[kind % s.presets.size()];

            if (kind < 200)
                writeBytes (path, preset.bytes, (size_t) preset.size);
            else
                writeBytes (path, "<MuRokParams/>", 14);

            files.push_back (path);
        }
        else if (code == 2)
        {
            const auto target = input.byte();
            fs::create_directory_symlink (target == 255 ? s.outside : folders[target % folders.size()], path, error);
        }
        else if (code == 3)
        {
            const auto target = input.byte();
            fs::create_symlink (target == 255 ? s.outside / "notes.txt" : files[target % files.size()], path, error);
        }
        else if (code == 4)
        {
            manifest += path.lexically_relative (s.root).string() + "\n";
        }
        else if (makeNoFile (path, input.byte()))
        {
            noFiles.push_back (path);
        }
    }

    const auto outsideBefore = entriesBelow (s.outside);

    // Every listed key names its own regular file inside the root, once; a real preset loads.
    const auto keys = s.store.getPresetKeys();
    std::set<juce::String> seen;

    for (const auto& key : keys)
    {
        if (! seen.insert (key).second)
            fail ("a key is listed twice", key.toStdString());

        const auto file = s.store.getPresetFile (key);
        const auto expected = s.root / (key.toStdString() + ".vrk");

        if (file == juce::File() || file.getFullPathName().toStdString() != expected.string())
            fail ("a listed key names another file", key.toStdString());

        struct stat info
        {};
        if (stat (expected.c_str(), &info) != 0 || ! S_ISREG (info.st_mode))
            fail ("a listed key names no regular file", key.toStdString());

        const auto bytes = readBytes (expected);
        const auto isRealPreset = std::any_of (s.presets.begin(), s.presets.end(), [&bytes] (const auto& p) {
            return bytes.size() == (size_t) p.size && std::memcmp (bytes.data(), p.bytes, bytes.size()) == 0;
        });

        if (isRealPreset && ! s.store.loadPresetFile (file))
            fail ("a listed preset does not load", key.toStdString());
    }

    // What is no file never loads as a preset, and reads as no settings and no preference.
    for (const auto& path : noFiles)
        if (! isRegularFile (path) && s.store.loadPresetFile (juce::File (path.string())))
            fail ("something that is no file loads as a preset", path.string());

    if (! isRegularFile (s.settings) && vrkRescale::readStoredPercent ("Rescale-muROK") != 100)
        fail ("settings that are no file give a size", s.settings.string());

    std::atomic<int> shortcutWord { 1 };

    if (! isRegularFile (s.preference) && vrkUiShortcuts::readPreference (shortcutWord, "muROK"))
        fail ("a preference that is no file is read", s.preference.string());

    // An installation pass with the fuzzed manifest removes only regular factory preset files.
    writeBytes (manifestPath, manifest.data(), manifest.size());

    if (noFileAtManifest >= 0)
    {
        std::error_code error;
        fs::remove_all (manifestPath, error);
        makeNoFile (manifestPath, (uint8_t) noFileAtManifest);
    }

    const auto rootBefore = entriesBelow (s.root);
    const auto factory = (s.root / "Factory").string() + "/";
    installShippedPresets (s.store.presetRoot, makeShippedPresetList());
    const auto rootAfter = entriesBelow (s.root);

    for (const auto& [path, what] : rootBefore)
    {
        if (rootAfter.count (path) != 0)
            continue;

        const bool removable =
            what.rfind ("file:", 0) == 0 && fs::path (path).extension() == ".vrk" && path.rfind (factory, 0) == 0;

        if (! removable)
            fail ("an installation pass removed what it may not", path);
    }

    if (entriesBelow (s.outside) != outsideBefore)
        fail ("something outside the preset root changed", manifest);

    return 0;
}
