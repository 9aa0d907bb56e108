/*
 * Finds which pixels of a picture are not fully opaque and copies opaque areas into RGB images.
 * translucentBounds scans the alpha bytes of an ARGB image, withoutAlpha copies an area pixel by
 * pixel, and withoutAlphaIfOpaque converts a whole image only when the scan finds nothing
 * translucent.
 */
#include "editor/pictures/OpaquePixels.h"

namespace OpaquePixels
{
juce::Rectangle<int> translucentBounds (const juce::Image& image)
{
    // An RGB image has no alpha, so nothing in it is translucent; any format other than RGB or
    // ARGB is treated as translucent everywhere.
    if (image.getFormat() == juce::Image::RGB)
        return {};

    if (image.getFormat() != juce::Image::ARGB)
        return image.getBounds();

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // Starts inverted so the first hit sets it; with no hit left stays at the width and right at
    // 0, and the empty rectangle is returned.
    int left = pixels.width, right = 0, top = pixels.height, bottom = 0;

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* alpha = pixels.getLinePointer (y) + juce::PixelARGB::indexA;

        for (int x = 0; x < pixels.width; ++x)
        {
            // A pixel at column 3 of row 5 with alpha 0x80 widens the box to hold x 3..4 and y
            // 5..6.
            if (alpha[x * pixels.pixelStride] != 0xff)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x + 1);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y + 1);
            }
        }
    }

    return left < right ? juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom) : juce::Rectangle<int>();
}

juce::Image withoutAlpha (const juce::Image& image, juce::Rectangle<int> area)
{
    if (image.getFormat() == juce::Image::RGB && area == image.getBounds())
        return image;

    juce::Image copy (juce::Image::RGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());
    const juce::Image::BitmapData from (image, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    const juce::Image::BitmapData to (copy, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < to.height; ++y)
    {
        const auto* source = from.getLinePointer (y);
        auto* dest = reinterpret_cast<juce::PixelRGB*> (to.getLinePointer (y));

        for (int x = 0; x < to.width; ++x)
            dest[x].set (*reinterpret_cast<const juce::PixelARGB*> (source + x * from.pixelStride));
    }

    return copy;
}

juce::Image withoutAlphaIfOpaque (const juce::Image& image)
{
    if (! image.isValid() || ! translucentBounds (image).isEmpty())
        return image;

    return withoutAlpha (image, image.getBounds());
}
} // namespace OpaquePixels
