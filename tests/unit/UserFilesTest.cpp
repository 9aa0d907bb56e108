// Per-user files: whatever stands at the name of one (a FIFO, a link to /dev/zero, a folder, a
// socket, a dangling link, a link loop, a file past its bound) reads as no file, and building a
// processor and opening its editor end; the writer replaces the file in one attempt that never
// waits and never writes through what stands at the name.
//
// A reader that blocks or reads without end shows as a hang: these tests run under a ctest time
// limit (tests/CMakeLists.txt, every test named "*UserFile*"), never a timed assertion.

#include "PresetTestSupport.h"
#include "support/UserFileKinds.h"

#include "editor/MuROKAudioProcessorEditor.h"
#include "presets/FactoryPresetInstaller.h"
#include "presets/PresetFileReading.h"
#include "presets/ShippedPresetManifest.h"
#include "uikit/rescale/SizeSettings.h"
#include "uikit/shortcuts/ShortcutPreference.h"
#include "userfiles/AtomicFileWrite.h"
#include "userfiles/RegularFileReading.h"
#include "userfiles/UserFilesFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include <unistd.h>

namespace
{
using namespace murok::test;
using presettest::ScopedHome;
using vrkUserFiles::AtomicWriteResult;

std::string textOf (const std::optional<juce::MemoryBlock>& bytes)
{
    return bytes.has_value() ? bytes->toString().toStdString() : std::string ("<no file>");
}

// Every name in a folder, links not followed.
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
        names.add (entry.getFile().getFileName());

    names.sort (false);
    return names;
}

//==============================================================================
TEST (UserFileFolder, IsTheVarnokFolderOfTheApplicationData)
{
    const auto expected =
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Varnok");
    EXPECT_EQ (vrkUserFiles::getUserFilesFolder(), expected);
    EXPECT_EQ (vrkUserFiles::getUserFile ("Rescale-muROK.settings"), expected.getChildFile ("Rescale-muROK.settings"));
    EXPECT_EQ (vrkRescale::getSettingsFile ("Rescale-muROK"), expected.getChildFile ("Rescale-muROK.settings"));
    EXPECT_EQ (vrkUiShortcuts::getPreferenceFile ("muROK"), expected.getChildFile ("Rescale-muROK-Shortcuts.pref"));

    // Without a home folder there is no such folder, and nothing is named at the file-system root.
    const ScopedHome noHome ("");
    EXPECT_EQ (vrkUserFiles::getUserFilesFolder(), juce::File());
    EXPECT_EQ (vrkRescale::getSettingsFile ("Rescale-muROK"), juce::File());
    EXPECT_EQ (vrkUiShortcuts::getPreferenceFile ("muROK"), juce::File());
    EXPECT_FALSE (vrkRescale::writeStoredPercent ("Rescale-muROK", 150));
}

//==============================================================================
TEST (UserFileReading, OnlyARegularFileWithinItsBoundIsRead)
{
    const ScopedHome home;
    const auto folder = home.getFolder();
    const size_t bound = 16;

    const auto regular = folder.getChildFile ("regular");
    ASSERT_TRUE (regular.replaceWithText ("sixteen bytes ok"));
    const auto linked = folder.getChildFile ("linked");
    ASSERT_TRUE (regular.createSymbolicLink (linked, true));
    const auto empty = folder.getChildFile ("empty");
    ASSERT_TRUE (empty.create().wasOk());

    EXPECT_EQ (textOf (vrkUserFiles::readRegularFile (regular, bound)), "sixteen bytes ok");
    EXPECT_EQ (textOf (vrkUserFiles::readRegularFile (linked, bound)), "sixteen bytes ok") << "a link to a file";
    EXPECT_EQ (textOf (vrkUserFiles::readRegularFile (empty, bound)), "");
    EXPECT_EQ (textOf (vrkUserFiles::readRegularFile (regular, bound - 1)), "<no file>") << "one byte past the bound";
    EXPECT_EQ (textOf (vrkUserFiles::readRegularFile (folder.getChildFile ("missing"), bound)), "<no file>");
    EXPECT_EQ (textOf (vrkUserFiles::readRegularFile (juce::File(), bound)), "<no file>");

    for (const auto kind : everyUserFileKind())
    {
        const auto file = folder.getChildFile (nameOf (kind));
        ASSERT_TRUE (makeUserFileKind (file, kind, "x", bound));
        const auto before = entryAt (file);

        EXPECT_EQ (textOf (vrkUserFiles::readRegularFile (file, bound)), "<no file>") << nameOf (kind);
        EXPECT_EQ (entryAt (file), before) << nameOf (kind);
    }
}

