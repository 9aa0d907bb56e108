/*
 * Copies the part of an ElevatedPanelLayers' pictures that falls inside an area into separate
 * blue, green, red and alpha planes. Only pictures with a covered pixel there are kept. blendOver
 * lays those planes, in picture order, over an RGB image a run of pixels at a time, using
 * PixelRGB's per-channel blend arithmetic. The overlay holds its own copy of the bytes, so later
 * changes to the panel do not reach it.
 */
#include "uikit/controls/ElevatedPanelOverlay.h"

#include <algorithm>
#include <cstring>

namespace VrkUI
{
namespace
{
    // Copies the bytes into a PixelARGB rather than casting the pointer; the pictures are ARGB, so
    // the layout matches.
    juce::PixelARGB pixelAt (const juce::Image::BitmapData& data, int x, int y) noexcept
    {
        juce::PixelARGB pixel;
        std::memcpy (&pixel, data.getPixelPointer (x, y), sizeof (pixel));
        return pixel;
    }
} // namespace

ElevatedPanelOverlay::ElevatedPanelOverlay (const ElevatedPanelLayers& panel, juce::Rectangle<int> area,
                                            juce::Point<int> origin)
{
    const auto& pictures = panel.getPictures();
    if (pictures.empty())
        return;

    // Where the pictures start.
    origin += panel.getPictureArea().getPosition();
    // Every picture has the panel's size, so the first picture's bounds shifted by origin give the
    // panel's place in the target picture. bounds keeps only its overlap with area.
    const auto panelArea = pictures.front().getBounds() + origin;
    bounds = area.getIntersection (panelArea);
    // With no overlap, count stays zero and planes stays empty, so blendOver draws nothing.
    if (bounds.isEmpty())
        return;

    // Only the pictures that cover something here (the outline lies along the panel's edges).
    std::vector<const juce::Image*> covering;
    for (const auto& picture : pictures)
    {
        const juce::Image::BitmapData from (picture, juce::Image::BitmapData::readOnly);
        bool covers = false;
        // The scan stops at the first covered pixel; a picture that is clear over all of bounds is
        // left out.
        for (int y = bounds.getY(); y < bounds.getBottom() && ! covers; ++y)
            for (int x = bounds.getX(); x < bounds.getRight() && ! covers; ++x)
                covers = pixelAt (from, x - origin.x, y - origin.y).getNativeARGB() != 0;
        if (covers)
            covering.push_back (&picture);
    }

    count = (int) covering.size();
    // One byte per channel per pixel: 3 pictures over a 64 x 10 area take 3 * 4 * 640 = 7680
    // bytes.
    planes.resize ((size_t) count * 4 * (size_t) bounds.getWidth() * (size_t) bounds.getHeight());

    for (int i = 0; i < count; ++i)
    {
        const juce::Image::BitmapData from (*covering[(size_t) i], juce::Image::BitmapData::readOnly);

        for (int row = 0; row < bounds.getHeight(); ++row)
        {
            // plane returns const pointers for blendOver's reads; here the planes are being
            // filled.
            auto* blue = const_cast<juce::uint8*> (plane (i, 0, row));
            auto* green = const_cast<juce::uint8*> (plane (i, 1, row));
            auto* red = const_cast<juce::uint8*> (plane (i, 2, row));
            auto* alpha = const_cast<juce::uint8*> (plane (i, 3, row));

            for (int x = 0; x < bounds.getWidth(); ++x)
            {
                const auto pixel = pixelAt (from, bounds.getX() - origin.x + x, bounds.getY() - origin.y + row);
                blue[x] = pixel.getBlue();
                green[x] = pixel.getGreen();
                red[x] = pixel.getRed();
                alpha[x] = pixel.getAlpha();
                // A single pixel with a colour byte above its alpha sends every picture through
                // blendOver's clamped path.
                premultiplied = premultiplied && std::max ({ blue[x], green[x], red[x] }) <= alpha[x];
            }
        }
    }
}

// Example: with width 10 and height 5, picture 1's alpha plane (channel 3), row 2, starts at ((1 *
// 4 + 3) * 5 + 2) * 10 = 370.
const juce::uint8* ElevatedPanelOverlay::plane (int picture, int channel, int row) const noexcept
{
    const auto width = (size_t) bounds.getWidth();
    return planes.data()
           + (((size_t) picture * 4 + (size_t) channel) * (size_t) bounds.getHeight() + (size_t) row) * width;
}

void ElevatedPanelOverlay::blendOver (const juce::Image::BitmapData& pixels, juce::Rectangle<int> part) const
{
    jassert (pixels.pixelFormat == juce::Image::RGB);
    // part is clipped to the overlay and to the image, so callers may pass any rectangle.
    part = part.getIntersection (bounds).getIntersection ({ pixels.width, pixels.height });

    if (part.isEmpty())
        return;

    // A run of pixels at a time, each channel on its own: what PixelRGB::blend does to each channel,
    // min (255, source + ((below * (256 - sourceAlpha)) >> 8)), in 16 bits, which the compiler
    // vectorises. With premultiplied colour the sum never passes 255, and needs no clamp.
    constexpr int run = 64;
    juce::uint16 channels[3][run];
    juce::uint16 inverse[run];

    for (int y = part.getY(); y < part.getBottom(); ++y)
    {
        // row and column index the planes, which start at bounds' top-left; start and y index the
        // image.
        const int row = y - bounds.getY();

        for (int start = part.getX(); start < part.getRight(); start += run)
        {
            const int n = std::min (run, part.getRight() - start);
            const int column = start - bounds.getX();
            auto* to = pixels.getPixelPointer (start, y);

            for (int x = 0; x < n; ++x)
            {
                const auto& pixel = *(const juce::PixelRGB*) (to + x * pixels.pixelStride);
                channels[0][x] = pixel.getBlue();
                channels[1][x] = pixel.getGreen();
                channels[2][x] = pixel.getRed();
            }

            // Pictures blend in stored order, each over the result of the one before, as
            // ElevatedPanelLayers::paint copies them.
            for (int i = 0; i < count; ++i)
            {
                const auto* alpha = plane (i, 3, row) + column;
                for (int x = 0; x < n; ++x)
                    inverse[x] = (juce::uint16) (256 - alpha[x]);

                for (int c = 0; c < 3; ++c)
                {
                    const auto* source = plane (i, c, row) + column;
                    auto* channel = channels[c];
                    if (premultiplied)
                    {
                        for (int x = 0; x < n; ++x)
                        {
                            // The product is at most 255 * 256 = 65280, which fits 16 bits.
                            // Example: below 200, source 100 with alpha 128 gives 200 * 128 >> 8 =
                            // 100, so the result is 200.
                            const auto scaled = (juce::uint16) (channel[x] * inverse[x]);
                            channel[x] = (juce::uint16) (source[x] + (juce::uint16) (scaled >> 8));
                        }
                    }
                    else
                    {
                        for (int x = 0; x < n; ++x)
                            channel[x] = (juce::uint16) std::min (255, source[x] + ((channel[x] * inverse[x]) >> 8));
                    }
                }
            }

            // The destination is RGB, so setARGB drops the 255 alpha and only the three channels
            // are stored.
            for (int x = 0; x < n; ++x)
                ((juce::PixelRGB*) (to + x * pixels.pixelStride))
                    ->setARGB (255, (juce::uint8) channels[2][x], (juce::uint8) channels[1][x],
                               (juce::uint8) channels[0][x]);
        }
    }
}
} // namespace VrkUI
