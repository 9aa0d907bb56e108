// The per-user shortcut preference file and the live sharing of a switch between open editors.

#include "uikit/shortcuts/ShortcutPreference.h"
#include "uikit/shortcuts/ShortcutSubscription.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// Every test in the fixture wipes this folder, and the preference file is expected somewhere
// inside it.
juce::File varnokFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Varnok");
}

// Loads the file as raw bytes so that contents, line ends included, can be compared exactly.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// The folder is deleted before and after each test, so each one starts with neither the folder nor
// the preference file. These tests work in the real application data folder of the account running
// them.
class ShortcutPreference : public ::testing::Test
{
protected:
    void SetUp() override { varnokFolder().deleteRecursively(); }
    void TearDown() override { varnokFolder().deleteRecursively(); }
};

TEST_F (ShortcutPreference, LivesInTheVarnokFolderOfTheUsersApplicationData)
{
    // The expected path is built from HOME, so this holds where the user application data
    // directory is HOME/.config. The file name embeds the product string passed in.
    const auto expected = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
                              .getChildFile (".config/Varnok/Rescale-muROK-Shortcuts.pref");
    EXPECT_EQ (vrkUiShortcuts::getPreferenceFile ("muROK"), expected);
}

TEST_F (ShortcutPreference, WritesExactlyOneDigitAndALineFeedCreatingTheFolder)
{
    const auto file = vrkUiShortcuts::getPreferenceFile ("muROK");
    // SetUp removed the folder, so the write below must create it itself.
    ASSERT_FALSE (file.getParentDirectory().exists());

    for (bool enabled : { false, true })
    {
        // Starting from 1, a write of false leaves 2 in the word and a write of true leaves 3.
        // These are the same values readPreference gives for "0\n" and "1\n".
        std::atomic<int> word { 1 };
        ASSERT_TRUE (vrkUiShortcuts::writePreference (word, file, enabled));
        EXPECT_EQ (word.load(), enabled ? 3 : 2);
        // Exactly two bytes are written: the digit and a line feed, with no carriage return.
        EXPECT_EQ (bytesOf (file), juce::MemoryBlock (enabled ? "1\n" : "0\n", 2));
    }

    // Nothing but the preference is left in the folder: the temporary file went.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (
                   juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               1);
    // Counting once without hidden files and once with them shows that no temporary file is left
    // behind, visible or hidden.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (ShortcutPreference, ReadsOnlyTheTwoExactForms)
{
    struct Case
    {
        const char* bytes;
        size_t size;
        bool accepted;
        int word;
    };
    // Only "1\n" and "0\n" are accepted, giving 3 and 2. A carriage return, a missing or leading
    // line feed, a trailing byte, another digit, a word or an empty file all return false and
    // leave the word at its starting 1.
    const Case cases[] {
        { "1\n", 2, true, 3 },  { "0\n", 2, true, 2 },   { "1\r\n", 3, false, 1 },
        { "1", 1, false, 1 },   { "1\nx", 3, false, 1 }, { "2\n", 2, false, 1 },
        { "\n1", 2, false, 1 }, { "", 0, false, 1 },     { "true\n", 5, false, 1 },
    };

    const auto file = vrkUiShortcuts::getPreferenceFile ("muROK");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    for (const auto& c : cases)
    {
        // Line ends are escaped so each case prints on one readable line.
        SCOPED_TRACE (juce::String (c.bytes).replace ("\n", "\\n").replace ("\r", "\\r"));
        ASSERT_TRUE (file.replaceWithData (c.bytes, c.size));
        std::atomic<int> word { 1 };
        // readPreference locates the file from the product string alone, the same path
        // getPreferenceFile gave.
        EXPECT_EQ (vrkUiShortcuts::readPreference (word, "muROK"), c.accepted);
        EXPECT_EQ (word.load(), c.word);
    }
}

TEST_F (ShortcutPreference, MissingFileLeavesTheWordAlone)
{
    // 0 is neither of the values an accepted read stores, so an unchanged 0 proves the word was
    // not touched.
    std::atomic<int> word { 0 };
    EXPECT_FALSE (vrkUiShortcuts::readPreference (word, "muROK"));
    EXPECT_EQ (word.load(), 0);
}

TEST_F (ShortcutPreference, IsPerProduct)
{
    std::atomic<int> word { 1 };
    // A file written under another product string must not be found by a read for this one.
    ASSERT_TRUE (vrkUiShortcuts::writePreference (word, vrkUiShortcuts::getPreferenceFile ("otherProduct"), false));
    // The write above left 2 in the word, so it is put back to 1 before the read.
    word = 1;
    EXPECT_FALSE (vrkUiShortcuts::readPreference (word, "muROK"));
    EXPECT_EQ (word.load(), 1);
}

TEST_F (ShortcutPreference, PermissionDeniedWriteStillSwitchesTheRunningValue)
{
    // Root ignores the read-only permission, so the failing write could not be provoked.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";

    const auto file = vrkUiShortcuts::getPreferenceFile ("muROK");
    std::atomic<int> word { 1 };
    ASSERT_TRUE (vrkUiShortcuts::writePreference (word, file, true));
    // With the folder read-only, nothing new can be created in it, so the next write has to fail.
    ASSERT_TRUE (file.getParentDirectory().setReadOnly (true));

    // The write reports failure, yet the running word still switches to 2 (off), while the file
    // keeps the earlier "1\n".
    EXPECT_FALSE (vrkUiShortcuts::writePreference (word, file, false));
    EXPECT_EQ (word.load(), 2);
    EXPECT_EQ (bytesOf (file), juce::MemoryBlock ("1\n", 2));

    // Write permission comes back so that TearDown can delete the folder.
    file.getParentDirectory().setReadOnly (false);
}

