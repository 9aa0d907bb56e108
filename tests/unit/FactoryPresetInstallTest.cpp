// Installation of the factory presets into the user's preset folders: what the first processor
// leaves in a fresh home, what later ones repair, what stale-file removal may touch, and how a
// failing pass leaves things.

#include "embedded/EmbeddedResources.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/FactoryPresetInstaller.h"
#include "presets/PresetStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <thread>
#include <unistd.h>

namespace
{
// The exact text a complete pass must leave in the manifest: one line per shipped preset, relative
// to the preset root, each ending in "\n". Tests compare the whole file text against it, so the
// order, the separators and the final newline all count.
const char* const expectedManifest = "Factory/808 Texture.vrk\n"
                                     "Factory/All Lights On.vrk\n"
                                     "Factory/Colourful Master Bus.vrk\n"
                                     "Factory/Default.vrk\n"
                                     "Factory/Drum Bus.vrk\n"
                                     "Factory/Guitar Push.vrk\n"
                                     "Factory/Instrument Bus Is Safe.vrk\n"
                                     "Factory/Kick Drum Helper.vrk\n"
                                     "Factory/Loop Goodness.vrk\n"
                                     "Factory/Lots Of Excitement.vrk\n"
                                     "Factory/Mix Bus Rounder.vrk\n"
                                     "Factory/PreMaster Warmth.vrk\n"
                                     "Factory/Smash N Grab.vrk\n"
                                     "Factory/Vintage Bass.vrk\n"
                                     "Factory/Warm Hug.vrk\n";

// SetUp and TearDown delete this folder whole, so every test starts from a home with no presets
// and leaves none behind.
juce::File varnokFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Varnok");
}

juce::File presetRoot() { return varnokFolder().getChildFile ("muROK/Presets"); }

// The leading dot hides the manifest. filesBelow still lists it, so completeInstallFiles has to
// name it as well.
juce::File manifestIn (const juce::File& root) { return root.getChildFile (".Varnok-shipped-presets-v1.txt"); }

// The read result is not checked. A file that cannot be read gives a block that fails the
// comparison with the shipped bytes, so the test does not stop there.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// The embedded copy, looked up by its original file name, is the reference that every installed
// preset must match byte for byte.
juce::MemoryBlock shippedBytes (const juce::String& fileName)
{
    const auto data = EmbeddedResources::forOriginalFilename (fileName);
    return { data.bytes, (size_t) data.size };
}

// Sorting the names case-sensitively gives a fixed order, so two listings can be compared as
// single strings.
std::string sortedList (juce::StringArray names)
{
    names.sort (false);
    return names.joinIntoString ("\n").toStdString();
}

// Every file below a folder, hidden ones included, relative and sorted.
std::string filesBelow (const juce::File& root)
{
    juce::StringArray names;
    for (const auto& f : root.findChildFiles (juce::File::findFiles, true, "*"))
        names.add (f.getRelativePathFrom (root));
    return sortedList (names);
}

// Only files are listed, not folders. A clean install therefore lists exactly the manifest plus
// every shipped preset path. A leftover temporary file or any extra file makes the comparison
// fail.
std::string completeInstallFiles()
{
    juce::StringArray names { ".Varnok-shipped-presets-v1.txt" };
    for (const auto& preset : makeShippedPresetList())
        names.add (preset.relativePath);
    return sortedList (names);
}

// Checks every shipped preset against its embedded bytes, naming the path on a mismatch, and then
// checks the manifest's full text.
void expectFactoryPresetsInstalled (const juce::File& root)
{
    for (const auto& preset : makeShippedPresetList())
        EXPECT_EQ (bytesOf (root.getChildFile (preset.relativePath)), shippedBytes (preset.fileName))
            << preset.relativePath;

    EXPECT_EQ (manifestIn (root).loadFileAsString().toStdString(), expectedManifest);
}

class FactoryPresetInstall : public ::testing::Test
{
protected:
    // factoryPresetsWritten and factoryInstallFailed are shared by every processor in the process.
    // Without this reset, one test's count or failure would carry into the next.
    void SetUp() override
    {
        varnokFolder().deleteRecursively();

        // As in a freshly loaded module.
        factoryPresetsWritten.store (0);
        factoryInstallFailed.store (false);
    }

    // The read-only flag is cleared recursively first because a test leaves the Factory folder
    // read-only. Without that, deleteRecursively could not empty it.
    void TearDown() override
    {
        varnokFolder().setReadOnly (false, true);
        varnokFolder().deleteRecursively();
    }
};