//==============================================================================
// The files a processor and its editor read, as the kinds above. An oversize file holds what would
// show if it were read: a manifest naming a stale preset, a size of 150 %, shortcuts off.
struct PerUserPath
{
    const char* name;
    juce::File (*file)();
    std::string content;
    size_t bound;
};

juce::File presetRoot() { return vrkUserFiles::getUserFile ("muROK/Presets"); }

const PerUserPath perUserPaths[] {
    { "Manifest", [] { return presetRoot().getChildFile (ShippedPresetManifest::fileName()); }, "Factory/Old.vrk\n",
      ShippedPresetManifest::maxManifestBytes },
    { "DefaultPreset", [] { return presetRoot().getChildFile ("Factory/Default.vrk"); }, "<MuRokParams/>",
      maxPresetFileBytes },
    { "InterfaceSize", [] { return vrkRescale::getSettingsFile ("Rescale-muROK"); },
      vrkRescale::settingsTextFor (150).toStdString(), vrkRescale::maxSettingsFileBytes },
    { "ShortcutPreference", [] { return vrkUiShortcuts::getPreferenceFile ("muROK"); }, "0\n",
      vrkUiShortcuts::maxPreferenceFileBytes },
};

struct KindAtPath
{
    const PerUserPath* path;
    UserFileKind kind;
};

void PrintTo (const KindAtPath& c, std::ostream* os) { *os << c.path->name << nameOf (c.kind); }

std::vector<KindAtPath> everyKindAtEveryPath()
{
    std::vector<KindAtPath> cases;

    for (const auto& path : perUserPaths)
        for (const auto kind : everyUserFileKind())
            cases.push_back ({ &path, kind });

    return cases;
}

class UserFileKinds : public testing::TestWithParam<KindAtPath>
{
protected:
    ScopedHome home;
};

TEST_P (UserFileKinds, BuildingAProcessorAndOpeningItsEditorEndAndReadNoFile)
{
    const auto& path = *GetParam().path;
    const auto kind = GetParam().kind;
    const auto file = path.file();

    // A factory preset that only an oversize manifest, if it were read, would name as stale.
    const auto stale = presetRoot().getChildFile ("Factory/Old.vrk");
    ASSERT_TRUE (presettest::writeText (stale, "an old factory preset"));
    ASSERT_TRUE (makeUserFileKind (file, kind, path.content, path.bound));
    const auto before = entryAt (file);

    {
        MuROKAudioProcessor processor;
        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);

        EXPECT_EQ (editor->getWidth(), 800) << "the interface size read as no file: 100 %";
        EXPECT_EQ (processor.uiShortcutsEnabled.load(), 1) << "the preference read as no file: on, not from a file";
    }

    EXPECT_TRUE (stale.existsAsFile()) << "the manifest read as no file: nothing is stale";
    EXPECT_FALSE (danglingTargetOf (file).exists()) << "nothing is written through a link";

    // Reading never changes what stands there; the installer replaces a manifest or preset it can,
    // but never a folder.
    const bool installed = path.file == perUserPaths[0].file || path.file == perUserPaths[1].file;

    if (! installed || kind == UserFileKind::folder)
        EXPECT_EQ (entryAt (file), before);
    else
        EXPECT_EQ (entryAt (file).rfind ("file:", 0), 0u) << entryAt (file);
}

INSTANTIATE_TEST_SUITE_P (EveryPath, UserFileKinds, testing::ValuesIn (everyKindAtEveryPath()),
                          [] (const testing::TestParamInfo<KindAtPath>& test) {
                              return std::string (test.param.path->name) + nameOf (test.param.kind);
                          });

TEST (UserFileKindsOfPresets, APresetFileThatIsNoRegularFileLoadsAsNoPreset)
{
    const ScopedHome home;
    MuROKAudioProcessor processor;
    auto& store = *processor.presetStore;
    presettest::setRealValue (processor.apvts, "outGainDb", -3.0f);
    const auto before = presettest::snapshot (processor.apvts);

    // A real preset, written before the padding of the oversize case.
    const auto preset = store.presetRoot.getChildFile ("Factory/Drum Bus.vrk").loadFileAsString().toStdString();
    ASSERT_FALSE (preset.empty());

    for (const auto kind : everyUserFileKind())
    {
        const auto file = store.userFolder.getChildFile (juce::String (nameOf (kind)) + ".vrk");
        ASSERT_TRUE (makeUserFileKind (file, kind, preset, maxPresetFileBytes));

        EXPECT_FALSE (store.loadPresetFile (file)) << nameOf (kind);
        EXPECT_EQ (presettest::snapshot (processor.apvts), before) << nameOf (kind);

        // The list shows regular files only (an oversize one too: it is listed without being read).
        if (kind != UserFileKind::oversize)
        {
            EXPECT_FALSE (store.getPresetKeys().contains ("User/" + juce::String (nameOf (kind)))) << nameOf (kind);
        }
    }
}

