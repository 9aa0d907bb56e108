// Preset keys: from key text to file (with the refusals that keep keys inside the preset root) and
// from the files on disk to the sorted key list.

#include "PresetTestSupport.h"

#include "presets/PresetFolderScan.h"
#include "presets/PresetStore.h"
#include "userfiles/AtomicFileWrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace presettest;

namespace
{
struct KeyCase
{
    const char* key;
    const char* expected; // path below the preset root, or "" when the key is refused
};

void PrintTo (const KeyCase& c, std::ostream* os) { *os << "'" << c.key << "'"; }

class PresetKeyResolution : public PresetStoreTest, public ::testing::WithParamInterface<KeyCase>
{};

TEST_P (PresetKeyResolution, NamesTheFileBelowThePresetRootOrNothing)
{
    const auto& c = GetParam();
    const auto file = store.getPresetFile (c.key);

    if (juce::String (c.expected).isEmpty())
        EXPECT_EQ (file, juce::File()) << file.getFullPathName();
    else
        EXPECT_EQ (file, store.presetRoot.getChildFile (c.expected)) << file.getFullPathName();
}

INSTANTIATE_TEST_SUITE_P (
    Keys, PresetKeyResolution,
    ::testing::Values (KeyCase { "Factory/Default", "Factory/Default.vrk" },
                       KeyCase { " \\User\\My Preset.vrk ", "User/My Preset.vrk" },
                       KeyCase { "User/My Preset.VRK", "User/My Preset.vrk" },
                       KeyCase { "User/My Preset.vrk .vrk", "User/My Preset.vrk.vrk" },
                       KeyCase { "///Factory//Default", "Factory/Default.vrk" },
                       KeyCase { "Sub/Dir/X", "Sub/Dir/X.vrk" }, KeyCase { "User/a~b", "User/a~b.vrk" },
                       KeyCase { "User/~x", "User/~x.vrk" }, // only a leading "~" names a home folder
                       KeyCase { "User/Verse..Chorus", "User/Verse..Chorus.vrk" },
                       KeyCase { "User/Mix... final", "User/Mix... final.vrk" }, KeyCase { "User/...", "User/....vrk" },
                       KeyCase { "Default", "Default.vrk" }, // no user preset of that name: the root itself
                       KeyCase { "", "" }, KeyCase { "   ", "" }, KeyCase { "/", "" }, KeyCase { ".vrk", "" },
                       KeyCase { "..", "" }, KeyCase { "Factory/../x", "" }, KeyCase { "../x", "" },
                       KeyCase { "User/..", "" }, KeyCase { "C:/x", "" }, KeyCase { "a:b", "" }, KeyCase { "~", "" },
                       KeyCase { "~/.config/Varnok/muROK/Presets/User/x", "" }, KeyCase { "~root/x", "" },
                       KeyCase { "~x", "" }, KeyCase { "\\~\\x", "" }));

TEST_F (PresetStoreTest, AKeyLongerThanAnyPresetsNamesNothing)
{
    // Found by probing: a host's state may hold a key of any length, and code on its way (the
    // delete question, the display) took seconds on one of 900,000 characters.
    const auto keyOfLength = [] (int length) {
        return "User/" + juce::String::repeatedString ("a/", (length - 6) / 2) + "x";
    };

    EXPECT_EQ (keyOfLength (murok::maxPresetKeyLength).length(), murok::maxPresetKeyLength);
    EXPECT_NE (store.getPresetFile (keyOfLength (murok::maxPresetKeyLength)), juce::File());
    EXPECT_EQ (store.getPresetFile (keyOfLength (murok::maxPresetKeyLength + 2)), juce::File());
    EXPECT_EQ (store.getPresetFile ("User/" + juce::String::repeatedString ("a", 900000)), juce::File());
}

TEST_F (PresetStoreTest, AKeyOfBytesThatAreNotUtf8NamesNothing)
{
    // Found by fuzzing: JUCE keeps such bytes as they are, and resolving them recursed until the
    // stack overflowed, or looped for ever collapsing "//". A host's saved state may hold anything.
    for (const char* bytes :
         { "Us\xff\xff\xff\xff\xff"
           "er/~ambient",
           "User/\xc3",
           "Factory/\xe2\x82"
           "Default",
           "\xff/x",
           "\xff\xff\xff\xff\xff\xff\xff\t///Factory//De\xf4\xf4\xf4\xf4\xf4\xf4\xf4"
           "fault",
           "/?///Factory////\xc0\x80////?///", "User/\xed\xa0\x80", "User/\xf4\x90\x80\x80", "User/\xe0\x80\xaf" })
        EXPECT_EQ (store.getPresetFile (juce::String (juce::CharPointer_UTF8 (bytes))), juce::File()) << bytes;

    EXPECT_EQ (store.getPresetFile (juce::String::fromUTF8 ("User/Gr\xc3\xbc\xc3\x9f"
                                                            "e")),
               store.userFolder.getChildFile (juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f"
                                                                      "e.vrk")));
}