TEST_F (FactoryPresetInstall, FirstProcessorInAFreshHomeInstallsEverything)
{
    // The flag is raised before construction, so the test shows that a good pass clears it rather
    // than merely never setting it.
    factoryInstallFailed.store (true);
    MuROKAudioProcessor processor;

    const auto root = presetRoot();
    EXPECT_TRUE (root.getChildFile ("Factory").isDirectory());
    EXPECT_TRUE (root.getChildFile ("User").isDirectory());
    expectFactoryPresetsInstalled (root);
    EXPECT_EQ (filesBelow (root), completeInstallFiles()); // and no temporary file left anywhere
    EXPECT_FALSE (factoryInstallFailed.load());
    // One processor in a fresh module performs the unconditional write exactly once.
    EXPECT_EQ (factoryPresetsWritten.load(), 1);
}

TEST_F (FactoryPresetInstall, LaterProcessorsRestoreDeletedOrChangedPresets)
{
    MuROKAudioProcessor first;
    const auto target = presetRoot().getChildFile ("Factory/Warm Hug.vrk");
    const auto shipped = shippedBytes ("Warm Hug.vrk");

    // Each damage is applied in turn to the same file. After each one, a newly built processor
    // must restore the shipped bytes and leave no other file behind.
    struct Damage
    {
        const char* what;
        std::function<void()> apply;
    };
    const Damage damages[] {
        { "deleted", [&] { target.deleteFile(); } },
        { "emptied", [&] { target.replaceWithData ("", 0); } },
        { "truncated", [&] { target.replaceWithData (shipped.getData(), shipped.getSize() - 1); } },
        { "extended", [&] { target.appendText ("<!-- mine -->"); } },
        { "same size, other bytes",
          [&] {
              auto changed = shipped;
              // Only the byte at offset 100 changes and the size stays the same, so a check on
              // size alone would miss it.
              changed[100] = 'X';
              target.replaceWithData (changed.getData(), changed.getSize());
          } },
        { "line ends converted",
          [&] { target.replaceWithText (shipped.toString().replace ("\r\n", "\n"), false, false, "\r\n"); } },
    };

    for (const auto& damage : damages)
    {
        SCOPED_TRACE (damage.what);
        damage.apply();
        // This guards each case: a damage that left the file unchanged would prove nothing about
        // the repair.
        ASSERT_NE (bytesOf (target), shipped);

        // Constructing a processor runs an installation pass over the existing home.
        MuROKAudioProcessor next;
        EXPECT_EQ (bytesOf (target), shipped);
        EXPECT_EQ (filesBelow (presetRoot()), completeInstallFiles());
        EXPECT_FALSE (factoryInstallFailed.load());
    }
}

TEST_F (FactoryPresetInstall, LaterProcessorsLeaveAnUnchangedManifestAndRootAsTheyAre)
{
    MuROKAudioProcessor first;
    const auto manifest = manifestIn (presetRoot());
    struct stat before
    {};
    // The manifest's inode is recorded after the first install. It must survive the second
    // processor's pass, which shows the manifest was not replaced.
    ASSERT_EQ (::stat (manifest.getFullPathName().toRawUTF8(), &before), 0);

    // A rewrite renames a new file over the manifest (a new inode) and touches the root, which
    // makes every editor read the whole preset list again.
    MuROKAudioProcessor next;
    struct stat after
    {};
    ASSERT_EQ (::stat (manifest.getFullPathName().toRawUTF8(), &after), 0);
    EXPECT_EQ (after.st_ino, before.st_ino);
    EXPECT_FALSE (factoryInstallFailed.load());
}

// What a file or folder shows of a write: a rename gives it a new inode, a write in place new times.
struct FileStamp
{
    ino_t inode = 0;
    timespec modified {};
    timespec changed {};

    // A failed stat is recorded as a test failure. The zero-initialised info is then returned, so
    // a later comparison also fails.
    static FileStamp of (const juce::File& file)
    {
        struct stat info
        {};
        EXPECT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0) << file.getFullPathName();
        return { info.st_ino, info.st_mtim, info.st_ctim };
    }

    // The inode and both timestamps are compared to the nanosecond. A rename changes the inode, a
    // write changes mtime, and a metadata change alters ctime.
    bool operator== (const FileStamp& other) const noexcept
    {
        const auto same = [] (const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return inode == other.inode && same (modified, other.modified) && same (changed, other.changed);
    }
};