// With the factory folder closed to writing the installer can't replace a FIFO at the default
// preset, which the processor then tries to load.
TEST (UserFileKindsPermission, AFifoAtTheDefaultPresetOfAClosedFactoryFolderLoadsAsNoPreset)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";

    const ScopedHome home;
    const auto file = presetRoot().getChildFile ("Factory/Default.vrk");
    ASSERT_TRUE (makeUserFileKind (file, UserFileKind::fifo, {}, 0));
    ASSERT_TRUE (file.getParentDirectory().setReadOnly (true));

    {
        MuROKAudioProcessor processor;
        EXPECT_TRUE (factoryInstallFailed.load());
        EXPECT_EQ (entryAt (file), "fifo");
    }

    file.getParentDirectory().setReadOnly (false);
}

//==============================================================================
// What the writer does with whatever stands at the target's name.
TEST (UserFileWriting, ReplacesAnythingButAFolderAndNeverWritesThroughIt)
{
    const ScopedHome home;
    const auto folder = home.getFolder().getChildFile ("files");
    const auto linkedFile = home.getFolder().getChildFile ("linked/settings");
    ASSERT_TRUE (presettest::writeText (linkedFile, "old linked"));

    struct Case
    {
        const char* name;
        std::function<bool (const juce::File&)> make;
        AtomicWriteResult expected;
    };

    const auto kind = [] (UserFileKind k) {
        return [k] (const juce::File& f) { return (bool) makeUserFileKind (f, k, "old", 0); };
    };

    const Case cases[] {
        { "Missing", [] (const juce::File&) { return true; }, AtomicWriteResult::written },
        { "Regular", [] (const juce::File& f) { return presettest::writeText (f, "old"); },
          AtomicWriteResult::written },
        { "LinkToAFile", [&] (const juce::File& f) { return linkedFile.createSymbolicLink (f, true); },
          AtomicWriteResult::written },
        { "Fifo", kind (UserFileKind::fifo), AtomicWriteResult::written },
        { "LinkToDevZero", kind (UserFileKind::linkToDevZero), AtomicWriteResult::written },
        { "Socket", kind (UserFileKind::socket), AtomicWriteResult::written },
        { "DanglingLink", kind (UserFileKind::danglingLink), AtomicWriteResult::written },
        { "LinkLoop", kind (UserFileKind::linkLoop), AtomicWriteResult::written },
        { "Folder", kind (UserFileKind::folder), AtomicWriteResult::notReplaced },
    };

    for (const auto& c : cases)
    {
        const auto target = folder.getChildFile (c.name);
        ASSERT_TRUE (target.getParentDirectory().createDirectory());
        ASSERT_TRUE (c.make (target)) << c.name;
        const auto before = entryAt (target);

        EXPECT_EQ (vrkUserFiles::writeFileAtomically (target, "new", 3), c.expected) << c.name;

        if (c.expected == AtomicWriteResult::written)
            EXPECT_EQ (entryAt (target), "file:new") << c.name;
        else
            EXPECT_EQ (entryAt (target), before) << c.name;

        EXPECT_FALSE (danglingTargetOf (target).exists()) << c.name;
    }

    EXPECT_EQ (linkedFile.loadFileAsString(), "old linked") << "the linked file stays whole";
    EXPECT_EQ (namesIn (folder).joinIntoString (" "),
               "DanglingLink Fifo Folder LinkLoop LinkToAFile LinkToDevZero Missing Regular Socket")
        << "no temporary file stays behind";
}

