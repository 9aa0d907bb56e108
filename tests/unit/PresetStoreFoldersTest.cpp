// Where the preset store puts its folders, and what it does when there is no place for them.

#include "PresetTestSupport.h"

#include "presets/PresetStore.h"

#include <gtest/gtest.h>

using namespace presettest;

// ScopedHome gives the test a fresh HOME. Constructing the processor must build its store under
// that home's application-data folder and create the Factory and User subfolders.
TEST (PresetStoreFolders, ProcessorBuildsItsStoreUnderTheApplicationDataFolder)
{
    ScopedHome home;
    MuROKAudioProcessor processor;

    ASSERT_NE (processor.presetStore, nullptr);
    const auto& store = *processor.presetStore;
    const auto expectedRoot = home.getFolder().getChildFile (".config/Varnok/muROK/Presets");

    EXPECT_EQ (store.presetRoot, expectedRoot);
    EXPECT_EQ (store.factoryFolder, expectedRoot.getChildFile ("Factory"));
    EXPECT_EQ (store.userFolder, expectedRoot.getChildFile ("User"));
    EXPECT_TRUE (store.factoryFolder.isDirectory());
    EXPECT_TRUE (store.userFolder.isDirectory());
}

// The second constructor argument chooses the product folder. This store sits next to the
// processor's own store under the same home.
TEST (PresetStoreFolders, FolderNamesFollowTheProductName)
{
    ScopedHome home;
    MuROKAudioProcessor processor;
    PresetStore other (processor.apvts, "OtherProduct");

    EXPECT_EQ (other.presetRoot, home.getFolder().getChildFile (".config/Varnok/OtherProduct/Presets"));
    EXPECT_TRUE (other.userFolder.isDirectory());
}

// Without a usable home JUCE's application-data folder lands at the file-system root ("/.config")
// or in a folder that doesn't exist: the store creates nothing and every operation fails cleanly.
class PresetStoreWithoutHome : public ::testing::TestWithParam<const char*>
{};

// The parameter is an empty HOME, the root "/", or the word "missing". That word becomes a path
// inside ownHome that does not exist, so anything wrongly created there is deleted along with
// ownHome.
TEST_P (PresetStoreWithoutHome, CreatesNothingAndFailsCleanly)
{
    ScopedHome ownHome;
    MuROKAudioProcessor processor;

    const juce::File rootLevelFolder ("/.config/Varnok");
    const bool existedBefore = rootLevelFolder.exists();
    // The root listing and the existence of the root-level folder are captured before the store is
    // built, so the test can show later that nothing was created at the file-system root.
    const auto rootEntriesBefore = juce::File ("/").findChildFiles (juce::File::findFilesAndDirectories, false);
    const auto missingHome = ownHome.getFolder().getChildFile ("missing");
    const juce::String homeText =
        juce::String (GetParam()) == "missing" ? missingHome.getFullPathName() : juce::String (GetParam());

    // unusableHome is declared after ownHome, so it is destroyed first and puts HOME back to
    // ownHome's folder before ownHome restores the original value.
    ScopedHome unusableHome (homeText);
    PresetStore store (processor.apvts, "muROK");

    // With no usable home, all three folders stay default-constructed Files.
    EXPECT_EQ (store.presetRoot, juce::File());
    EXPECT_EQ (store.factoryFolder, juce::File());
    EXPECT_EQ (store.userFolder, juce::File());
    EXPECT_EQ (rootLevelFolder.exists(), existedBefore);
    EXPECT_EQ (juce::File ("/").findChildFiles (juce::File::findFilesAndDirectories, false), rootEntriesBefore);
    EXPECT_FALSE (missingHome.exists());

    // Each lookup then yields nothing: no keys, an empty File for both the prefixed and the bare
    // key, and a failed load.
    EXPECT_TRUE (store.getPresetKeys().isEmpty());
    EXPECT_EQ (store.getPresetFile ("Factory/Default"), juce::File());
    EXPECT_EQ (store.getPresetFile ("Default"), juce::File());
    EXPECT_FALSE (store.loadPresetFile (store.getPresetFile ("Factory/Default")));

    // The key starts out non-empty to show that a failed save clears the caller's key as well as
    // returning code 1 with its message.
    juce::String key ("stale");
    const auto result = store.saveUserPreset ("My Preset", key);
    EXPECT_EQ (result.code, 1);
    EXPECT_EQ (result.message, "Invalid user preset path.");
    EXPECT_TRUE (key.isEmpty());

    // The folder is removed only when it did not exist before, so a folder that was already there
    // is never deleted.
    if (! existedBefore)
        rootLevelFolder.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P (UnusableHomes, PresetStoreWithoutHome, ::testing::Values ("", "/", "missing"));