//==============================================================================
constexpr int vst3 = juce::AudioProcessor::wrapperType_VST3;
constexpr int aax = juce::AudioProcessor::wrapperType_AAX;
constexpr int standalone = juce::AudioProcessor::wrapperType_Standalone;

// One open editor: its processor's flag word, its subscription and how often it was called back.
struct Editor
{
    Editor (const char* product, int wrapperType)
    {
        // The callback only counts notifications, so each test can tell how often each editor was
        // told.
        subscription.subscribe (&word, product, wrapperType, [this] { ++calls; });
    }

    std::atomic<int> word { 1 };
    int calls = 0;
    // Declared last, so it is destroyed first, before the word and counter its callback uses are
    // gone.
    vrkUiShortcuts::Subscription subscription;
};

TEST (ShortcutRegistry, TellsEveryOtherEditorOfTheSameProductAndWrapperOnce)
{
    Editor toggling ("muROK", vst3), sibling ("muROK", vst3), secondSibling ("muROK", vst3), otherFormat ("muROK", aax),
        otherProduct ("qOLT", vst3), otherCase ("murok", vst3), app ("muROK", standalone);

    // The toggling editor passes its own word so that it is skipped. Only editors with the same
    // product string, matched with case, and the same wrapper type get their word set and their
    // callback called.
    vrkUiShortcuts::notifyShortcutSubscribers (&toggling.word, "muROK", vst3, false);

    struct Expect
    {
        const Editor& editor;
        int word;
        int calls;
        const char* what;
    };
    // Each editor starts at 1. A switch to off leaves 2 and one call in each sibling, and every
    // other editor stays at 1 with no calls.
    for (const auto& e : { Expect { toggling, 1, 0, "toggling" }, Expect { sibling, 2, 1, "sibling" },
                           Expect { secondSibling, 2, 1, "second sibling" },
                           Expect { otherFormat, 1, 0, "other format" }, Expect { otherProduct, 1, 0, "other product" },
                           Expect { otherCase, 1, 0, "other letter case" }, Expect { app, 1, 0, "stand-alone app" } })
    {
        EXPECT_EQ (e.editor.word.load(), e.word) << e.what;
        EXPECT_EQ (e.editor.calls, e.calls) << e.what;
    }

    vrkUiShortcuts::notifyShortcutSubscribers (&toggling.word, "muROK", vst3, true);
    // Switching on then gives each sibling 3 and a second call.
    EXPECT_EQ (sibling.word.load(), 3);
    EXPECT_EQ (sibling.calls, 2);
}

TEST (ShortcutRegistry, StandaloneEditorsStayOutOfTheRegistry)
{
    Editor app ("muROK", standalone);
    // A standalone editor's subscription keeps no owner flag and no callback, and is never
    // registered.
    EXPECT_EQ (app.subscription.getOwnerFlag(), nullptr);
    EXPECT_FALSE (app.subscription.getCallback());
    EXPECT_FALSE (vrkUiShortcuts::getRegistry().contains (&app.subscription));
}

TEST (ShortcutRegistry, ClosedEditorsAreNoLongerCalled)
{
    Editor toggling ("muROK", vst3), staying ("muROK", vst3);
    auto closing = std::make_unique<Editor> ("muROK", vst3);
    // The address is kept only for comparison and is never read once the editor is destroyed.
    auto* closingWord = &closing->word;
    closing.reset();

    vrkUiShortcuts::notifyShortcutSubscribers (&toggling.word, "muROK", vst3, false);
    EXPECT_EQ (staying.calls, 1);
    EXPECT_FALSE (vrkUiShortcuts::getRegistry().isEmpty());
    // call visits each registered subscription, and none may still point at the destroyed editor's
    // word.
    vrkUiShortcuts::getRegistry().call (
        [closingWord] (vrkUiShortcuts::Subscription& s) { EXPECT_NE (s.getOwnerFlag(), closingWord); });
}

TEST (ShortcutRegistry, AnEditorClosedDuringTheNotificationIsNotCalled)
{
    Editor toggling ("muROK", vst3);
    auto first = std::make_unique<Editor> ("muROK", vst3);
    auto second = std::make_unique<Editor> ("muROK", vst3);
    int calls = 0;

    // Whichever is told first closes the other one and then itself.
    first->subscription.subscribe (&first->word, "muROK", vst3, [&] {
        ++calls;
        second.reset();
        first.reset();
    });
    second->subscription.subscribe (&second->word, "muROK", vst3, [&] {
        ++calls;
        first.reset();
        second.reset();
    });

    vrkUiShortcuts::notifyShortcutSubscribers (&toggling.word, "muROK", vst3, true);
    // Exactly one callback runs, so the notification must skip an editor destroyed while it was
    // walking the registry.
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (first, nullptr);
    EXPECT_EQ (second, nullptr);
}
} // namespace
