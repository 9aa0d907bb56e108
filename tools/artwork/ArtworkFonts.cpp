/*
 * Loads the four font files from a folder into typefaces, leaving an empty pointer for any file
 * that is missing or empty so that isComplete reports it. makeFont then builds sized fonts from
 * those faces, with optional letter spacing.
 */
#include "ArtworkFonts.h"

namespace artwork
{
namespace
{
    juce::Typeface::Ptr loadFace (const juce::File& file)
    {
        juce::MemoryBlock data;

        if (! file.loadFileAsData (data) || data.getSize() == 0)
            return {};

        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }
} // namespace

ArtworkFonts ArtworkFonts::load (const juce::File& fontFolder)
{
    return { loadFace (fontFolder.getChildFile ("MontserratLight.ttf")),
             loadFace (fontFolder.getChildFile ("MontserratMedium.ttf")),
             loadFace (fontFolder.getChildFile ("MontserratBold.ttf")),
             loadFace (fontFolder.getChildFile ("JostBlack.ttf")) };
}

juce::Font makeFont (const juce::Typeface::Ptr& face, float height, float tracking)
{
    auto font = juce::Font (face).withHeight (height);
    // Tracking becomes the extra kerning factor, a fraction of the font height.
    font.setExtraKerningFactor (tracking);
    return font;
}
} // namespace artwork