// A pick of an interface size saves at once on the message thread: with a folder at the settings
// name each pick fails in one attempt and keeps the size in use. A writer that waited and tried
// again (0.4 s a pick) would run these picks past the test's time limit.
TEST (UserFileWriting, PicksWithAFolderAtTheSettingsNameFailAtOnceAndLeaveTheFolder)
{
    const ScopedHome home;
    const auto file = vrkRescale::getSettingsFile ("Rescale-muROK");
    ASSERT_TRUE (makeUserFileKind (file, UserFileKind::folder, {}, 0));

    for (int pick = 0; pick < 200; ++pick)
        ASSERT_FALSE (vrkRescale::writeStoredPercent ("Rescale-muROK", pick % 2 == 0 ? 150 : 75)) << pick;

    EXPECT_EQ (entryAt (file), "folder");
    EXPECT_EQ (namesIn (file).joinIntoString (" "), "inside");
    EXPECT_EQ (namesIn (file.getParentDirectory()).joinIntoString (" "), "Rescale-muROK.settings");
    EXPECT_EQ (vrkRescale::readStoredPercent ("Rescale-muROK"), 100);
}

// The same for the shortcut switch: the running value follows every switch, the folder stays.
TEST (UserFileWriting, ShortcutSwitchesWithAFolderAtThePreferenceNameKeepTheRunningValue)
{
    const ScopedHome home;
    const auto file = vrkUiShortcuts::getPreferenceFile ("muROK");
    ASSERT_TRUE (makeUserFileKind (file, UserFileKind::folder, {}, 0));
    std::atomic<int> word { 1 };

    for (int toggle = 0; toggle < 200; ++toggle)
    {
        const bool enabled = toggle % 2 != 0;
        ASSERT_FALSE (vrkUiShortcuts::writePreference (word, file, enabled)) << toggle;
        ASSERT_EQ (word.load(), enabled ? 3 : 2) << toggle;
    }

    EXPECT_EQ (entryAt (file), "folder");
    EXPECT_EQ (namesIn (file.getParentDirectory()).joinIntoString (" "), "Rescale-muROK-Shortcuts.pref");
}

// A link at the settings name (a settings file kept elsewhere) is replaced by the new file; the
// file it pointed at is never written.
TEST (UserFileWriting, APickWithALinkAtTheSettingsNameReplacesTheLinkOnly)
{
    const ScopedHome home;
    const auto file = vrkRescale::getSettingsFile ("Rescale-muROK");
    const auto elsewhere = home.getFolder().getChildFile ("dotfiles/Rescale-muROK.settings");
    ASSERT_TRUE (presettest::writeText (elsewhere, vrkRescale::settingsTextFor (75)));
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (elsewhere.createSymbolicLink (file, true));
    EXPECT_EQ (vrkRescale::readStoredPercent ("Rescale-muROK"), 75) << "a link to a file reads";

    EXPECT_TRUE (vrkRescale::writeStoredPercent ("Rescale-muROK", 150));

    EXPECT_FALSE (file.isSymbolicLink());
    EXPECT_EQ (vrkRescale::readStoredPercent ("Rescale-muROK"), 150);
    EXPECT_EQ (elsewhere.loadFileAsString(), vrkRescale::settingsTextFor (75));
}

// A preset saved over a folder of its name fails as a replacement and leaves the folder whole.
TEST (UserFileWriting, APresetSavedOverAFolderFailsAndLeavesIt)
{
    const ScopedHome home;
    MuROKAudioProcessor processor;
    auto& store = *processor.presetStore;
    const auto target = store.userFolder.getChildFile ("Name.vrk");
    ASSERT_TRUE (makeUserFileKind (target, UserFileKind::folder, {}, 0));

    juce::String key;
    const auto result = store.saveUserPreset ("Name", key);

    EXPECT_EQ (result.code, 6);
    EXPECT_EQ (result.message, "Failed to replace preset target with temporary file.");
    EXPECT_TRUE (key.isEmpty());
    EXPECT_EQ (entryAt (target), "folder");
    EXPECT_EQ (namesIn (store.userFolder).joinIntoString (" "), "Name.vrk");
}

// A folder that refuses new files: no write, the old file whole.
TEST (UserFileWritingPermission, AClosedFolderKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";

    const ScopedHome home;
    const auto file = vrkRescale::getSettingsFile ("Rescale-muROK");
    ASSERT_TRUE (vrkRescale::writeStoredPercent ("Rescale-muROK", 75));
    ASSERT_TRUE (file.getParentDirectory().setReadOnly (true));

    EXPECT_EQ (vrkUserFiles::writeFileAtomically (file, "new", 3), AtomicWriteResult::temporaryNotCreated);
    EXPECT_FALSE (vrkRescale::writeStoredPercent ("Rescale-muROK", 150));

    EXPECT_EQ (vrkRescale::readStoredPercent ("Rescale-muROK"), 75);
    EXPECT_EQ (namesIn (file.getParentDirectory()).joinIntoString (" "), "Rescale-muROK.settings");
    file.getParentDirectory().setReadOnly (false);
}
} // namespace