TEST_F (FactoryPresetInstall, AModuleLoadedAgainIntoARightHomeWritesNothing)
{
    std::map<std::string, FileStamp> before;
    // The Factory folder and the root are stamped too, because adding, removing or renaming an
    // entry updates a folder's times even when no preset file changes.
    const auto stampAll = [] {
        std::map<std::string, FileStamp> stamps;
        stamps["Factory/"] = FileStamp::of (presetRoot().getChildFile ("Factory"));
        stamps["./"] = FileStamp::of (presetRoot());
        for (const auto& preset : makeShippedPresetList())
            stamps[preset.relativePath.toStdString()] = FileStamp::of (presetRoot().getChildFile (preset.relativePath));
        return stamps;
    };

    {
        // The first processor lives only inside this block, so the install is finished and the
        // processor destroyed before the reload is simulated.
        MuROKAudioProcessor first;
        before = stampAll();
    }

    // Every host start and plug-in scan loads the module afresh.
    factoryPresetsWritten.store (0);
    MuROKAudioProcessor afterReload;

    // The reload's once-per-module write did run, counted as 1. The stamps below show that it left
    // every matching file, and both folders, untouched.
    EXPECT_EQ (factoryPresetsWritten.load(), 1);
    const auto after = stampAll();

    for (const auto& [path, stamp] : before)
        EXPECT_TRUE (after.at (path) == stamp) << path << " was written again";

    EXPECT_FALSE (factoryInstallFailed.load());
}

TEST_F (FactoryPresetInstall, AModuleLoadedAgainRepairsWhatWasDamagedByHand)
{
    MuROKAudioProcessor processor;
    // The test then acts on the store directly, so the write can be run without building another
    // processor.
    auto& store = *processor.presetStore;
    const auto removed = store.factoryFolder.getChildFile ("Drum Bus.vrk");
    const auto damaged = store.factoryFolder.getChildFile ("Vintage Bass.vrk");
    const auto untouched = store.factoryFolder.getChildFile ("Warm Hug.vrk");
    ASSERT_TRUE (removed.deleteFile());
    // The replaced content is valid but different, so the write has to notice the difference in
    // bytes rather than a missing file.
    ASSERT_TRUE (damaged.replaceWithText ("<MuRokParams/>"));
    // Warm Hug is stamped before the write. It must come out with the same inode and times,
    // because the write touches only presets whose bytes differ.
    const auto untouchedStamp = FileStamp::of (untouched);

    // The first write of a freshly loaded module, before any installation pass runs.
    factoryPresetsWritten.store (0);
    store.writeFactoryPresets();

    EXPECT_EQ (bytesOf (removed), shippedBytes ("Drum Bus.vrk"));
    EXPECT_EQ (bytesOf (damaged), shippedBytes ("Vintage Bass.vrk"));
    EXPECT_TRUE (FileStamp::of (untouched) == untouchedStamp);
}

TEST_F (FactoryPresetInstall, UnconditionalWriteHappensOncePerModule)
{
    MuROKAudioProcessor processor;
    auto& store = *processor.presetStore;
    const auto target = store.factoryFolder.getChildFile ("Default.vrk");
    ASSERT_TRUE (target.replaceWithText ("edited"));

    // The counter is still 1 from the constructor, so this call writes nothing and the user's edit
    // survives.
    store.writeFactoryPresets();
    EXPECT_EQ (target.loadFileAsString(), "edited");

    // Resetting the counter re-enables the write. The next call overwrites the edit and sets the
    // counter back to 1.
    factoryPresetsWritten.store (0);
    store.writeFactoryPresets();
    EXPECT_EQ (bytesOf (target), shippedBytes ("Default.vrk"));
    EXPECT_EQ (factoryPresetsWritten.load(), 1);
}

