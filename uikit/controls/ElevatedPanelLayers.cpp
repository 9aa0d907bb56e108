/*
 * Turns a panel's drawing into a short list of premultiplied ARGB pictures in physical pixels and
 * copies them back on paint. prepare draws each PanelStep into its own transparent picture, drops
 * the empty ones, and folds a picture into the previous one when no pixel is covered in both.
 * prepare must be called before paint, with the scale paint will meet. generation changes on every
 * rebuild or reset.
 */
#include "uikit/controls/ElevatedPanelLayers.h"

#include "uikit/controls/WholePixels.h"

namespace VrkUI
{
namespace
{
    // A premultiplied pixel covers what is below unless all four of its bytes are zero.
    bool covers (const juce::uint8* pixel) noexcept { return (pixel[0] | pixel[1] | pixel[2] | pixel[3]) != 0; }

    // Moves every pixel of from into onto, if no pixel is covered in both; false (nothing moved) otherwise.
    bool mergeIfDisjoint (juce::Image& onto, const juce::Image& from)
    {
        // Both images are area-sized ARGB pictures from prepare, so one width, height and stride
        // serve both.
        const juce::Image::BitmapData a (onto, juce::Image::BitmapData::readWrite);
        const juce::Image::BitmapData b (from, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (covers (a.getPixelPointer (x, y)) && covers (b.getPixelPointer (x, y)))
                    return false;

        // No pixel is covered in both images, so OR-ing the bytes copies each covered pixel of
        // from and leaves onto's own pixels as they were.
        for (int y = 0; y < a.height; ++y)
        {
            auto* rowA = a.getLinePointer (y);
            const auto* rowB = b.getLinePointer (y);
            for (int i = 0; i < a.width * a.pixelStride; ++i)
                rowA[i] |= rowB[i];
        }
        return true;
    }

    bool isEmpty (const juce::Image& image)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
                if (covers (data.getPixelPointer (x, y)))
                    return false;
        return true;
    }
} // namespace

void ElevatedPanelLayers::reset()
{
    // A zero scale matches no prepared scale, so the next successful prepare draws again.
    scale = 0.0f;
    area = {};
    style = {};
    pictures.clear();
    ++generation;
}

bool ElevatedPanelLayers::prepare (float s, juce::Rectangle<int> bounds, const ElevatedPanelStyle& panelStyle)
{
    const auto physical = wholePhysicalPixels (bounds, s);

    if (physical.isEmpty())
    {
        reset();
        return false;
    }

    // With the same scale, area and style the pictures already match, and generation stays
    // unchanged.
    if (s == scale && physical == area && panelStyle == style)
        return true;

    scale = s;
    area = physical;
    style = panelStyle;
    pictures.clear();
    ++generation;

    for (int step = 0; step < numPanelSteps; ++step)
    {
        // Drawn over transparent black, a step leaves exactly the colour it blends over what is below.
        juce::Image picture (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics g (picture);
            // Scaling and then translating by the area's corner puts the panel's physical top-left
            // at the picture's (0, 0).
            g.addTransform (
                juce::AffineTransform::scale (scale).translated ((float) -area.getX(), (float) -area.getY()));
            drawElevatedPanelStep (g, bounds.toFloat(), style, (PanelStep) step);
        }

        // A step that leaves nothing, such as a shadow with a transparent colour, gets no picture.
        if (isEmpty (picture))
            continue;

        // Only the last picture is tried, so the pictures keep drawing order. A merged step shares
        // no pixel with the steps already in that picture, so drawing them in one copy gives the
        // same blend.
        if (pictures.empty() || ! mergeIfDisjoint (pictures.back(), picture))
            pictures.push_back (std::move (picture));
    }

    return true;
}

void ElevatedPanelLayers::paint (juce::Graphics& g) const
{
    if (pictures.empty())
        return;

    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    jassert (s == scale);
    // The clip, in physical pixels and rounded outwards, limited to the panel; only that part of
    // each picture is copied.
    const auto shown = (g.getClipBounds().toFloat() * s).getSmallestIntegerContainer().getIntersection (area);

    if (shown.isEmpty())
        return;

    juce::Graphics::ScopedSaveState saved (g);
    // Undoing the scale draws one picture pixel per physical pixel.
    g.addTransform (juce::AffineTransform::scale (1.0f / s));

    for (const auto& picture : pictures)
        g.drawImageAt (picture.getClippedImage (shown - area.getPosition()), shown.getX(), shown.getY());
}

} // namespace VrkUI
