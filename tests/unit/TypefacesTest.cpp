// The four embedded faces, the fonts made from them, and the choice of a face for any font.
// Also renders a sample of the four faces into typeface-sample.png beside the test executable.

#include "embedded/EmbeddedResources.h"
#include "uikit/controls/Typefaces.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>

namespace
{
using FaceGetter = juce::Typeface::Ptr (*)();

// Each getter must give a face whose name and style are the family and style listed with it.
TEST (Typefaces, AreMadeFromTheEmbeddedFontsWithTheirFamilyAndStyle)
{
    struct Case
    {
        FaceGetter face;
        const char* family;
        const char* style;
    };
    const Case cases[] {
        { VrkUI::montserratLightTypeface, "Montserrat", "Light" },
        { VrkUI::montserratMediumTypeface, "Montserrat", "Medium" },
        { VrkUI::montserratBoldTypeface, "Montserrat", "Bold" },
        { VrkUI::jostBlackTypeface, "Jost", "Black" },
    };

    for (const auto& c : cases)
    {
        const auto face = c.face();
        // ASSERT ends the test before a null face would be dereferenced below.
        ASSERT_NE (face, nullptr) << c.family << " " << c.style;
        EXPECT_EQ (face->getName(), c.family);
        EXPECT_EQ (face->getStyle(), c.style);
    }
}

// Makes the faces and draws with them in a fresh process whose font folder holds one font file;
// exits with 0 when nothing opened that file.
[[noreturn]] void drawWithTheFacesAndExitWithWhetherInstalledFontsWereRead()
{
    // createTempFile gives an unused name, made into a folder on the next line.
    const auto folder = juce::File::createTempFile ("fonts");
    folder.createDirectory();
    // One embedded font copied into the folder stands as the only installed font, so any scan of
    // installed fonts that opens files opens this one.
    folder.getChildFile ("installed.ttf")
        .replaceWithData (BinaryData::JostBlack_ttf, (size_t) BinaryData::JostBlack_ttfSize);
    // Set before any face is made, since this runs in a process of its own.
    setenv ("JUCE_FONT_PATH", folder.getFullPathName().toRawUTF8(), 1);

    // The watch reports every open of a file in the folder; nonblocking, so the read at the end
    // returns at once when nothing was opened, and exit code 2 marks a watch that couldn't be set.
    const int watch = inotify_init1 (IN_NONBLOCK);
    if (watch < 0 || inotify_add_watch (watch, folder.getFullPathName().toRawUTF8(), IN_OPEN) < 0)
        std::_Exit (2);

    juce::Image image (juce::Image::ARGB, 200, 40, true);
    juce::Graphics g (image);
    for (auto getter : { VrkUI::montserratLightTypeface, VrkUI::montserratMediumTypeface, VrkUI::montserratBoldTypeface,
                         VrkUI::jostBlackTypeface })
    {
        // Each face at height 20, and text is drawn with it, so glyphs are loaded and not only the
        // face made.
        g.setFont (juce::Font (getter()).withHeight (20.0f));
        g.drawText ("Default 0.5 dB", 0, 0, 200, 40, juce::Justification::centred);
    }

    char events[4096];
    // More than zero bytes means at least one open event is queued; an empty nonblocking queue
    // makes read return -1, counted as nothing opened.
    const auto opened = read (watch, events, sizeof (events)) > 0;
    // Removed before exiting, since std::_Exit runs no destructors or exit handlers.
    folder.deleteRecursively();
    std::_Exit (opened ? 1 : 0);
}

TEST (Typefaces, DrawingWithThemReadsNoInstalledFonts)
{
    // The threadsafe style starts the test binary again for the child instead of forking this
    // process, so the child begins with no faces or fonts already loaded.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // Only exit code 0 passes: 1 means the installed font was opened, 2 that the watch failed; the
    // empty pattern requires nothing on stderr.
    EXPECT_EXIT (drawWithTheFacesAndExitWithWhetherInstalledFontsWereRead(), testing::ExitedWithCode (0), "");
}

TEST (Typefaces, AreSharedRatherThanMadeAgain)
{
    // Two calls to the same getter give the same object, the shared face.
    for (auto getter : { VrkUI::montserratLightTypeface, VrkUI::montserratMediumTypeface, VrkUI::montserratBoldTypeface,
                         VrkUI::jostBlackTypeface })
        EXPECT_EQ (getter().get(), getter().get());

    // Different faces are different objects, so sharing doesn't collapse them into one.
    EXPECT_NE (VrkUI::montserratMediumTypeface().get(), VrkUI::montserratBoldTypeface().get());
}

TEST (Typefaces, FontsCarryTheirFaceAtTheAskedHeight)
{
    struct Case
    {
        const char* what;
        juce::Font (*font) (float);
        FaceGetter face;
        bool bold;
    };
    const Case cases[] {
        { "medium", VrkUI::montserratMediumFont, VrkUI::montserratMediumTypeface, false },
        { "medium with fallback", VrkUI::montserratMediumFontWithFallback, VrkUI::montserratMediumTypeface, false },
        { "bold", VrkUI::montserratBoldFont, VrkUI::montserratBoldTypeface, true },
        { "bold with fallback", VrkUI::montserratBoldFontWithFallback, VrkUI::montserratBoldTypeface, true },
        { "light with fallback", VrkUI::montserratLightFontWithFallback, VrkUI::montserratLightTypeface, false },
        { "jost black", VrkUI::jostBlackFont, VrkUI::jostBlackTypeface, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto font = c.font (18.0f);
        EXPECT_EQ (font.getTypefacePtr().get(), c.face().get());
        EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);
        // Only the bold fonts carry the bold flag; the others are plain, and none is italic.
        EXPECT_EQ (font.isBold(), c.bold);
        EXPECT_FALSE (font.isItalic());
    }
}

TEST (Typefaces, FontHeightsStayWithinJucesLimits)
{
    // Heights are clamped into 0.1..10000: 0.01 becomes 0.1 and 1e6 becomes 10000, and the clamped
    // font keeps its face.
    EXPECT_FLOAT_EQ (VrkUI::jostBlackFont (0.01f).getHeight(), 0.1f);
    EXPECT_FLOAT_EQ (VrkUI::montserratMediumFont (1.0e6f).getHeight(), 10000.0f);
    EXPECT_EQ (VrkUI::jostBlackFont (0.01f).getTypefacePtr().get(), VrkUI::jostBlackTypeface().get());
}

TEST (Typefaces, FamilyNamesAreTheProductsNames)
{
    // The light family's name carries its style word; the other two are bare family names.
    EXPECT_EQ (VrkUI::montserratFamilyName(), "Montserrat");
    EXPECT_EQ (VrkUI::montserratLightFamilyName(), "Montserrat Light");
    EXPECT_EQ (VrkUI::jostFamilyName(), "Jost");
}

TEST (Typefaces, AnyFontMapsToOneOfTheFourFaces)
{
    struct Case
    {
        juce::Font font;
        FaceGetter expected;
        const char* what;
    };
    // The cases show the rules: names match ignoring case; a Montserrat Light name or a Light
    // style gives Light even when bold; a bold flag or Bold style gives Bold; italic is ignored;
    // any Jost name gives Jost Black whatever its style; a name with both words gives Montserrat;
    // any other or the default font gives Medium.
    const Case cases[] {
        { juce::Font ("Montserrat Light", 12.0f, juce::Font::bold), VrkUI::montserratLightTypeface,
          "Montserrat Light, bold" },
        { juce::Font ("Montserrat Light", "Regular", 12.0f), VrkUI::montserratLightTypeface, "Montserrat Light" },
        { juce::Font ("Montserrat", "Light", 12.0f), VrkUI::montserratLightTypeface, "Montserrat, style Light" },
        { juce::Font ("MONTSERRAT", 12.0f, juce::Font::plain), VrkUI::montserratMediumTypeface, "capitals, plain" },
        { juce::Font ("Montserrat", 12.0f, juce::Font::bold), VrkUI::montserratBoldTypeface, "bold flag" },
        { juce::Font ("Montserrat", "Bold", 12.0f), VrkUI::montserratBoldTypeface, "style Bold" },
        { juce::Font ("Montserrat", "Medium", 12.0f), VrkUI::montserratMediumTypeface, "style Medium" },
        { juce::Font ("Montserrat", 12.0f, juce::Font::italic), VrkUI::montserratMediumTypeface, "italic" },
        { juce::Font ("Jost", 12.0f, juce::Font::bold), VrkUI::jostBlackTypeface, "Jost, bold" },
        { juce::Font ("Jost", 12.0f, juce::Font::italic), VrkUI::jostBlackTypeface, "Jost, italic" },
        { juce::Font ("jost", "Light", 12.0f), VrkUI::jostBlackTypeface, "Jost, style Light" },
        { juce::Font ("Jost Montserrat", 12.0f, juce::Font::bold), VrkUI::montserratBoldTypeface, "both names" },
        { juce::Font ("Arial", 12.0f, juce::Font::bold), VrkUI::montserratMediumTypeface, "Arial" },
        { juce::Font (12.0f), VrkUI::montserratMediumTypeface, "default font" },
        { VrkUI::montserratLightFontWithFallback (12.0f), VrkUI::montserratLightTypeface, "light font" },
        { VrkUI::montserratBoldFont (12.0f), VrkUI::montserratBoldTypeface, "bold font" },
        { VrkUI::montserratMediumFont (12.0f), VrkUI::montserratMediumTypeface, "medium font" },
        { VrkUI::jostBlackFont (12.0f), VrkUI::jostBlackTypeface, "jost font" },
    };

    for (const auto& c : cases)
    {
        // Both lookups must give the same face for each font.
        EXPECT_EQ (VrkUI::typefaceForFont (c.font).get(), c.expected().get()) << c.what;
        EXPECT_EQ (VrkUI::embeddedTypefaceForFont (c.font).get(), c.expected().get()) << c.what;
    }
}

TEST (Typefaces, DrawTextInTheEmbeddedFaces)
{
    struct Line
    {
        juce::Font font;
        const char* text;
        juce::Colour colour;
    };
    const Line lines[] {
        { VrkUI::montserratLightFontWithFallback (40.0f), "Montserrat Light  CLAMPING LIMITER 0123",
          juce::Colour (0xff2d2d2d) },
        { VrkUI::montserratMediumFont (40.0f), "Montserrat Medium  Default  < A B >  -0.50 dB",
          juce::Colour (0xff2d2d2d) },
        { VrkUI::montserratBoldFont (40.0f), "Montserrat Bold  muROK v1.5.4", juce::Colour (0xffea7993) },
        { VrkUI::jostBlackFont (52.0f), "JOST BLACK  IN  CLAMP  OUT  150 ms", juce::Colour (0xff1c1c1c) },
    };

    // Sized for four lines of heights 40, 40, 40 and 52, each advancing its height plus 22 from y
    // 12, so the last ends at 250.
    juce::Image sample (juce::Image::ARGB, 1100, 266, true);
    {
        juce::Graphics g (sample);
        g.fillAll (juce::Colour (0xfff2f0e9));
        auto y = 12;

        for (const auto& line : lines)
        {
            g.setFont (line.font);
            g.setColour (line.colour);
            g.drawSingleLineText (line.text, 20, y + juce::roundToInt (line.font.getAscent()));
            // The next line's top: 12, then 74, 136 and 198.
            y += juce::roundToInt (line.font.getHeight()) + 22;
        }
    }

    // Every line put ink on the paper: the faces drew glyphs.
    for (int i = 0; i < 4; ++i)
    {
        // Each 50-pixel band starts 12 + 66 i down and is clipped to the image, overlapping line i
        // as laid out above.
        const auto band = juce::Rectangle<int> (0, 12 + i * 66, 1100, 50).getIntersection (sample.getBounds());
        int inked = 0;

        // Every second pixel in both directions; a pixel with perceived brightness under 0.8
        // counts as ink.
        for (int y = band.getY(); y < band.getBottom(); y += 2)
            for (int x = band.getX(); x < band.getRight(); x += 2)
                inked += sample.getPixelAt (x, y).getPerceivedBrightness() < 0.8f ? 1 : 0;

        // More than 200 inked samples in a band, so each line drew glyphs rather than nothing.
        EXPECT_GT (inked, 200) << "line " << i;
    }

    const auto file =
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("typeface-sample.png");
    // JUCE's FileOutputStream writes at the end of an existing file, so the old sample is deleted
    // first to keep the PNG whole.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // ASSERT so nothing is written to a stream that failed to open.
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (sample, out));
}
} // namespace