TEST_F (PresetStoreTest, BareKeyPrefersAnExistingUserPreset)
{
    ASSERT_TRUE (writeText (store.userFolder.getChildFile ("Default.vrk"), "x"));

    EXPECT_EQ (store.getPresetFile ("Default"), store.userFolder.getChildFile ("Default.vrk"));
    EXPECT_EQ (store.getPresetFile ("Other"), store.presetRoot.getChildFile ("Other.vrk"));
}

TEST_F (PresetStoreTest, BareKeyIgnoresAFolderOfThatNameInTheUserFolder)
{
    ASSERT_TRUE (store.userFolder.getChildFile ("Folder.vrk").createDirectory().wasOk());

    EXPECT_EQ (store.getPresetFile ("Folder"), store.presetRoot.getChildFile ("Folder.vrk"));
}

TEST (PresetRelativePaths, AreNormalisedToSlashSeparatedPathsWithoutLeadingSlash)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Factory/Default.vrk", "Factory/Default.vrk" },
        { "  \\Factory\\\\Default.vrk  ", "Factory/Default.vrk" },
        { "///a////b", "a/b" },
        { "", "" },
        { "/", "" },
    };

    for (const auto& [input, expected] : cases)
        EXPECT_EQ (normalisePresetRelativePath (input), juce::String (expected)) << "'" << input << "'";
}

//==============================================================================
// Keys outside "Factory", which the factory installation fills on its own.
juce::StringArray nonFactoryKeys (const PresetStore& store)
{
    juce::StringArray keys;

    for (const auto& key : store.getPresetKeys())
        if (! key.startsWith ("Factory/"))
            keys.add (key);

    return keys;
}

class PresetKeyListing : public PresetStoreTest
{
protected:
    void SetUp() override
    {
        for (auto* path : { "Sub/Dir/X.vrk", "A.vrk", "factory/a.vrk", "Other/B.vrk", "Folder.vrk/C.vrk" })
            ASSERT_TRUE (writeText (store.presetRoot.getChildFile (path), "x"));

        // None of these is a preset.
        for (auto* path : { ".vrk", "Y.VRK", "Other/notes.txt", "User/x.vrk.bak", "User/.x.vrk.1a2b3c4d.tmp" })
            ASSERT_TRUE (writeText (store.presetRoot.getChildFile (path), "x"));
    }

    const juce::StringArray expected { "A", "factory/a", "Folder.vrk/C", "Other/B", "Sub/Dir/X" };
};

TEST_F (PresetKeyListing, ListsEveryPresetFileAsAKeySortedIgnoringCase)
{
    EXPECT_EQ (nonFactoryKeys (store), expected);
}

TEST_F (PresetKeyListing, ListedKeysResolveToTheirFiles)
{
    for (const auto& key : expected)
        EXPECT_TRUE (store.getPresetFile (key).existsAsFile()) << key;
}

TEST_F (PresetKeyListing, ALeftoverTemporaryFileIsNeverListed)
{
    const auto target = store.userFolder.getChildFile ("Name.vrk");
    const auto leftover = vrkUserFiles::temporaryFileFor (target, 0x1234abcd);
    ASSERT_TRUE (writeText (leftover, "x"));

    EXPECT_EQ (leftover.getParentDirectory(), store.userFolder);
    EXPECT_FALSE (leftover.getFileName().matchesWildcard ("*.vrk", true));
    EXPECT_EQ (nonFactoryKeys (store), expected);

    // A save beside it takes a temporary name of its own and leaves the leftover as it was.
    juce::String key;
    EXPECT_TRUE (store.saveUserPreset ("Name", key).wasSaved());
    EXPECT_EQ (leftover.loadFileAsString(), "x");
}

TEST_F (PresetKeyListing, LinkCyclesEndAndListNothingTwice)
{
    const auto sub = store.presetRoot.getChildFile ("Sub");
    ASSERT_TRUE (juce::File::createSymbolicLink (sub.getChildFile ("up"), "..", false));
    ASSERT_TRUE (juce::File::createSymbolicLink (sub.getChildFile ("Dir/self"), ".", false));
    ASSERT_TRUE (store.presetRoot.createSymbolicLink (sub.getChildFile ("Dir/root"), false));
    // A link to a folder that is also reached directly: the direct path wins.
    ASSERT_TRUE (sub.createSymbolicLink (store.presetRoot.getChildFile ("Alias"), false));

    EXPECT_EQ (nonFactoryKeys (store), expected);
}

TEST_F (PresetKeyListing, FollowsALinkToAFolderOutsideTheRoot)
{
    const auto outside = home.getFolder().getChildFile ("elsewhere");
    ASSERT_TRUE (writeText (outside.getChildFile ("Z.vrk"), "x"));
    ASSERT_TRUE (outside.createSymbolicLink (store.presetRoot.getChildFile ("Linked"), false));
    ASSERT_TRUE (store.presetRoot.createSymbolicLink (outside.getChildFile ("back"), false));

    auto withLink = expected;
    withLink.add ("Linked/Z");
    withLink.sort (true);

    EXPECT_EQ (nonFactoryKeys (store), withLink);
}

