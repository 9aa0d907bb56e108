// Saving user presets: the file written, the key, the refusals and the temporary-file write.

#include "PresetTestSupport.h"

#include "presets/PresetNameRules.h"
#include "presets/PresetStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace presettest;

namespace
{
// What any fresh processor writes: the declaration, a blank line, every parameter at its default
// in ascending identifier order, "\r\n" line ends.
const char* const freshProcessorPreset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                         "\r\n"
                                         "<MuRokParams>\r\n"
                                         "  <PARAM id=\"bypassOn\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"clampCeilDb\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"clampLinkMode\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"clara\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"fx\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"grit\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"inGainDb\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"inputHpf\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"inputLpf\" value=\"20001.0\"/>\r\n"
                                         "  <PARAM id=\"mode\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"outGainDb\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"releaseMs\" value=\"150.0\"/>\r\n"
                                         "  <PARAM id=\"safeLimiterMode\" value=\"1.0\"/>\r\n"
                                         "  <PARAM id=\"trafo\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"tube\" value=\"0.0\"/>\r\n"
                                         "  <PARAM id=\"warm\" value=\"0.0\"/>\r\n"
                                         "</MuRokParams>\r\n";

// Loads the raw bytes instead of reading text, so the comparisons below see the exact "\r\n" line
// ends and the XML declaration as written.
juce::String fileBytes (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.toString();
}

using UserPresetSave = PresetStoreTest;

// Success is code 0 with an empty message. The key is "User/" plus the name, and the file is that
// name plus ".vrk" in the user folder. The file must match the fresh-processor text byte for byte.
TEST_F (UserPresetSave, AFreshProcessorWritesItsDefaultsInThePresetFormat)
{
    juce::String key;
    const auto result = store.saveUserPreset ("Fresh", key);

    ASSERT_EQ (result.code, 0) << result.message;
    EXPECT_TRUE (result.message.isEmpty());
    EXPECT_EQ (key, "User/Fresh");
    EXPECT_EQ (fileBytes (store.userFolder.getChildFile ("Fresh.vrk")), juce::String (freshProcessorPreset));
}

// Root properties of the live state become attributes of the saved root element, except isStateA,
// which is removed from the copy that gets written.
TEST_F (UserPresetSave, KeepsRootPropertiesButNeverIsStateA)
{
    apvts.state.setProperty ("isStateA", true, nullptr);
    apvts.state.setProperty ("presetName", "x", nullptr);

    juce::String key;
    ASSERT_EQ (store.saveUserPreset ("Props", key).code, 0);

    const auto text = fileBytes (store.getPresetFile (key));
    EXPECT_TRUE (text.contains ("<MuRokParams presetName=\"x\">"));
    EXPECT_FALSE (text.contains ("isStateA"));
    EXPECT_TRUE (apvts.state.hasProperty ("isStateA")); // only the copy loses it
}

// The values are moved off their defaults and several have fractional digits, so a parameter that
// is not saved or loses precision shows up as a snapshot mismatch.
TEST_F (UserPresetSave, ASavedPresetReloadsToTheSameValues)
{
    setRealValue (apvts, "clampCeilDb", -3.21f);
    setRealValue (apvts, "releaseMs", 188.53f);
    setRealValue (apvts, "inGainDb", -6.22f);
    setRealValue (apvts, "outGainDb", 8.01f);
    setRealValue (apvts, "inputHpf", 120.0f);
    setRealValue (apvts, "inputLpf", 9000.0f);
    setRealValue (apvts, "safeLimiterMode", 2.0f);
    setRealValue (apvts, "clampLinkMode", 1.0f);
    setRealValue (apvts, "mode", 1.0f);
    setRealValue (apvts, "warm", 1.0f);
    setRealValue (apvts, "grit", 1.0f);
    const auto saved = snapshot (apvts);

    juce::String key;
    ASSERT_EQ (store.saveUserPreset ("Round Trip", key).code, 0);

    // A second processor starts from its own defaults, so every changed value it ends up with can
    // only come from the saved file.
    MuROKAudioProcessor other;
    ASSERT_TRUE (other.presetStore->loadPresetFile (other.presetStore->getPresetFile (key)));
    EXPECT_EQ (snapshot (other.apvts), saved);
}

// "Same" already exists with other content. The typed name has surrounding spaces and a ".vrk"
// suffix, and it must still land on Same.vrk.
TEST_F (UserPresetSave, OverwritesAnExistingPresetAndLeavesNoTemporaryFile)
{
    const auto target = store.userFolder.getChildFile ("Same.vrk");
    ASSERT_TRUE (writeText (target, "old"));

    juce::String key;
    ASSERT_EQ (store.saveUserPreset ("  Same.vrk ", key).code, 0);

    EXPECT_EQ (key, "User/Same");
    EXPECT_EQ (fileBytes (target), juce::String (freshProcessorPreset));
    // Exactly one entry in the folder shows that no temporary file is left beside the replaced
    // preset.
    EXPECT_EQ (store.userFolder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);
}

TEST_F (UserPresetSave, RefusedNamesWriteNothing)
{
    const std::tuple<const char*, const char*> cases[] = {
        { "", "Preset name cannot be empty." },
        { "???", "This preset name can't be used. Please choose another name." },
        { "COM1", "This preset name can't be used. Please choose another name." },
    };

    for (const auto& [name, message] : cases)
    {
        // The key starts as "stale" so the test can tell that a refusal clears it rather than
        // leaving the old value in place.
        juce::String key ("stale");
        const auto result = store.saveUserPreset (name, key);

        EXPECT_EQ (result.code, 1) << name;
        EXPECT_EQ (result.message, juce::String (message)) << name;
        EXPECT_TRUE (key.isEmpty()) << name;
    }

    // A recursive search finds nothing, so no refused save left a preset, a temporary file or a
    // subfolder behind.
    EXPECT_TRUE (store.userFolder.findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
}

// Every name here passes sanitisePresetName. Each must save under exactly the cleaned name, appear
// among the preset keys and load again. Kick.vrk holds marker text, so a name that does not clean
// to "Kick" must leave it unchanged.
TEST_F (UserPresetSave, EveryAcceptedNameSavesListsAndLoadsAsItself)
{
    const auto other = store.userFolder.getChildFile ("Kick.vrk");
    ASSERT_TRUE (writeText (other, "the preset Kick"));

    // Puts ".vrk." in the middle of a long name that has text after it.
    const juce::String longName = juce::String::repeatedString ("x", 30) + ".vrk. and more";
    for (const juce::String typed : { "Verse..Chorus", "Mix... final", "~ambient", "..x", ".hidden", "Kick.vrk.vrk.x",
                                      "Kick.vrk.", "Kick.vrk?", "Kick.vrk.vrk", longName.toRawUTF8() })
    {
        SCOPED_TRACE (typed);
        juce::String cleaned, error;
        // The cleaned name from the shared rules is the one the store must use for both the key
        // and the file name.
        ASSERT_TRUE (sanitisePresetName (typed, cleaned, error));
        EXPECT_FALSE (cleaned.endsWithIgnoreCase (".vrk"));

        juce::String key;
        const auto result = store.saveUserPreset (typed, key);
        ASSERT_EQ (result.code, 0) << result.message;
        EXPECT_EQ (key, "User/" + cleaned);

        // Not getChildFile: that reads a leading "~" as a home folder.
        const juce::File file (store.userFolder.getFullPathName() + "/" + cleaned + ".vrk");
        EXPECT_EQ (store.getPresetFile (key), file);
        EXPECT_EQ (fileBytes (file), juce::String (freshProcessorPreset));
        EXPECT_TRUE (store.getPresetKeys().contains (key));
        EXPECT_TRUE (store.loadPresetFile (store.getPresetFile (key)));

        // Only a name that cleans to "Kick" may overwrite the existing Kick.vrk.
        if (cleaned != "Kick")
        {
            EXPECT_EQ (fileBytes (other), "the preset Kick");
        }
        // Restores the marker text, so each case starts from the same Kick.vrk whether or not the
        // previous case replaced it.
        ASSERT_TRUE (writeText (other, "the preset Kick"));
    }
}

// The target's parent path goes through a regular file, so its folder cannot be created. The
// direct write reports code 2 with its own message.
TEST_F (UserPresetSave, AFolderThatCannotBeCreatedGivesCode2)
{
    const auto blocker = store.userFolder.getChildFile ("blocker");
    ASSERT_TRUE (writeText (blocker, "a file where a folder should be"));

    const auto result = store.writeStateToFile (blocker.getChildFile ("Sub/X.vrk"));

    EXPECT_EQ (result.code, 2);
    EXPECT_EQ (result.message, "Failed to create preset parent directory.");
}

// After the user folder is removed, a save creates it again instead of failing.
TEST_F (UserPresetSave, CreatesAMissingUserFolder)
{
    ASSERT_TRUE (store.userFolder.deleteRecursively());

    juce::String key;
    EXPECT_EQ (store.saveUserPreset ("Again", key).code, 0);
    EXPECT_TRUE (store.getPresetFile (key).existsAsFile());
}

//==============================================================================
// Write access can only be denied to an ordinary user; CI runs these as one.
class UserPresetSavePermission : public PresetStoreTest
{
protected:
    // Permission bits do not stop root, so a refusal could not be observed and the test is
    // skipped.
    void SetUp() override
    {
        if (geteuid() == 0)
            GTEST_SKIP() << "root may write everywhere; run as an ordinary user";
    }

    // Gives the owner write access back, so the folder's contents can be changed or removed after
    // each test.
    void TearDown() override { chmod (store.userFolder.getFullPathName().toRawUTF8(), 0755); }

    // A permission refusal is code 3 with a fixed message, and it clears the key that was given
    // in.
    void expectRefused (const char* name)
    {
        juce::String key ("stale");
        const auto result = store.saveUserPreset (name, key);

        EXPECT_EQ (result.code, 3);
        EXPECT_EQ (result.message, "Write access denied for preset target.");
        EXPECT_TRUE (key.isEmpty());
    }
};

// With the folder set to 0555, neither a new name nor an existing one can be saved. The old file
// keeps its content and remains the only entry, so no temporary file is left.
TEST_F (UserPresetSavePermission, AUserFolderWithoutWriteAccessRefusesAndKeepsItsFiles)
{
    const auto existing = store.userFolder.getChildFile ("Existing.vrk");
    ASSERT_TRUE (writeText (existing, "old"));
    ASSERT_EQ (chmod (store.userFolder.getFullPathName().toRawUTF8(), 0555), 0);

    expectRefused ("New");
    expectRefused ("Existing");

    EXPECT_FALSE (store.userFolder.getChildFile ("New.vrk").exists());
    EXPECT_EQ (fileBytes (existing), "old");
    EXPECT_EQ (store.userFolder.findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);
}

// The folder stays writable, so this refusal can only come from the target file's own read-only
// flag.
TEST_F (UserPresetSavePermission, AReadOnlyPresetFileIsNotOverwritten)
{
    const auto existing = store.userFolder.getChildFile ("Locked.vrk");
    ASSERT_TRUE (writeText (existing, "old"));
    ASSERT_TRUE (existing.setReadOnly (true));

    expectRefused ("Locked");

    EXPECT_EQ (fileBytes (existing), "old");
}
} // namespace
