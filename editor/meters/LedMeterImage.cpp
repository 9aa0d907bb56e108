/*
 * Keeps a physical-pixel picture of the meter so that a repaint copies pixels instead of drawing.
 * base holds the backdrop with every disc unlit. frame is base with the lit discs laid over the
 * area shown. Each disc's outline is kept as an edge table. While a panel lies over the meter,
 * underPanel holds base with the panel blended over it, and shownUnderPanel holds the last state
 * shown, so only discs whose colour changed are laid and blended again. paint rebuilds everything
 * whenever the scale or pixel size changes, and reset forgets it all so that the next paint
 * prepares again.
 */
#include "editor/meters/LedMeterImage.h"

#include "uikit/controls/WholePixels.h"

#include <cstring>
#include <tuple>

namespace
{
// The edge table's coverage is blended, not copied, over RGB pixels without going through a
// Graphics.
void fillDisc (const juce::EdgeTable& disc, const juce::Image::BitmapData& pixels, juce::Colour colour)
{
    // What Graphics::fillEllipse does with the disc's outline on an opaque picture.
    juce::RenderingHelpers::EdgeTableFillers::renderSolidFill (disc, pixels, colour.getPixelARGB(), false,
                                                               (juce::PixelRGB*) nullptr);
}
} // namespace

void LedMeterImage::reset()
{
    scale = 0.0f;
    pixelWidth = pixelHeight = 0;
    base = {};
    frame = {};
    forgetPanel();
    discs.clear();
}

bool LedMeterImage::paint (juce::Graphics& g, const Backdrop& backdrop,
                           const std::array<LedMeterColumns::ColumnBounds, 2>& bounds, int width, int height,
                           const std::array<LedMeterColumns::Brightness, 2>& brightness, juce::Colour offColour,
                           juce::Colour (*litColour) (int index), const Overlay& overlay)
{
    const float s = g.getInternalContext().getPhysicalPixelScaleFactor();
    const float w = (float) width * s, h = (float) height * s;

    // When the meter does not cover whole physical pixels at this scale, the caller falls back to
    // drawing directly.
    if (! VrkUI::coversWholePixels ({ width, height }, s))
        return false;

    // Any change of scale or pixel size rebuilds the base picture, the frame and every disc
    // outline.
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

    // Nothing of the meter lies in this clip. Returning true keeps the caller from drawing
    // anything itself.
    if (shown.isEmpty())
        return true;

    if (overlay.panel != nullptr)
    {
        composeUnderPanel (brightness, litColour, overlay);
    }
    else
    {
        if (underPanel.isValid()) // the panel has gone: so have the pictures made under it
            forgetPanel();
        compose (shown, brightness, litColour);
    }

    // Whichever picture is current, only its part in the shown area is copied out.
    const auto& picture = overlay.panel != nullptr ? shownUnderPanel : frame;
    juce::Graphics::ScopedSaveState saved (g);
    // Undoing the scale lays the picture's physical pixels one to one on the device.
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    g.drawImageAt (picture.getClippedImage (shown), shown.getX(), shown.getY());
    return true;
}

namespace
{
void copyPixels (const juce::Image& from, const juce::Image& to, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData src (from, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData dest (to, juce::Image::BitmapData::readWrite);

    // Rows are copied whole across the area, using the source's pixel stride. Every picture here
    // is RGB at the same size, made in prepare or copied from base.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        std::memcpy (dest.getPixelPointer (area.getX(), y), src.getPixelPointer (area.getX(), y),
                     (size_t) (area.getWidth() * src.pixelStride));
}
} // namespace

void LedMeterImage::forgetPanel()
{
    // With underPanel invalid, the next composeUnderPanel rebuilds all three.
    underPanel = {};
    shownUnderPanel = {};
    panelOver = {};
}

void LedMeterImage::compose (juce::Rectangle<int> shown, const std::array<LedMeterColumns::Brightness, 2>& brightness,
                             juce::Colour (*litColour) (int index))
{
    // The unlit meter is restored in the shown area first, so a disc that dimmed leaves none of
    // its old colour there.
    copyPixels (base, frame, shown);
    const juce::Image::BitmapData to (frame, juce::Image::BitmapData::readWrite);

    for (size_t column = 0; column < 2; ++column)
    {
        for (int i = 0; i < LedMeterColumns::numLeds; ++i)
        {
            const auto lit = LedMeterColumns::litDiscColour (litColour (i), brightness[column][(size_t) i]);
            const auto& disc = discs[column * (size_t) LedMeterColumns::numLeds + (size_t) i];

            // Only discs reaching into the shown area are filled, each over its whole outline.
            if (lit != 0 && disc.getMaximumBounds().intersects (shown))
                fillDisc (disc, to, juce::Colour (lit));
        }
    }
}