TEST_F (FactoryPresetInstall, StaleRemovalTakesOnlyWhatTheOldManifestListedAndTheRulesAllow)
{
    const auto root = presetRoot();
    // These paths are listed in the old manifest and lie inside Factory, but are no longer
    // shipped. Older.vrk and Backslashed.vrk show that "./" segments, backslashes and surrounding
    // spaces are normalised before the match.
    const char* const removed[] { "Factory/Old.vrk", "Factory/Older.vrk", "Factory/Backslashed.vrk" };
    // These are kept because they are outside Factory, not listed, or only reachable by climbing
    // out of it. For example, "Factory/../User/A.vrk" resolves to User and stays, while
    // Factory/Mine.vrk is not listed and stays.
    const char* const kept[] {
        "User/A.vrk", "user/A.vrk",       "Default.vrk",     "x.vrk",
        "C:/x.vrk",   "Factory/Mine.vrk", "Factory/~/x.vrk", "Sub/Deep/Old.vrk"
    }; // only the factory folder is ever cleaned

    for (auto* path : removed)
        ASSERT_TRUE (root.getChildFile (path).create());
    for (auto* path : kept)
        ASSERT_TRUE (root.getChildFile (path).create());

    // Written by an older version, on Windows: "\r\n" line ends.
    juce::StringArray oldLines { "Factory/Old.vrk",
                                 "Factory/./Older.vrk",
                                 " \\Factory\\Backslashed.vrk ",
                                 "Sub/Deep/Old.vrk",
                                 "Factory/Gone.vrk",
                                 "Factory/Default.vrk",
                                 "",
                                 "User/A.vrk",
                                 "./User/A.vrk",
                                 "user/A.vrk",
                                 "Factory/../User/A.vrk",
                                 "Default.vrk",
                                 "./Default.vrk",
                                 "Factory/../x.vrk",
                                 "C:/x.vrk",
                                 "" };
    // A null line-end argument writes the "\r\n" separators as given. The trailing empty line
    // therefore ends the file with "\r\n".
    ASSERT_TRUE (manifestIn (root).replaceWithText (oldLines.joinIntoString ("\r\n"), false, false, nullptr));

    const auto report = installShippedPresets (root, makeShippedPresetList());

    // Factory/Gone.vrk is listed but absent, and that does not count as a failed removal.
    // Factory/Default.vrk is listed but still shipped, so it is rewritten rather than removed.
    EXPECT_EQ (report.missingResources, 0);
    EXPECT_EQ (report.failedWrites, 0);
    EXPECT_EQ (report.failedRemovals, 0);
    EXPECT_TRUE (report.manifestWritten);
    EXPECT_FALSE (factoryInstallFailed.load());

    for (auto* path : removed)
        EXPECT_FALSE (root.getChildFile (path).exists()) << path;
    for (auto* path : kept)
        EXPECT_TRUE (root.getChildFile (path).existsAsFile()) << path;

    expectFactoryPresetsInstalled (root);
}

TEST_F (FactoryPresetInstall, StaleRemovalTakesOnlyRegularPresetFilesInsideTheFactoryFolder)
{
    // Found by probing: a manifest line through a linked folder deleted files outside the preset
    // root, of any type.
    const auto root = presetRoot();
    // This folder lies under the Varnok folder but outside the preset root. Every file in it must
    // survive the pass.
    const auto outside = varnokFolder().getChildFile ("Elsewhere");
    const char* const outsideFiles[] { "Old.vrk", "notes.txt", "Target.vrk" };

    for (auto* name : outsideFiles)
        ASSERT_TRUE (outside.getChildFile (name).create());
    ASSERT_TRUE (root.getChildFile ("Factory/notes.txt").create());
    ASSERT_TRUE (root.getChildFile ("Factory/Old.vrk").create());
    // createSymbolicLink is called on the target with the link to create as its argument.
    // Factory/Linked and Other therefore become links to the outside folder.
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("Factory/Linked"), false));
    ASSERT_TRUE (outside.createSymbolicLink (root.getChildFile ("Other"), false));
    // Factory/Link.vrk is a link to a file outside the preset root. The link itself must be left
    // in place, not followed and not deleted.
    ASSERT_TRUE (
        outside.getChildFile ("Target.vrk").createSymbolicLink (root.getChildFile ("Factory/Link.vrk"), false));

    // The lines reach through the linked folder, through a linked folder outside Factory, at a
    // non-preset file and at the link itself. Of all of them, only the regular Factory/Old.vrk may
    // go.
    const juce::StringArray oldLines { "Factory/Linked/Old.vrk", "Factory/Linked/notes.txt", "Other/Old.vrk",
                                       "Factory/notes.txt",      "Factory/Link.vrk",         "Factory/Old.vrk" };
    ASSERT_TRUE (manifestIn (root).replaceWithText (oldLines.joinIntoString ("\n"), false, false, nullptr));

    const auto report = installShippedPresets (root, makeShippedPresetList());

    EXPECT_EQ (report.failedRemovals, 0);
    EXPECT_TRUE (report.manifestWritten);
    for (auto* name : outsideFiles)
        EXPECT_TRUE (outside.getChildFile (name).existsAsFile()) << name;
    EXPECT_TRUE (root.getChildFile ("Factory/notes.txt").existsAsFile());
    EXPECT_TRUE (root.getChildFile ("Factory/Link.vrk").isSymbolicLink());
    EXPECT_FALSE (root.getChildFile ("Factory/Old.vrk").exists());
}

