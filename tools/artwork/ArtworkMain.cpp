// murok-artwork [output folder]: draws the editor's seven pictures and writes them as PNG files
// (default: the repository's resources/images).
// murok-artwork --preview <folder>: writes mock-ups of the whole editor, clean and with grit.

#include "Artwork.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    out.flush();
    std::cout << file.getFileName() << ": " << image.getWidth() << " x " << image.getHeight() << ", "
              << out.getPosition() << " bytes\n";
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const juce::File resources (MUROK_RESOURCES_DIR);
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

    if (! outFolder.createDirectory())
        return 1;

    if (preview)
    {
        const auto clean = artwork::drawEditorPreview (fonts, false);
        const auto grit = artwork::drawEditorPreview (fonts, true);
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

    const auto background = artwork::drawBackground (fonts, false);

    const bool ok =
        writePng (background, outFolder.getChildFile ("MUROK_BG.png"))
        && writePng (artwork::drawBackground (fonts, true), outFolder.getChildFile ("MUROK_BG_GRIT.png"))
        && writePng (artwork::drawReleaseKnob(), outFolder.getChildFile ("MUROK_KNOB_WHITE.png"))
        && writePng (artwork::drawSmallKnob(), outFolder.getChildFile ("QOLT_KNOB_WHITE.png"))
        && writePng (artwork::drawPinkThumb(), outFolder.getChildFile ("MUROK_SLIDER_PINK.png"))
        && writePng (artwork::drawWhiteThumb(), outFolder.getChildFile ("MUROK_SLIDER_WHITE.png"))
        && writePng (artwork::drawLayoutGrid (fonts, background), outFolder.getChildFile ("MUROK GRID.png"));

    return ok ? 0 : 1;
}