void LedMeterImage::composeUnderPanel (const std::array<LedMeterColumns::Brightness, 2>& brightness,
                                       juce::Colour (*litColour) (int index), const Overlay& overlay)
{
    // The panel's origin in physical pixels, to match the picture's scale.
    const auto origin = overlay.origin * scale;
    // The picture under the panel is rebuilt whenever the panel, its generation or its position
    // changes.
    const auto key = std::make_tuple (overlay.panel, overlay.panel->getGeneration(), origin);

    // The meter dark under the panel is made once; after that only the discs whose colour changed
    // are laid again, under the panel blended over them again.
    if (! underPanel.isValid() || key != underPanelKey)
    {
        underPanel = base.createCopy();
        panelOver = VrkUI::ElevatedPanelOverlay (*overlay.panel, underPanel.getBounds(), origin);
        const juce::Image::BitmapData pixels (underPanel, juce::Image::BitmapData::readWrite);
        panelOver.blendOver (pixels, underPanel.getBounds());
        underPanelKey = key;
        // The shown picture starts as the dark meter under the panel, and every shown colour
        // starts as unlit to match it.
        shownUnderPanel = underPanel.createCopy();
        shownColours.fill (0);
    }

    // Each disc's present colour key, indexed as discs is: column 0's LEDs, then column 1's.
    std::array<juce::uint32, numDiscs> colours {};
    juce::RectangleList<int> changed;

    for (size_t column = 0; column < 2; ++column)
    {
        for (int i = 0; i < LedMeterColumns::numLeds; ++i)
        {
            const auto index = column * (size_t) LedMeterColumns::numLeds + (size_t) i;
            colours[index] = LedMeterColumns::litDiscColour (litColour (i), brightness[column][(size_t) i]);

            // A disc whose key changed marks its whole bounding area as changed.
            if (colours[index] != shownColours[index])
                changed.add (discs[index].getMaximumBounds());
        }
    }

    if (changed.isEmpty())
        return;

    // The changed areas go back to the unlit meter without the panel, so that the panel is blended
    // once on top after the discs are laid.
    for (const auto& area : changed)
        copyPixels (base, shownUnderPanel, area);

    const juce::Image::BitmapData pixels (shownUnderPanel, juce::Image::BitmapData::readWrite);

    // Every lit disc reaching into a changed area is laid again there, and only there: outside
    // those areas the pixels are already as shown.
    for (size_t index = 0; index < numDiscs; ++index)
    {
        // A neighbouring disc that overlaps a changed area must be laid again there, or its part
        // would be lost when the area is reset.
        if (colours[index] == 0 || ! changed.intersectsRectangle (discs[index].getMaximumBounds()))
            continue;

        for (const auto& area : changed)
        {
            if (! area.intersects (discs[index].getMaximumBounds()))
                continue;

            juce::EdgeTable part (discs[index]);
            // Each disc is clipped to the area so that no pixel outside the changed areas is
            // filled again.
            part.clipToRectangle (area);
            fillDisc (part, pixels, juce::Colour (colours[index]));
        }
    }

    for (const auto& area : changed)
        panelOver.blendOver (pixels, area);

    // Recorded so that the next paint lays again only what changes from here.
    shownColours = colours;
}

void LedMeterImage::prepare (const Backdrop& backdrop, const std::array<LedMeterColumns::ColumnBounds, 2>& bounds,
                             juce::Colour offColour)
{
    forgetPanel();
    // base starts cleared. frame starts uncleared and is only defined where compose has copied
    // base into it.
    base = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, true, juce::SoftwareImageType());
    frame = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, false, juce::SoftwareImageType());

    {
        juce::Graphics g (base);
        // The backdrop paints in the meter's own coordinates, so it is scaled up to physical
        // pixels.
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
            // Each disc's area is its outline's physical bounds, widened by a pixel for
            // antialiasing and kept inside the picture.
            const auto area =
                outline.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1).getIntersection (
                    base.getBounds());
            // The discs follow bounds' order, column 0 then column 1, which is the order compose
            // and composeUnderPanel index by.
            discs.emplace_back (area, outline, transform);
            // Every disc is laid unlit into base once, so composing needs only the lit colours.
            fillDisc (discs.back(), pixels, LedMeterColumns::unlitDiscColour (offColour));
        }
    }
}
