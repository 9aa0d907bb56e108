/*
 * Draws the meter through two software RGB images at physical pixel size. prepare paints base once
 * per scale and size, with the backdrop and every disc unlit. Each paint then rebuilds only the
 * clipped part of frame: it copies base's rows and fills the lit discs on top. The result is drawn
 * at the inverse scale, so one image pixel lands on one physical pixel. discs holds one edge table
 * per LED, left column first, in the order of the brightness arrays. reset empties everything so
 * that the next paint prepares again.
 */
#include "editor/LedMeterImage.h"

#include <cmath>
#include <cstring>

namespace
{
// The edge table is built once in prepare, so a repaint fills it without rebuilding the ellipse
// path.
void fillDisc (const juce::EdgeTable& disc, const juce::Image::BitmapData& pixels, juce::Colour colour)
{
    // What Graphics::fillEllipse does with the disc's outline on an opaque picture.
    juce::RenderingHelpers::EdgeTableFillers::renderSolidFill (disc, pixels, colour.getPixelARGB(), false,
                                                               (juce::PixelRGB*) nullptr);
}
} // namespace

void LedMeterImage::reset()
{
    // With base invalid, the next paint calls prepare whatever the scale.
    scale = 0.0f;
    pixelWidth = pixelHeight = 0;
    base = {};
    frame = {};
    discs.clear();
}

bool LedMeterImage::paint (juce::Graphics& g, const Backdrop& backdrop,
                           const std::array<LedMeterColumns::ColumnBounds, 2>& bounds, int width, int height,
                           const std::array<LedMeterColumns::Brightness, 2>& brightness, juce::Colour offColour,
                           juce::Colour (*litColour) (int index))
{
    // Example: width 37 at scale 2 gives 74 whole pixels and is accepted; at scale 1.5 it gives
    // 55.5, and paint returns false.
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    const float w = (float) width * s, h = (float) height * s;

    // Whole pixels, and a scale that undoes itself exactly, or the picture would be resampled.
    if (width <= 0 || height <= 0 || std::abs (w - std::round (w)) > 0.001f || std::abs (h - std::round (h)) > 0.001f
        || (1.0f / s) * s != 1.0f)
        return false;

    // Rebuilds base and the disc tables only when the scale or the pixel size has changed since
    // the last prepare.
    if (! base.isValid() || s != scale || juce::roundToInt (w) != pixelWidth || juce::roundToInt (h) != pixelHeight)
    {
        scale = s;
        pixelWidth = juce::roundToInt (w);
        pixelHeight = juce::roundToInt (h);
        prepare (backdrop, bounds, offColour);
    }

    // Only what this repaint shows is made again; the rest of the frame is not drawn from, so a
    // disc that reaches outside it may leave stale pixels there.
    const auto shown = (g.getClipBounds().toFloat() * s)
                           .getSmallestIntegerContainer()
                           .getIntersection (juce::Rectangle<int> (pixelWidth, pixelHeight));

    // Nothing lies inside the clip, but the paint still counts as handled so that the caller draws
    // nothing either.
    if (shown.isEmpty())
        return true;

    {
        const juce::Image::BitmapData from (base, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (frame, juce::Image::BitmapData::readWrite);

        // shown is in physical pixels, as both images are. Both are RGB, so one row's byte count
        // is its width times base's pixel stride.
        for (int y = shown.getY(); y < shown.getBottom(); ++y)
            std::memcpy (to.getPixelPointer (shown.getX(), y), from.getPixelPointer (shown.getX(), y),
                         (size_t) (shown.getWidth() * from.pixelStride));

        for (size_t column = 0; column < 2; ++column)
        {
            for (int i = 0; i < LedMeterColumns::numLeds; ++i)
            {
                // Brightness becomes the alpha of the lit colour over the dimmed disc already in
                // base.
                const float lit = juce::jlimit (0.0f, 1.0f, brightness[column][(size_t) i]);
                // column * numLeds + i follows prepare's push order: columns outermost, then their
                // cells.
                const auto& disc = discs[column * (size_t) LedMeterColumns::numLeds + (size_t) i];

                // Discs that are practically dark, or that lie wholly outside the copied area, are
                // skipped.
                if (lit > 0.001f && disc.getMaximumBounds().intersects (shown))
                    fillDisc (disc, to, litColour (i).withAlpha (lit));
            }
        }
    }

    juce::Graphics::ScopedSaveState saved (g);
    // Undoes the context's scale, so frame's pixels and shown's origin are placed in physical
    // pixels.
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    g.drawImageAt (frame.getClippedImage (shown), shown.getX(), shown.getY());
    return true;
}

void LedMeterImage::prepare (const Backdrop& backdrop, const std::array<LedMeterColumns::ColumnBounds, 2>& bounds,
                             juce::Colour offColour)
{
    // base is cleared; frame is not, since every pixel drawn from it is first copied from base.
    base = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, true, juce::SoftwareImageType());
    frame = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, false, juce::SoftwareImageType());

    {
        juce::Graphics g (base);
        // The backdrop draws in component coordinates, scaled up to physical pixels.
        g.addTransform (juce::AffineTransform::scale (scale));
        if (backdrop)
            backdrop (g);
    }

    const auto transform = juce::AffineTransform::scale (scale);
    const juce::Image::BitmapData pixels (base, juce::Image::BitmapData::readWrite);
    discs.clear();
    discs.reserve (2 * (size_t) LedMeterColumns::numLeds);

    for (const auto& column : bounds)
    {
        for (const auto& cell : column)
        {
            juce::Path outline;
            outline.addEllipse (LedMeterColumns::discArea (cell));
            // The disc's physical bounds, grown by one pixel for antialiased edges and clipped to
            // the image, so the edge table never reaches past the bitmap.
            const auto area =
                outline.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1).getIntersection (
                    base.getBounds());
            discs.emplace_back (area, outline, transform);
            // Unlit discs are baked into base in the off colour at alpha 230 of 255.
            fillDisc (discs.back(), pixels, offColour.withAlpha ((juce::uint8) 230));
        }
    }
}