TEST_F (FactoryPresetInstall, ManifestLinesStartingAtAHomeFolderNeitherCrashNorDelete)
{
    // "~" and "~user" are absolute paths to JUCE on Linux: such a line once named the user's own
    // presets, and a long "~user" sent File::isAChildOf into endless recursion in every constructor.
    const auto root = presetRoot();
    const auto userPreset = root.getChildFile ("User/Sentinel.vrk");
    const auto homeFile = juce::File ("~/x.vrk");
    ASSERT_TRUE (userPreset.create());
    ASSERT_TRUE (homeFile.create());

    // Each line starts at a home folder in another spelling: plain, with 80 characters of user
    // name, behind "./", with backslashes, or as another user's home.
    const juce::StringArray lines { "~/.config/Varnok/muROK/Presets/User/Sentinel.vrk",
                                    "~" + juce::String::repeatedString ("a", 80) + "/x.vrk",
                                    "~/x.vrk",
                                    "./~/x.vrk",
                                    "\\~\\x.vrk",
                                    "~root/x.vrk" };
    ASSERT_TRUE (manifestIn (root).replaceWithText (lines.joinIntoString ("\n"), false, false, nullptr));

    MuROKAudioProcessor processor;

    EXPECT_TRUE (userPreset.existsAsFile());
    EXPECT_TRUE (homeFile.existsAsFile());
    EXPECT_FALSE (factoryInstallFailed.load());
    // After a good pass, the manifest holds only the current shipped list. The odd lines are
    // dropped, not carried over.
    EXPECT_EQ (manifestIn (root).loadFileAsString(), expectedManifest);
    homeFile.deleteFile();
}

TEST_F (FactoryPresetInstall, PermissionReadOnlyFactoryFolderChangesNothingAndRaisesTheFlag)
{
    // Root ignores permission bits, so the read-only folder would block nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";

    {
        MuROKAudioProcessor installing;
    }

    const auto root = presetRoot();
    const auto factory = root.getChildFile ("Factory");
    const auto stale = factory.getChildFile ("Old.vrk");
    const auto edited = factory.getChildFile ("Drum Bus.vrk");
    ASSERT_TRUE (stale.replaceWithText ("from an older version"));
    ASSERT_TRUE (edited.replaceWithText ("the user's edit"));
    // The old manifest lists Old.vrk in addition to the shipped presets. A pass that reached
    // cleanup would therefore delete it.
    ASSERT_TRUE (manifestIn (root).replaceWithText (juce::String (expectedManifest) + "Factory/Old.vrk\n", false, false,
                                                    nullptr));
    const auto manifestBefore = bytesOf (manifestIn (root));
    const auto filesBefore = filesBelow (root);

    // Only the Factory folder is made read-only, which makes writing or renaming any file into it
    // fail.
    ASSERT_TRUE (factory.setReadOnly (true));

    const auto report = installShippedPresets (root, makeShippedPresetList());
    EXPECT_EQ (report.missingResources, 0);
    // One failed write is counted, not one per preset. The checks below show that nothing is
    // removed, rewritten or added after it.
    EXPECT_EQ (report.failedWrites, 1);
    EXPECT_EQ (report.failedRemovals, 0);
    EXPECT_FALSE (report.manifestWritten);
    EXPECT_TRUE (factoryInstallFailed.load());

    EXPECT_EQ (edited.loadFileAsString(), "the user's edit");
    EXPECT_TRUE (stale.existsAsFile());
    EXPECT_EQ (bytesOf (manifestIn (root)), manifestBefore);
    EXPECT_EQ (filesBelow (root), filesBefore);

    // A processor built now reports the same through the flag, and a later good pass clears it.
    factoryInstallFailed.store (false);
    {
        MuROKAudioProcessor failing;
    }
    EXPECT_TRUE (factoryInstallFailed.load());

    ASSERT_TRUE (factory.setReadOnly (false));
    {
        // With write permission restored, the next pass removes the stale file, restores the
        // edited preset and clears the flag.
        MuROKAudioProcessor repairing;
    }
    EXPECT_FALSE (factoryInstallFailed.load());
    EXPECT_FALSE (stale.exists());
    expectFactoryPresetsInstalled (root);
}

