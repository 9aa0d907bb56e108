// The preset folder scan over trees a user (or another program) may leave in the preset root: names
// of any bytes, links to folders and files inside and outside the root, any depth, and an edited
// shipped-presets manifest. Whatever the tree holds:
// - the scan and an installation pass neither crash nor touch anything outside the preset root;
// - every listed key is listed once and names, through PresetStore::getPresetFile, the regular file
//   it was listed for, and a listed file holding a real preset loads;
// - an installation pass removes nothing but regular ".vrk" files of the root's own "Factory" folder.
//
// Input: a list of operations, each starting with an operation byte.
//   0 folder:   parent, name         a folder below a folder made so far (0 = root, 1 = User, 2 = Factory)
//   1 file:     parent, name, kind   a file; kind selects a factory preset's bytes, or junk
//   2 folder link: parent, name, target    to a folder made so far, or (target 255) outside the root
//   3 file link:   parent, name, target    to a file made so far, or (target 255) outside the root
//   4 manifest line: name                  a line of the shipped-presets manifest
// A name is a length byte and that many raw bytes ("/" and NUL become "_"); a length byte with its
// top bit set also appends ".vrk".

#include "FuzzSupport.h"

#include "embedded/EmbeddedResources.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/FactoryPresetInstaller.h"
#include "presets/PresetStore.h"
#include "presets/ShippedPresetManifest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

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

void writeBytes (const fs::path& path, const void* data, size_t size)
{
    std::ofstream out (path, std::ios::binary);
    out.write (static_cast<const char*> (data), (std::streamsize) size);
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
        else
            entries[key] = "file:" + readBytes (i->path());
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
          presets (factoryPresets())
    {}

    MuROKAudioProcessor* processor;
    PresetStore& store;
    fs::path root;
    fs::path outside;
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
    Input input (data, size);

    for (int operation = 0; operation < 256 && ! input.empty(); ++operation)
    {
        const auto code = input.byte() % 5;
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
        else
        {
            manifest += path.lexically_relative (s.root).string() + "\n";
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

    // An installation pass with the fuzzed manifest removes only regular factory preset files.
    writeBytes (s.root / ShippedPresetManifest::fileName().toStdString(), manifest.data(), manifest.size());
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
