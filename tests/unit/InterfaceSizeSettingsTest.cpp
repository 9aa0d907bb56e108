// The rescale wrapper's interface-size settings file: the form JUCE's properties file gave it, and
// what a damaged or crafted file does to the reader and to the next save.

#include "uikit/rescale/SizeSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Every test goes through this one name, so getSettingsFile gives the same file each time and the
// fixture clears the same folder before and after each test.
const juce::String settingsName = "Rescale-muROK";

// Byte for byte what JUCE's PropertiesFile wrote for "percent" = 150 (and what is written now).
const std::string writtenByJuce = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                  "<PROPERTIES>\r\n  <VALUE name=\"percent\" val=\"150\"/>\r\n</PROPERTIES>\r\n";

// Builds a PROPERTIES root around the given number of <a> tags that are never closed. For 60000
// levels that is 12 + 3 × 60000 + 13 = 180025 bytes, which is both deep and mismatched.
std::string nested (int levels)
{
    std::string text = "<PROPERTIES>";

    for (int i = 0; i < levels; ++i)
        text += "<a>";

    return text + "</PROPERTIES>";
}

// JUCE's binary form: "PROP", the count of values, then name and value as UTF-8 with a NUL each.
std::string binaryForm (const std::string& name, const std::string& value)
{
    std::string text = "PROP";
    // The four bytes are built with an explicit length because a C string would end at the first
    // zero byte.
    text += std::string ("\x01\x00\x00\x00", 4);
    // The name and the value each end in their own NUL, so the string holds zero bytes that only a
    // reader going by size sees.
    text += name + '\0' + value + '\0';
    return text;
}

// Writes the bytes where the reader looks. It creates the folder first because SetUp removed it.
void writeFile (const std::string& bytes)
{
    const auto file = vrkRescale::getSettingsFile (settingsName);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}

class InterfaceSizeSettings : public testing::Test
{
protected:
    // Deleting the whole folder means each test starts with no settings file and leaves none
    // behind. The count of one entry in the first test depends on this.
    void SetUp() override { vrkRescale::getSettingsFile (settingsName).getParentDirectory().deleteRecursively(); }
    void TearDown() override { SetUp(); }
};

TEST_F (InterfaceSizeSettings, WritesTheFormJucesPropertiesFileWroteThroughATemporaryFile)
{
    // The text is compared byte for byte, CRLF line ends and the blank line after the declaration
    // included, before anything touches disk.
    EXPECT_EQ (vrkRescale::settingsTextFor (150).toStdString(), writtenByJuce);

    ASSERT_TRUE (vrkRescale::writeStoredPercent (settingsName, 150));
    const auto file = vrkRescale::getSettingsFile (settingsName);
    EXPECT_EQ (file.loadFileAsString().toStdString(), writtenByJuce);
    // Only the settings file remains in the folder, so the write leaves no temporary file beside
    // it.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    for (const auto percent : { 75, 100, 200 })
    {
        ASSERT_TRUE (vrkRescale::writeStoredPercent (settingsName, percent));
        // Each value is written over the one before and then read back, so the file never holds
        // more than the latest choice.
        EXPECT_EQ (vrkRescale::readStoredPercent (settingsName), percent);
    }
}

TEST_F (InterfaceSizeSettings, ReadsOnlyAnInterfaceSizeFromAPropertiesFile)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        int percent;
    };

    // The text must contain from, and only its first occurrence is replaced.
    auto replaced = [] (std::string text, const std::string& from, const std::string& to) {
        return text.replace (text.find (from), from.size(), to);
    };

    // Any input the reader refuses reads as 100. In the 125 case the number is well-formed and is
    // still read as 100, so only certain sizes are taken; 75, 100, 150 and 200 are among them. In
    // the "too large" case, the 70000-space comment pushes an otherwise correct file past what the
    // reader takes.
    const Case cases[] = {
        { "written by JUCE", writtenByJuce, 150 },
        { "single line, no declaration", "<PROPERTIES><VALUE name=\"percent\" val=\"75\"/></PROPERTIES>", 75 },
        { "other values around it",
          "<PROPERTIES><VALUE name=\"x\" val=\"1\"/><VALUE name=\"percent\" val=\"200\"/><VALUE name=\"y\"><e/></VALUE></PROPERTIES>",
          200 },
        { "the last of two counts",
          "<PROPERTIES><VALUE name=\"percent\" val=\"75\"/><VALUE name=\"percent\" val=\"150\"/></PROPERTIES>", 150 },
        { "not a table size", replaced (writtenByJuce, "150", "125"), 100 },
        { "not a number", replaced (writtenByJuce, "150", "150x"), 100 },
        { "a value written as an element", "<PROPERTIES><VALUE name=\"percent\"><v>150</v></VALUE></PROPERTIES>", 100 },
        { "another root",
          replaced (replaced (writtenByJuce, "<PROPERTIES>", "<SETTINGS>"), "</PROPERTIES>", "</SETTINGS>"), 100 },
        { "empty", "", 100 },
        // Each of these froze, crashed or read past its buffer in JUCE's XmlDocument.
        { "processing instruction", "<PROPERTIES><?x?>1</PROPERTIES>", 100 },
        { "60,000 nested levels", nested (60000), 100 },
        { "unterminated reference", "<PROPERTIES><VALUE name=\"percent\" val=\"&#", 100 },
        { "unterminated entity", "<PROPERTIES><VALUE name=\"percent\" val=\"150&amp", 100 },
        { "cut-off UTF-8", "<PROPERTIES><VALUE name=\"percent\" val=\"150\"/></PROPERTIES><!--\xe2\x82", 100 },
        { "unterminated comment", "<PROPERTIES><!--", 100 },
        { "binary form", binaryForm ("percent", "150"), 100 },
        { "binary form with an XML-looking value", binaryForm ("percent", "<a><?x?></a>"), 100 },
        { "too large", replaced (writtenByJuce, "<PROPERTIES>", "<PROPERTIES><!--" + std::string (70000, ' ') + "-->"),
          100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The case's bytes replace whatever the previous case left, including the 200 saved at the
        // end of that case.
        writeFile (c.bytes);
        EXPECT_EQ (vrkRescale::readStoredPercent (settingsName), c.percent);

        // Whatever was there, the next choice is saved and read back.
        ASSERT_TRUE (vrkRescale::writeStoredPercent (settingsName, 200));
        // Reading 200 shows that the write replaced the damaged file rather than leaving it in the
        // way.
        EXPECT_EQ (vrkRescale::readStoredPercent (settingsName), 200);
    }
}

TEST_F (InterfaceSizeSettings, SomethingElseThanAFileReadsAsNoFile)
{
    const auto file = vrkRescale::getSettingsFile (settingsName);
    // After SetUp no file exists, and a missing file reads as the default 100.
    EXPECT_EQ (vrkRescale::readStoredPercent (settingsName), 100);

    // A directory now sits at the file's path, and it reads the same as no file at all.
    ASSERT_TRUE (file.createDirectory());
    EXPECT_EQ (vrkRescale::readStoredPercent (settingsName), 100);
}
} // namespace