TEST_F (FactoryPresetInstall, RootThatCannotBeCreatedStopsThePassAtOnce)
{
    // A regular file blocks the path, so the root beneath it cannot be created as a folder. The
    // pass counts one failed write and touches nothing else.
    const auto blocker = varnokFolder().getChildFile ("blocker");
    ASSERT_TRUE (blocker.create());
    const auto root = blocker.getChildFile ("Presets");

    const auto report = installShippedPresets (root, makeShippedPresetList());
    EXPECT_EQ (report.missingResources, 0);
    EXPECT_EQ (report.failedWrites, 1);
    EXPECT_EQ (report.failedRemovals, 0);
    EXPECT_FALSE (report.manifestWritten);
    EXPECT_TRUE (factoryInstallFailed.load());
}

TEST_F (FactoryPresetInstall, AFailedEntryBlocksCleanUpAndKeepsTheOldManifest)
{
    // Each case adds one bad entry to the shipped list. The missing and failedWrites fields hold
    // the counts that entry alone must produce.
    struct Case
    {
        const char* what;
        ShippedPreset extra;
        int missing;
        int failedWrites;
    };
    const Case cases[] {
        { "no embedded data", { "Nope.vrk", "Factory/Nope.vrk" }, 1, 0 },
        { "path into the user folder", { "Default.vrk", "User/Default.vrk" }, 0, 1 },
        { "path directly in the root", { "Default.vrk", "Default.vrk" }, 0, 1 },
        { "path climbing out", { "Default.vrk", "Factory/../../Default.vrk" }, 0, 1 },
    };

    const auto root = presetRoot();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The stale file, the old manifest and the flag are set up again in every iteration, so
        // each case starts from the same state.
        const auto stale = root.getChildFile ("Factory/Old.vrk");
        ASSERT_TRUE (stale.create());
        ASSERT_TRUE (manifestIn (root).replaceWithText ("Factory/Old.vrk\n", false, false, nullptr));
        factoryInstallFailed.store (false);

        auto shipped = makeShippedPresetList();
        shipped.add (c.extra);
        const auto report = installShippedPresets (root, shipped);

        EXPECT_EQ (report.missingResources, c.missing);
        EXPECT_EQ (report.failedWrites, c.failedWrites);
        EXPECT_FALSE (report.manifestWritten);
        EXPECT_TRUE (factoryInstallFailed.load());
        EXPECT_TRUE (stale.existsAsFile());
        // Cleanup and the manifest rewrite run only when every entry succeeded. Here the old
        // manifest and the stale file it lists both remain.
        EXPECT_EQ (manifestIn (root).loadFileAsString(), "Factory/Old.vrk\n");
        // A path outside Factory is refused without creating anything, whether it names the user
        // folder, the root itself, or climbs out through "..".
        EXPECT_FALSE (root.getChildFile ("User/Default.vrk").exists());
        EXPECT_FALSE (root.getChildFile ("Default.vrk").exists());

        // The good entries were still installed.
        for (const auto& preset : makeShippedPresetList())
            EXPECT_EQ (bytesOf (root.getChildFile (preset.relativePath)), shippedBytes (preset.fileName));
    }
}

TEST_F (FactoryPresetInstall, EightProcessorsBuiltAtOnceLeaveACorrectInstall)
{
    constexpr int count = 8;
    std::vector<std::unique_ptr<MuROKAudioProcessor>> processors (count);
    // This counter is a start barrier: each thread decrements it, then spins until all eight have
    // arrived.
    std::atomic<int> waiting { count };
    std::vector<std::thread> threads;

    for (int i = 0; i < count; ++i)
        threads.emplace_back ([&, i] {
            // Start together, so the folder creation, the write and the passes overlap.
            --waiting;
            while (waiting.load() > 0)
                std::this_thread::yield();

            // Each thread writes only its own slot, so filling the vector needs no lock. The join
            // below ensures every slot is set before it is read.
            processors[(size_t) i] = std::make_unique<MuROKAudioProcessor>();
        });

    for (auto& t : threads)
        t.join();

    for (const auto& p : processors)
        EXPECT_NE (p, nullptr);

    expectFactoryPresetsInstalled (presetRoot());
    EXPECT_EQ (filesBelow (presetRoot()), completeInstallFiles());
    EXPECT_FALSE (factoryInstallFailed.load());
    // Even with eight constructors overlapping, the unconditional write happens once for the
    // module.
    EXPECT_EQ (factoryPresetsWritten.load(), 1);
}
} // namespace
