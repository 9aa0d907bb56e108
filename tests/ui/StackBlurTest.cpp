// Stack Blur's invariants in every pixel format: uniform stays uniform, a point spreads
// symmetrically, radii beyond the work buffer blur as its largest radius, and nothing happens for
// radii below 1 or for an image of another format.

#include "support/ComponentSnapshots.h"
#include "uikit/controls/StackBlur.h"

#include <gtest/gtest.h>

namespace
{
using murok::test::samePixels;
using BlurFunction = void (*) (juce::Image&, int);

// Pairs a pixel format with its blur function, so each image can be handed to all three functions.
struct Format
{
    const char* name;
    juce::Image::PixelFormat format;
    BlurFunction blur;
};

// Order does not matter; each test loops over all three entries.
const Format formats[] {
    { "single channel", juce::Image::SingleChannel, VrkUI::stackBlurSingleChannel },
    { "RGB", juce::Image::RGB, VrkUI::stackBlurRgb },
    { "ARGB", juce::Image::ARGB, VrkUI::stackBlurArgb },
};

// A cleared, fully transparent square with a single pixel set at its centre; for size 31 that is
// (15, 15).
juce::Image pointImage (juce::Image::PixelFormat format, int size, juce::Colour colour)
{
    juce::Image image (format, size, size, true, juce::SoftwareImageType());
    image.setPixelAt (size / 2, size / 2, colour);
    return image;
}

TEST (StackBlur, LeavesAUniformImageUniform)
{
    const juce::Colour colour (0xC8507090);

    for (const auto& f : formats)
    {
        // The radii run from 1 up to values far beyond the image sizes, and the sizes include 1 x
        // 1 and 3 x 2, so the edge handling must still give back exactly the uniform colour.
        for (const int radius : { 1, 2, 7, 52, 254, 1000 })
        {
            for (const auto size : { juce::Point<int> (40, 30), juce::Point<int> (3, 2), juce::Point<int> (1, 1) })
            {
                SCOPED_TRACE (juce::String (f.name) + ", radius " + juce::String (radius) + ", " + size.toString());
                // The image is left uncleared here because the next line fills every pixel.
                juce::Image image (f.format, size.x, size.y, false, juce::SoftwareImageType());
                image.clear (image.getBounds(), colour);
                const auto before = image.createCopy();

                f.blur (image, radius);
                EXPECT_TRUE (samePixels (image, before));
            }
        }
    }
}

TEST (StackBlur, SpreadsAPointSymmetricallyOverItsRadius)
{
    // The centre is 15, so with radius 3 the spread should reach column 18 and leave column 19
    // empty.
    constexpr int size = 31, c = size / 2, radius = 3;

    for (const auto& f : formats)
    {
        SCOPED_TRACE (f.name);
        auto image = pointImage (f.format, size, juce::Colours::white);
        f.blur (image, radius);

        auto level = [&] (int x, int y) {
            const auto p = image.getPixelAt (x, y);
            // RGB has no alpha channel, so green measures the spread there; in the other formats
            // alpha does.
            return f.format == juce::Image::RGB ? p.getGreen() : p.getAlpha();
        };

        EXPECT_GT (level (c, c), 0);
        // A centre value strictly between 0 and 255 shows the point was spread out rather than
        // left as it was.
        EXPECT_LT (level (c, c), 255);
        EXPECT_GT (level (c + radius, c), 0) << "reaches its radius";
        EXPECT_EQ (level (c + radius + 1, c), 0) << "and no further";
        EXPECT_EQ (level (c, c - radius - 1), 0);

        // Mirrors each offset up to one beyond the radius into the other three quadrants and
        // requires the same level.
        for (int dy = 0; dy <= radius + 1; ++dy)
        {
            for (int dx = 0; dx <= radius + 1; ++dx)
            {
                const int v = level (c + dx, c + dy);
                EXPECT_EQ (level (c - dx, c + dy), v) << dx << ", " << dy;
                EXPECT_EQ (level (c + dx, c - dy), v) << dx << ", " << dy;
                EXPECT_EQ (level (c - dx, c - dy), v) << dx << ", " << dy;
            }
        }
    }
}

TEST (StackBlur, BlursTheAlphaOfArgbLikeItsColours)
{
    auto image = pointImage (juce::Image::ARGB, 21, juce::Colours::white);
    VrkUI::stackBlurArgb (image, 4);

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < 21; ++y)
    {
        for (int x = 0; x < 21; ++x)
        {
            // Reads the stored premultiplied pixel rather than going through getPixelAt; for
            // premultiplied white every colour channel equals alpha, so equal blurring keeps them
            // equal.
            const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y));
            EXPECT_EQ (p->getAlpha(), p->getRed());
            EXPECT_EQ (p->getAlpha(), p->getBlue());
        }
    }
}

TEST (StackBlur, BlursRadiiBeyondItsBufferAsTheLargestRadius)
{
    for (const auto& f : formats)
    {
        SCOPED_TRACE (f.name);
        // A 700 x 700 image with a 100 x 100 white square from (300, 300) besides the centre
        // point.
        auto largest = pointImage (f.format, 700, juce::Colour (0xFFFFFFFF));
        largest.clear ({ 300, 300, 100, 100 }, juce::Colours::white);
        auto oversized = largest.createCopy();

        f.blur (largest, VrkUI::maxStackBlurRadius);
        f.blur (oversized, 100000);
        EXPECT_TRUE (samePixels (largest, oversized));
        // (350, 200) lies 100 rows above the square, so a nonzero value there shows the largest
        // radius really spreads the square.
        EXPECT_NE (largest.getPixelAt (350, 200).getPixelARGB().getGreen(), 0) << "it did blur";
    }
}

TEST (StackBlur, DoesNothingBelowRadiusOneOrForAnotherFormat)
{
    for (const auto& f : formats)
    {
        SCOPED_TRACE (f.name);
        auto image = pointImage (f.format, 9, juce::Colours::white);
        const auto before = image.createCopy();

        // Zero and negative radii must each leave the image untouched.
        for (const int radius : { 0, -1, -300 })
        {
            f.blur (image, radius);
            EXPECT_TRUE (samePixels (image, before)) << radius;
        }

        for (const auto& other : formats)
        {
            // The matching function is skipped, since radius 3 would blur the image.
            if (other.format == f.format)
                continue;

            other.blur (image, 3);
            EXPECT_TRUE (samePixels (image, before)) << other.name;
        }
    }
}
} // namespace