//==============================================================================
// Entries made from raw bytes, which JUCE's own file calls must never see; removed again by the
// object, since JUCE's recursive delete of the test's home would read their names too.
class RawEntries
{
public:
    explicit RawEntries (const juce::File& folder) : base (folder.getFullPathName().toStdString() + "/") {}

    ~RawEntries()
    {
        for (auto i = made.rbegin(); i != made.rend(); ++i)
            if (unlink (i->c_str()) != 0)
                rmdir (i->c_str());
    }

    bool file (const std::string& relative)
    {
        const auto path = base + relative;
        const auto fd = open (path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        made.push_back (path);
        const bool written = write (fd, "x", 1) == 1;
        return close (fd) == 0 && written;
    }

    bool folder (const std::string& relative)
    {
        const auto path = base + relative;
        if (mkdir (path.c_str(), 0755) != 0)
            return false;
        made.push_back (path);
        return true;
    }

private:
    std::string base;
    std::vector<std::string> made;
};

TEST_F (PresetStoreTest, NamesThatAreNotUtf8AreSkippedAndTheRestListed)
{
    // Found by probing: JUCE's directory iterator made a String of such a name by writing past a
    // heap buffer (a Windows-1252 euro sign, an overlong NUL), and the host crashed when the
    // editor opened. Latin-1 names can't be keys either, so they are neither listed nor loaded.
    RawEntries raw (store.presetRoot);
    ASSERT_TRUE (raw.file ("User/\x80.vrk"));
    ASSERT_TRUE (raw.file ("User/\xc0\x80.vrk"));
    ASSERT_TRUE (raw.file ("User/Caf\xe9.vrk"));
    ASSERT_TRUE (raw.file ("User/Ok\xed\xa0\x80.vrk"));
    ASSERT_TRUE (raw.folder ("Sub\x80"));
    ASSERT_TRUE (raw.file ("Sub\x80/Inside.vrk"));
    ASSERT_TRUE (raw.folder ("Sub\xc0\x80"));
    ASSERT_TRUE (raw.file ("Sub\xc0\x80/Inside.vrk"));
    ASSERT_TRUE (
        writeText (store.userFolder.getChildFile (juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x82\xac.vrk")), "x"));
    ASSERT_TRUE (writeText (store.userFolder.getChildFile ("Fine.vrk"), "x"));

    EXPECT_EQ (nonFactoryKeys (store), juce::StringArray (juce::String::fromUTF8 ("User/Caf\xc3\xa9 \xe2\x82\xac"),
                                                          juce::String ("User/Fine")));
}

TEST_F (PresetStoreTest, ListsExactlyTheFilesTheirKeysLoad)
{
    // Found by probing: hand-named files that the key rules read as another file, or refuse, were
    // listed and then never loaded ("x.VRK.vrk" even loaded "x.vrk"), and a loose preset beside a
    // user preset of its name was listed but loaded the user preset.
    for (auto* path :
         { "User/a:b.vrk", "User/a\\b.vrk", "User/Trailing .vrk", "User/x.VRK.vrk", "User/x.vrk", "User/~/y.vrk",
           "Twin.vrk", "User/Twin.vrk", "Loose.vrk", "User/ Leading.vrk", "Sub/Dir/X.vrk" })
        ASSERT_TRUE (writeText (store.presetRoot.getChildFile (path), "x"));

    const juce::StringArray expected { "Loose", "Sub/Dir/X", "User/ Leading", "User/Twin", "User/x", "User/~/y" };
    const auto keys = nonFactoryKeys (store);
    EXPECT_EQ (keys, expected);

    for (const auto& key : store.getPresetKeys())
        EXPECT_EQ (store.getPresetFile (key), store.presetRoot.getChildFile (key + ".vrk")) << key;
}

TEST_F (PresetStoreTest, TheScanStopsAtItsDepth)
{
    // Found by probing: 1,500 nested folders took 27 s to scan.
    auto folder = store.presetRoot.getChildFile ("Deep");

    for (int depth = 1; depth <= maxPresetFolderDepth + 20; ++depth)
    {
        ASSERT_TRUE (writeText (folder.getChildFile ("X.vrk"), "x"));
        folder = folder.getChildFile ("d");
    }

    const auto keys = nonFactoryKeys (store);
    const auto inFolderAtDepth = [] (int depth) {
        return "Deep" + juce::String::repeatedString ("/d", depth - 1) + "/X";
    };

    EXPECT_EQ (keys.size(), maxPresetFolderDepth);
    EXPECT_TRUE (keys.contains (inFolderAtDepth (1)));
    EXPECT_TRUE (keys.contains (inFolderAtDepth (maxPresetFolderDepth)));
    EXPECT_FALSE (keys.contains (inFolderAtDepth (maxPresetFolderDepth + 1)));
}

TEST_F (PresetStoreTest, AMissingRootListsNothing)
{
    ASSERT_TRUE (store.presetRoot.deleteRecursively());
    EXPECT_TRUE (store.getPresetKeys().isEmpty());
}
} // namespace
