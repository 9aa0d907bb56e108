// Whole-file writes through a temporary file, and the byte-for-byte check of a file against data.

#include "presets/VerifiedFileWrite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{
// Each test gets a fresh, uniquely named folder under the home directory, and the folder is
// removed afterwards.
class VerifiedFileWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // getNonexistentChildFile changes the name if "write" is already taken, so a leftover
        // folder from an earlier run is never reused.
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("write", "");
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override
    {
        // Read-only flags are cleared recursively first, so deleteRecursively can remove folders
        // that a test locked.
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

    // Every file below the folder, hidden ones included.
    std::string filesBelow (const juce::File& where) const
    {
        // The "*" pattern with a recursive search also lists dot-files, so a leftover temporary
        // file shows up. Case-sensitive sorting makes the joined string stable enough to compare
        // exactly.
        juce::StringArray names;
        for (const auto& f : where.findChildFiles (juce::File::findFiles, true, "*"))
            names.add (f.getRelativePathFrom (where));
        names.sort (false);
        return names.joinIntoString (", ").toStdString();
    }

    juce::File folder;
};

// The first write must create the missing nested folders. The second, shorter write must replace
// the whole file rather than overwrite only its start, and no temporary file may remain.
TEST_F (VerifiedFileWrite, ReplacesTheWholeFileAndLeavesNothingElse)
{
    const auto file = folder.getChildFile ("deep/er/Preset.vrk");
    const juce::String longer ("a much longer old content than the new one");
    ASSERT_TRUE (writeFileViaTemporary (file, longer.toRawUTF8(), (size_t) longer.length()));

    ASSERT_TRUE (writeFileViaTemporary (file, "new", 3));
    EXPECT_EQ (file.loadFileAsString(), "new");
    EXPECT_EQ (filesBelow (folder), "deep/er/Preset.vrk");
}

// Null data, a size of zero and an empty path are all refused without creating the file. A parent
// that is a regular file and a target that is a non-empty folder are refused too, and the existing
// entries stay as they were.
TEST_F (VerifiedFileWrite, RefusesNothingToWriteAndUnusableTargets)
{
    const auto file = folder.getChildFile ("x.txt");
    EXPECT_FALSE (writeFileViaTemporary (file, nullptr, 3));
    EXPECT_FALSE (writeFileViaTemporary (file, "abc", 0));
    EXPECT_FALSE (writeFileViaTemporary (juce::File(), "abc", 3));
    EXPECT_FALSE (file.exists());

    // A parent that is a file, and a target that is a folder with something in it.
    ASSERT_TRUE (file.replaceWithText ("blocker"));
    EXPECT_FALSE (writeFileViaTemporary (file.getChildFile ("y.txt"), "abc", 3));
    ASSERT_TRUE (folder.getChildFile ("dir.vrk/inside.txt").create());
    EXPECT_FALSE (writeFileViaTemporary (folder.getChildFile ("dir.vrk"), "abc", 3));

    EXPECT_EQ (filesBelow (folder), "dir.vrk/inside.txt, x.txt");
}

// Once the parent folder is read-only, a new write fails, the old content stays, and no temporary
// file appears.
TEST_F (VerifiedFileWrite, PermissionDeniedFolderKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";

    const auto file = folder.getChildFile ("locked/Preset.vrk");
    ASSERT_TRUE (writeFileViaTemporary (file, "old", 3));
    ASSERT_TRUE (file.getParentDirectory().setReadOnly (true));

    EXPECT_FALSE (writeFileViaTemporary (file, "new!", 4));
    EXPECT_EQ (file.loadFileAsString(), "old");
    EXPECT_EQ (filesBelow (folder), "locked/Preset.vrk");
}

// "abc\n\r" has the right size but different bytes, so a match must compare the content and not
// just the length. A missing file, a folder or an empty path never matches.
TEST_F (VerifiedFileWrite, MatchesOnlyTheExactBytes)
{
    const auto file = folder.getChildFile ("data.bin");
    ASSERT_TRUE (file.replaceWithData ("abc\r\n", 5));

    struct Case
    {
        juce::File file;
        const char* data;
        size_t size;
        bool matches;
        const char* what;
    };
    const Case cases[] {
        { file, "abc\r\n", 5, true, "same bytes" },
        { file, "abc\n\r", 5, false, "same size, other bytes" },
        { file, "abc\n", 4, false, "shorter data" },
        { file, "abc\r\n!", 6, false, "longer data" },
        { file, nullptr, 5, false, "no data" },
        { file, "", 0, false, "no bytes" },
        { folder.getChildFile ("missing.bin"), "abc\r\n", 5, false, "missing file" },
        { folder, "abc\r\n", 5, false, "a folder" },
        { juce::File(), "abc\r\n", 5, false, "no path" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fileMatchesData (c.file, c.data, c.size), c.matches) << c.what;
}
// Several processors install the same missing file at once (a first start with several instances):
// each write must succeed and leave the file whole.
TEST_F (VerifiedFileWrite, WritersOfOneNewFileAtOnceAllSucceed)
{
    const auto target = folder.getChildFile ("Shared.vrk");
    const juce::String text ("<MuRokParams outGainDb=\"-2\"/>");
    std::atomic<int> failedWrites { 0 };

    // 200 rounds of four writers racing to create the same missing file.
    for (int round = 0; round < 200; ++round)
    {
        // JUCE's deleteFile also returns true when there is no file, so the first round passes
        // this check.
        ASSERT_TRUE (target.deleteFile());
        // A fresh counter each round. Every thread decrements it and spins until all four have
        // arrived, so the writes start as close together as possible.
        std::atomic<int> waiting { 4 };
        std::vector<std::thread> writers;

        for (int w = 0; w < 4; ++w)
            writers.emplace_back ([&] {
                --waiting;
                while (waiting.load() > 0)
                    std::this_thread::yield();

                if (! writeFileViaTemporary (target, text.toRawUTF8(), text.getNumBytesAsUTF8()))
                    ++failedWrites;
            });

        for (auto& t : writers)
            t.join();
    }

    EXPECT_EQ (failedWrites.load(), 0);
    // After all the races, the file holds exactly the text, and it is the only file left in the
    // folder.
    EXPECT_TRUE (fileMatchesData (target, text.toRawUTF8(), text.getNumBytesAsUTF8()));
    EXPECT_EQ (filesBelow (folder), "Shared.vrk");
}
} // namespace
