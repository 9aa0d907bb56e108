// The shipped-preset list and the manifest's path rules, reading and format.

#include "embedded/EmbeddedResources.h"
#include "presets/ShippedPresetManifest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The shipped list must match the embedded preset resources exactly. The first and last entries
// pin the list's order. The whole list is then compared with the embedded filenames.
TEST (ShippedPresetList, NamesTheFifteenEmbeddedPresetsInTheFactoryFolder)
{
    const auto list = makeShippedPresetList();
    ASSERT_EQ (list.size(), 15);
    EXPECT_EQ (list.getFirst().fileName, "808 Texture.vrk");
    EXPECT_EQ (list.getFirst().relativePath, "Factory/808 Texture.vrk");
    EXPECT_EQ (list.getLast().relativePath, "Factory/Warm Hug.vrk");

    juce::StringArray presetFiles;
    // Collects the original filename of every embedded resource whose resource name
    // isPresetResourceName accepts, in the resource table's index order.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (EmbeddedResources::isPresetResourceName (BinaryData::namedResourceList[i]))
            presetFiles.add (BinaryData::originalFilenames[i]);

    juce::StringArray listed;
    for (const auto& preset : list)
    {
        EXPECT_EQ (preset.relativePath, "Factory/" + preset.fileName);
        // Each listed name must resolve to non-empty embedded data through forOriginalFilename.
        // The streamed name identifies any entry that does not.
        EXPECT_FALSE (EmbeddedResources::forOriginalFilename (preset.fileName).isEmpty()) << preset.fileName;
        listed.add (preset.fileName);
    }

    // StringArray equality compares element by element, so the list must hold the same files as
    // the resources, in the same order, with none extra or missing.
    EXPECT_EQ (listed, presetFiles);
}

TEST (ShippedPresetManifest, PathRulesKeepTheUserFolderAndTheWorldOutOfReach)
{
    struct Case
    {
        const char* line;
        const char* normalised;
        bool valid;
    };
    // normalisePath trims surrounding whitespace, turns backslashes into slashes and drops leading
    // or repeated slashes and "." segments, but keeps ".." and "~". A trailing "/" survives, as
    // "Factory/" shows, while a trailing "." goes together with its slash. Validity then needs a
    // folder and a file name. It refuses a first folder of User in any letter case, any "..", a
    // first segment like "C:" or one starting with "~", and a trailing slash.
    const Case cases[] {
        { "Factory/Default.vrk", "Factory/Default.vrk", true },
        { "  \\Factory\\Old.vrk ", "Factory/Old.vrk", true },
        { "///Factory//Old.vrk", "Factory/Old.vrk", true },
        { "Factory/./Old.vrk", "Factory/Old.vrk", true },
        { "Sub/Dir/X.vrk", "Sub/Dir/X.vrk", true },
        { "Factory/~/x.vrk", "Factory/~/x.vrk", true },
        { "User/A.vrk", "User/A.vrk", false },
        { "./User/A.vrk", "User/A.vrk", false },
        { "././User/A.vrk", "User/A.vrk", false },
        { "/./User/A.vrk", "User/A.vrk", false },
        { "user/A.vrk", "user/A.vrk", false },
        { "USER/A.vrk", "USER/A.vrk", false },
        { "Default.vrk", "Default.vrk", false },
        { "./Default.vrk", "Default.vrk", false },
        { "Factory/../x.vrk", "Factory/../x.vrk", false },
        { "Factory/..", "Factory/..", false },
        { "C:/x.vrk", "C:/x.vrk", false },
        { "~/.config/Varnok/muROK/Presets/User/A.vrk", "~/.config/Varnok/muROK/Presets/User/A.vrk", false },
        { "./~/x.vrk", "~/x.vrk", false },
        { "~root/x.vrk", "~root/x.vrk", false },
        { "Factory/", "Factory/", false },
        { "Factory/.", "Factory", false },
        { "", "", false },
        { "/", "", false },
        { ".", "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        // Validity is judged on the normalised string, so prefixes such as "./" or "/./" cannot
        // hide a User first folder from the rule.
        const auto path = ShippedPresetManifest::normalisePath (c.line);
        EXPECT_EQ (path, c.normalised);
        EXPECT_EQ (ShippedPresetManifest::isValidRelativePath (path), c.valid);
    }
}

TEST (ShippedPresetManifest, IsSortedNaturallyIgnoringCaseWithEveryLineEnded)
{
    // Digit runs compare as numbers, so "9 x" precedes "10 x". Letters compare without case, so
    // "A" precedes "b". Each line, the last one included, ends with a line feed, and an empty list
    // formats to an empty string.
    EXPECT_EQ (
        ShippedPresetManifest::format ({ "Factory/b.vrk", "Factory/10 x.vrk", "Factory/A.vrk", "Factory/9 x.vrk" }),
        "Factory/9 x.vrk\nFactory/10 x.vrk\nFactory/A.vrk\nFactory/b.vrk\n");
    EXPECT_EQ (ShippedPresetManifest::format ({}), "");
    EXPECT_EQ (ShippedPresetManifest::fileName(), ".Varnok-shipped-presets-v1.txt");
}

TEST (ShippedPresetManifest, ReadsLinesWhateverTheirEnds)
{
    // getNonexistentChildFile gives a folder no earlier run left behind.
    const auto folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("manifest", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto manifest = folder.getChildFile (ShippedPresetManifest::fileName());

    // The last line end leaves an empty last line, which no path rule accepts.
    const juce::StringArray expected { "Factory/A.vrk", "", "Factory/B.vrk", "" };
    // Line feeds, CR LF pairs and lone carriage returns must all split into the same four lines,
    // keeping the empty line between the two paths.
    for (const char* text : { "Factory/A.vrk\n\nFactory/B.vrk\n", "Factory/A.vrk\r\n\r\nFactory/B.vrk\r\n",
                              "Factory/A.vrk\r\rFactory/B.vrk\r" })
    {
        ASSERT_TRUE (manifest.replaceWithText (text, false, false, nullptr));
        EXPECT_EQ (ShippedPresetManifest::readLines (manifest), expected);
    }

    // A missing manifest reads as an empty list, not as an error.
    EXPECT_TRUE (ShippedPresetManifest::readLines (folder.getChildFile ("missing.txt")).isEmpty());

    // Malformed UTF-8 (an overlong NUL, a lone continuation byte) lists nothing at all.
    for (const char* text : { "Factory/A.vrk\nFactory/\xc0\x80x.vrk\n", "Factory/\x80.vrk\n" })
    {
        ASSERT_TRUE (manifest.replaceWithData (text, std::strlen (text)));
        // One malformed sequence discards the whole file, as the first text shows: its valid first
        // line is dropped too.
        EXPECT_TRUE (ShippedPresetManifest::readLines (manifest).isEmpty()) << text;
    }
    // A failed ASSERT returns from the test before this line, so the folder stays behind only when
    // the test has already failed.
    folder.deleteRecursively();
}
} // namespace
