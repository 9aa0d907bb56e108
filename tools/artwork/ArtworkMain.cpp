// murok-artwork [output folder]: draws the editor's eight pictures and writes them as PNG files
// (default: the repository's resources/images).
// murok-artwork --preview <folder>: writes mock-ups of the whole editor, clean and with grit.

#include "Artwork.h"
#include "PngWriter.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>

namespace
{
// Requires the same validity, bounds and format, then identical bytes row by row; only width x
// pixelStride bytes of each row are compared, so any padding past a row's end does not count.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (pa.getLinePointer (y), pb.getLinePointer (y), (size_t) (a.getWidth() * pa.pixelStride)) != 0)
            return false;

    return true;
}

// Our PNG must decode to exactly the pixels that JUCE's own writer's PNG decodes to.
bool decodesAsJucesWriterWould (const juce::MemoryBlock& png, const juce::Image& image)
{
    // Writes image with JUCE's own PNG writer, then decodes both PNGs and compares their pixels; a
    // failed JUCE write counts as a mismatch.
    juce::MemoryOutputStream jucePng;

    return juce::PNGImageFormat().writeImageToStream (image, jucePng)
           && samePixels (juce::ImageFileFormat::loadFrom (png.getData(), png.getSize()),
                          juce::ImageFileFormat::loadFrom (jucePng.getData(), jucePng.getDataSize()));
}

// exactly: the PNG decodes to the very pixels of the image (JUCE's writer loses some of the
// translucent ones), for a picture that must look the same as what it stands for.
bool writePng (const juce::Image& image, const juce::File& file, bool exactly = false)
{
    juce::MemoryOutputStream png;
    // Every picture goes through writeQuickDecodingPng, and exactly is passed on to it.
    const bool written = artwork::writeQuickDecodingPng (image, png, exactly);

    // The encoded bytes are checked in memory before the file is touched, so a failed check leaves
    // any existing file as it was.
    if (! written
        || ! (exactly ? samePixels (juce::ImageFileFormat::loadFrom (png.getData(), png.getDataSize()), image)
                      : decodesAsJucesWriterWould (png.getMemoryBlock(), image)))
    {
        std::cerr << "cannot encode " << file.getFileName() << "\n";
        return false;
    }

    if (! file.replaceWithData (png.getData(), png.getDataSize()))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << file.getFileName() << ": " << image.getWidth() << " x " << image.getHeight() << ", "
              << png.getDataSize() << " bytes\n";
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    // Sets up JUCE's GUI runtime for the whole run, before any font or image work.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const juce::File resources (MUROK_RESOURCES_DIR);
    // "--preview" counts only with a folder after it; otherwise the first argument, if there is
    // one, names the output folder, resolved against the working directory.
    const bool preview = argc > 2 && juce::String (argv[1]) == "--preview";
    const auto outArgument = preview ? argv[2] : (argc > 1 ? argv[1] : nullptr);
    const auto outFolder = outArgument != nullptr ? juce::File::getCurrentWorkingDirectory().getChildFile (outArgument)
                                                  : resources.getChildFile ("images");
    const auto fonts = artwork::ArtworkFonts::load (resources.getChildFile ("fonts"));

    if (! fonts.isComplete())
    {
        std::cerr << "cannot load the fonts from " << resources.getChildFile ("fonts").getFullPathName() << "\n";
        return 1;
    }

    // An existing folder is accepted; only a folder that cannot be made stops the run.
    if (! outFolder.createDirectory())
        return 1;

    if (preview)
    {
        const auto clean = artwork::drawEditorPreview (fonts, false);
        const auto grit = artwork::drawEditorPreview (fonts, true);
        // The && chain stops at the first failed write. The crops come from the 1600 x 960
        // mock-up: the left one spans x 0..800, the right ones x 600..1600, and all of them y
        // 160..960.
        return writePng (clean, outFolder.getChildFile ("preview.png"))
                       && writePng (grit, outFolder.getChildFile ("preview-grit.png"))
                       && writePng (clean.getClippedImage ({ 0, 160, 800, 800 }),
                                    outFolder.getChildFile ("preview-left.png"))
                       && writePng (clean.getClippedImage ({ 600, 160, 1000, 800 }),
                                    outFolder.getChildFile ("preview-right.png"))
                       && writePng (grit.getClippedImage ({ 600, 160, 1000, 800 }),
                                    outFolder.getChildFile ("preview-grit-right.png"))
                   ? 0
                   : 1;
    }

    // Kept so that the layout grid below can use it too.
    const auto background = artwork::drawBackground (fonts, false);

    const auto backgroundFile = outFolder.getChildFile ("MUROK_BG.png");

    const bool ok =
        writePng (background, backgroundFile)
        && writePng (artwork::composeBackgroundAsShown (juce::ImageFileFormat::loadFrom (backgroundFile)),
                     outFolder.getChildFile ("MUROK_BG_800x480.png"), true)
        && writePng (artwork::drawBackground (fonts, true), outFolder.getChildFile ("MUROK_BG_GRIT.png"))
        && writePng (artwork::drawReleaseKnob(), outFolder.getChildFile ("MUROK_KNOB_WHITE.png"))
        && writePng (artwork::drawSmallKnob(), outFolder.getChildFile ("QOLT_KNOB_WHITE.png"))
        && writePng (artwork::drawPinkThumb(), outFolder.getChildFile ("MUROK_SLIDER_PINK.png"))
        && writePng (artwork::drawWhiteThumb(), outFolder.getChildFile ("MUROK_SLIDER_WHITE.png"))
        && writePng (artwork::drawLayoutGrid (fonts, background), outFolder.getChildFile ("MUROK GRID.png"));

    // 0 only when every write succeeded.
    return ok ? 0 : 1;
}
