// The elevated-panel look: its two styles, where and with what images the shadows are drawn, the
// process-wide shadow cache, the paint-only InfoPanel, and snapshots of a default and a tinted
// panel.

#include "support/ComponentSnapshots.h"
#include "uikit/controls/ElevatedPanel.h"
#include "uikit/controls/ElevatedPanelLayers.h"
#include "uikit/controls/ElevatedPanelOverlay.h"
#include "uikit/controls/InfoPanel.h"
#include "uikit/controls/ShadowImageCache.h"
#include "uikit/controls/StackBlur.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;
using VrkUI::ElevatedPanelStyle;
using VrkUI::PanelShadow;

// Compares all four fields of a shadow; the colour is compared as packed ARGB, so a wrong alpha
// fails as surely as a wrong hue.
void expectShadow (const PanelShadow& s, juce::uint32 colour, int blur, float spread, float yOffset)
{
    EXPECT_EQ (s.colour.getARGB(), colour);
    EXPECT_EQ (s.blur, blur);
    EXPECT_FLOAT_EQ (s.spread, spread);
    EXPECT_FLOAT_EQ (s.yOffset, yOffset);
}

// Five packed ARGB values in the order expectColours checks them against the style.
struct StyleColours
{
    juce::uint32 bodyTop, bodyBottom, outline, highlight, shade;
};

// Besides the five colours, every style passed here must also have an 18 px corner radius and a 1
// px outline.
void expectColours (const ElevatedPanelStyle& s, StyleColours c)
{
    EXPECT_EQ (s.bodyTop.getARGB(), c.bodyTop);
    EXPECT_EQ (s.bodyBottom.getARGB(), c.bodyBottom);
    EXPECT_EQ (s.outline.getARGB(), c.outline);
    EXPECT_EQ (s.highlight.getARGB(), c.highlight);
    EXPECT_EQ (s.shade.getARGB(), c.shade);
    EXPECT_FLOAT_EQ (s.cornerRadius, 18.0f);
    EXPECT_FLOAT_EQ (s.outlineWidth, 1.0f);
}

// A default-constructed style keeps the shadows' blur, spread and offset but every colour is zero,
// so it draws nothing until given colours; its second shadow (28, 2, 3) differs from the default
// style's (32, 4, 5).
TEST (PanelStyles, ANewStyleHasOnlyItsGeometry)
{
    const ElevatedPanelStyle s;
    expectShadow (s.shadow1, 0x00000000, 52, 8.0f, 16.0f);
    expectShadow (s.shadow2, 0x00000000, 28, 2.0f, 3.0f);
    expectColours (s, { 0, 0, 0, 0, 0 });
}

TEST (PanelStyles, DefaultIsTheDarkPanel)
{
    const auto s = VrkUI::defaultPanelStyle();
    expectShadow (s.shadow1, 0x7A000000, 52, 8.0f, 16.0f);
    expectShadow (s.shadow2, 0x3B000000, 32, 4.0f, 5.0f);
    expectColours (s, { 0xDE0F0F12, 0xD1030305, 0x33FFFFFF, 0x1AFFFFFF, 0x3D000000 });
}

// The first two cases differ only in the base's alpha (0xFF against 0x40) and expect the same
// results, which shows the alpha is dropped. The body alphas stay 0xE6 and 0xD6 whatever the base.
// White cannot lighten past 0xFF at the top and black stays 0x00 at the bottom.
TEST (PanelStyles, TintedLightensAndDarkensItsBaseIgnoringItsAlpha)
{
    struct Case
    {
        juce::uint32 base, shadow2, bodyTop, bodyBottom;
    };
    for (const auto c : { Case { 0xFF4C4C4C, 0x246E6E6E, 0xE6646464, 0xD63D3D3D },
                          Case { 0x404C4C4C, 0x246E6E6E, 0xE6646464, 0xD63D3D3D },
                          Case { 0xFFEA7993, 0x24EE92A7, 0xE6EC8BA1, 0xD6BC6176 },
                          Case { 0xFF000000, 0x24313131, 0xE6232323, 0xD6000000 },
                          Case { 0xFFFFFFFF, 0x24FFFFFF, 0xE6FFFFFF, 0xD6CDCDCD } })
    {
        // Names the base colour in hex so a failure shows which case broke.
        SCOPED_TRACE (juce::String::toHexString ((juce::int64) c.base));
        const auto s = VrkUI::tintedPanelStyle (juce::Colour (c.base));
        expectShadow (s.shadow1, 0x4C000000, 36, 5.0f, 10.0f);
        expectShadow (s.shadow2, c.shadow2, 24, 2.0f, 2.0f);
        expectColours (s, { c.bodyTop, c.bodyBottom, 0x2EFFFFFF, 0x08FFFFFF, 0x2E000000 });
    }
}

// Worked sizes for a 100 x 40 panel: the core is the panel plus spread on each side, and the
// margin is 2 x blur + 6 on each side of it.
TEST (PanelShadows, ImagesAreThePanelGrownBySpreadWithAMarginForTheBlur)
{
    const auto style = VrkUI::defaultPanelStyle();
    const juce::Rectangle<float> bounds (30.0f, 50.0f, 100.0f, 40.0f);

    // Shadow 1: core 116 x 56, margin 2 x 52 + 6 = 110.
    const auto& image = VrkUI::getCachedShadowImage (116, 56, style.cornerRadius, style.shadow1.colour, 52);
    EXPECT_EQ (image.getWidth(), 336);
    EXPECT_EQ (image.getHeight(), 276);
    // Area for shadow 1: x = 30 - spread 8 - margin 110 = -88, and y = 50 - 8 - 110 + offset 16 =
    // -52.
    EXPECT_EQ (VrkUI::panelShadowImageArea (bounds, 52, 8.0f, 16.0f),
               juce::Rectangle<int> (30 - 118, 50 - 102, 336, 276));

    // Shadow 2: core 108 x 48, margin 70.
    EXPECT_EQ (VrkUI::panelShadowImageArea (bounds, 32, 4.0f, 5.0f), juce::Rectangle<int> (30 - 74, 50 - 69, 248, 188));

    // A panel of no size still has a 1 px core.
    EXPECT_EQ (VrkUI::getCachedShadowImage (0, 0, 12.0f, juce::Colour (0x40000000), 4).getBounds(),
               juce::Rectangle<int> (0, 0, 1 + 28, 1 + 28));
    // Blur 4 gives a margin of 14, so a zero-size panel at (5, 5) gives a 29 px square starting at
    // 5 - 14 = -9.
    EXPECT_EQ (VrkUI::panelShadowImageArea ({ 5.0f, 5.0f, 0.0f, 0.0f }, 4, 0.0f, 0.0f),
               juce::Rectangle<int> (-9, -9, 29, 29));
}

// Blurs of 0 and 1 are served by the blur-2 image, so they cache nothing new and are placed with
// that image's 10 px margin.
TEST (PanelShadows, SmallBlursShareOneImageAndAreDrawnWhereThatImageBelongs)
{
    const juce::Colour colour (0xFF000000);
    const auto& shared = VrkUI::getCachedShadowImage (100, 40, 0.0f, colour, 2);
    // Blur 2 gives a margin of 2 x 2 + 6 = 10 on each side.
    EXPECT_EQ (shared.getWidth(), 100 + 2 * 10) << "blur 2: margin 10";

    for (const int blur : { 0, 1 })
    {
        SCOPED_TRACE (blur);
        const auto before = VrkUI::numCachedShadowImages();
        EXPECT_EQ (&VrkUI::getCachedShadowImage (100, 40, 0.0f, colour, blur), &shared);
        EXPECT_EQ (VrkUI::numCachedShadowImages(), before);
        // 20 - 10 = 10 on each axis, and 100 + 20 by 40 + 20 in size.
        EXPECT_EQ (VrkUI::panelShadowImageArea ({ 20.0f, 20.0f, 100.0f, 40.0f }, blur, 0.0f, 0.0f),
                   juce::Rectangle<int> (10, 10, 120, 60));

        // Drawn centred on the panel: the shadow falls off alike at its left and right edges,
        // and at its top and bottom edges.
        const auto image = paintImage (140, 80, 1.0f, [blur] (juce::Graphics& g) {
            VrkUI::drawPanelShadow (g, { 20.0f, 20.0f, 100.0f, 40.0f }, 0.0f, juce::Colour (0xFF000000), blur, 0.0f,
                                    0.0f);
        });

        // Mirrored pixel pairs along the middle row and column must match, which shows the image
        // is centred on the panel rather than shifted by the margin it was made with.
        for (int d = 0; d < 5; ++d)
        {
            EXPECT_EQ (pixelAt (image, 20 + d, 40).getAlpha(), pixelAt (image, 119 - d, 40).getAlpha()) << d;
            EXPECT_EQ (pixelAt (image, 70, 20 + d).getAlpha(), pixelAt (image, 70, 59 - d).getAlpha()) << d;
        }
        EXPECT_GT (pixelAt (image, 20, 40).getAlpha(), 0);
        // The colour is opaque and the panel's middle is fully covered, so full alpha is expected
        // there.
        EXPECT_EQ (pixelAt (image, 70, 40).getAlpha(), 255);
    }
}

TEST (PanelShadows, ScaledByTwoOrFourARepaintOfPartShowsWhatTheMaskResampledWholeShows)
{
    // A blur whose mask ends in a soft edge, a spread and an odd offset, and a repaint of a narrow
    // part of it, as a meter under a panel asks for. The mask is copied, not resampled, at these
    // scales: the pixels must be those of resampling it.
    const juce::Rectangle<float> panel { 21.0f, 13.0f, 97.0f, 61.0f };
    const juce::Colour colour (0x7A000000);
    const int blur = 12;
    const float spread = 3.0f, yOffset = 5.0f;
    // The mask is placed where drawPanelShadow places it, so the reference and the drawn shadow
    // share one origin.
    const auto area = VrkUI::panelShadowImageArea (panel, blur, spread, yOffset);
    // Cache key taken from the grown panel: 97 + 6 = 103 by 61 + 6 = 67, radius 9.
    const auto& mask =
        VrkUI::getCachedShadowImage (juce::roundToInt (panel.getWidth() + 2.0f * spread),
                                     juce::roundToInt (panel.getHeight() + 2.0f * spread), 9.0f, colour, blur);

    for (const float scale : { 2.0f, 4.0f })
    {
        // Reference: the mask drawn as an alpha channel filled with black, resampled as a whole by
        // the renderer at this scale.
        const auto resampled = paintImage (160, 110, scale, [&] (juce::Graphics& g) {
            g.setColour (juce::Colours::black);
            g.drawImageAt (mask, area.getX(), area.getY(), true);
        });

        // One pass covers the whole image; the other covers only a narrow strip, as a partial
        // repaint would.
        for (const auto clip : { juce::Rectangle<int> (0, 0, 160, 110), juce::Rectangle<int> (37, 29, 11, 50) })
        {
            SCOPED_TRACE (juce::String (scale) + " " + clip.toString());
            const auto drawn = paintImage (160, 110, scale, [&] (juce::Graphics& g) {
                g.reduceClipRegion (clip);
                // The red fill is set so that any pixel taking the caller's colour would show up.
                g.setColour (juce::Colours::red);
                VrkUI::drawPanelShadow (g, panel, 9.0f, colour, blur, spread, yOffset);
            });
            // The clip in physical pixels: at scale 2, (37, 29, 11, 50) becomes (74, 58, 22, 100).
            const auto inside = (clip.toFloat() * scale).toNearestInt();

            // Black throughout; the renderer itself may round a level differently where a
            // repaint's edge splits a run of pixels.
            for (int y = 0; y < drawn.getHeight(); ++y)
            {
                for (int x = 0; x < drawn.getWidth(); ++x)
                {
                    const auto pixel = drawn.getPixelAt (x, y);
                    // Every pixel must have no colour bits, whether or not it lies inside the
                    // repaint.
                    ASSERT_EQ (pixel.getARGB() & 0x00FFFFFFu, 0u) << x << ", " << y;
                    // Inside the repaint, alpha must be within 1 of the resampled reference;
                    // outside it, nothing may be drawn.
                    ASSERT_NEAR (pixel.getAlpha(), inside.contains (x, y) ? resampled.getPixelAt (x, y).getAlpha() : 0,
                                 1)
                        << x << ", " << y;
                }
            }
        }
    }
}

// Only the shadow colour's alpha is used: an orange at 0x80 gives black at about half alpha.
TEST (PanelShadows, AreBlackThroughTheirColoursAlphaWhateverTheCallersFill)
{
    const auto image = paintImage (200, 100, 1.0f, [] (juce::Graphics& g) {
        g.setColour (juce::Colours::red);
        VrkUI::drawPanelShadow (g, { 20.0f, 20.0f, 160.0f, 60.0f }, 8.0f, juce::Colour (0x80FF8000), 4, 0.0f, 0.0f);

        // And the caller's fill is as it was.
        g.fillRect (0, 0, 4, 4);
    });

    const auto centre = pixelAt (image, 100, 50);
    EXPECT_NEAR (centre.getAlpha(), 0x80, 1);
    EXPECT_EQ (centre.getRed(), 0);
    EXPECT_EQ (centre.getGreen(), 0);
    EXPECT_EQ (centre.getBlue(), 0);
    // The corner fill made after the shadow is still red, so drawPanelShadow leaves the context's
    // colour as it found it.
    EXPECT_EQ (pixelAt (image, 1, 1), juce::Colours::red);
}

// Even with the large blur 52, a zero-alpha colour adds no image to the cache and draws no pixel.
TEST (PanelShadows, ATransparentShadowDrawsNothingAndCachesNothing)
{
    const auto before = VrkUI::numCachedShadowImages();
    const auto image = paintImage (200, 100, 1.0f, [] (juce::Graphics& g) {
        VrkUI::drawPanelShadow (g, { 20.0f, 20.0f, 160.0f, 60.0f }, 8.0f, juce::Colour (0x00FFFFFF), 52, 8.0f, 16.0f);
    });

    EXPECT_EQ (VrkUI::numCachedShadowImages(), before);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (pixelAt (image, x, y).getAlpha(), 0) << x << ", " << y;
}

// The key covers width, height, corner radius to 1/100 px, blur and colour; the panel's position
// is not part of it.
TEST (ShadowImageCache, KeysBySizeRadiusBlurAndColour)
{
    const juce::Colour colour (0x55000000);
    const auto& first = VrkUI::getCachedShadowImage (73, 29, 12.0f, colour, 9);
    const auto count = VrkUI::numCachedShadowImages();

    EXPECT_EQ (&VrkUI::getCachedShadowImage (73, 29, 12.0f, colour, 9), &first) << "a hit";
    // 12.001 rounds to the same hundredth as 12.0, so it is a hit.
    EXPECT_EQ (&VrkUI::getCachedShadowImage (73, 29, 12.001f, colour, 9), &first) << "radius to 1/100 px";
    EXPECT_EQ (VrkUI::numCachedShadowImages(), count);

    struct Miss
    {
        const char* what;
        int w, h;
        float radius;
        juce::uint32 colour;
        int blur;
    };
    int misses = 0;
    for (const auto m :
         { Miss { "width", 74, 29, 12.0f, 0x55000000, 9 }, Miss { "height", 73, 30, 12.0f, 0x55000000, 9 },
           Miss { "radius", 73, 29, 12.5f, 0x55000000, 9 }, Miss { "blur", 73, 29, 12.0f, 0x55000000, 10 },
           Miss { "colour", 73, 29, 12.0f, 0x56000000, 9 } })
    {
        EXPECT_NE (&VrkUI::getCachedShadowImage (m.w, m.h, m.radius, juce::Colour (m.colour), m.blur), &first)
            << m.what;
        // Because misses counts 1 to 5, each miss must add exactly one image to the cache.
        EXPECT_EQ (VrkUI::numCachedShadowImages(), count + (size_t) ++misses) << m.what;
    }

    // Two equal panels share their images.
    const auto style = VrkUI::defaultPanelStyle();
    const auto before = VrkUI::numCachedShadowImages();
    // A default panel adds two images, one per shadow, and a second panel of the same size at
    // another place reuses both.
    paintImage (300, 200, 1.0f, [&] (juce::Graphics& g) { VrkUI::drawElevatedPanel (g, { 10, 10, 131, 77 }, style); });
    EXPECT_EQ (VrkUI::numCachedShadowImages(), before + 2);
    paintImage (300, 200, 1.0f, [&] (juce::Graphics& g) { VrkUI::drawElevatedPanel (g, { 40, 60, 131, 77 }, style); });
    EXPECT_EQ (VrkUI::numCachedShadowImages(), before + 2);
}

// Blur 300 gets its own key and a margin sized for 300, but its pixels come from a blur of radius
// 254.
TEST (ShadowImageCache, StoresAHugeBlurUnderItsOwnValueButBlursWithTheLargestRadius)
{
    const juce::Colour colour (0xFF000000);
    const auto& image = VrkUI::getCachedShadowImage (20, 10, 4.0f, colour, 300);
    // 2 x 300 + 6 = 606 px on each side.
    const int m = 2 * 300 + 6;
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 20 + 2 * m, 10 + 2 * m));
    // Blur 254 has its own entry, even though its pixels match the 300 entry.
    EXPECT_NE (&VrkUI::getCachedShadowImage (20, 10, 4.0f, colour, 254), &image);

    // Reference: the opaque rounded rectangle placed at the margin and blurred with radius 254.
    juce::Image expected (juce::Image::ARGB, 20 + 2 * m, 10 + 2 * m, true);
    {
        juce::Graphics g (expected);
        g.setColour (colour);
        g.fillRoundedRectangle ((float) m, (float) m, 20.0f, 10.0f, 4.0f);
    }
    VrkUI::stackBlurArgb (expected, 254);

    // Every seventh pixel on each axis is compared to keep the check short on this large image.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ (image.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
}

TEST (ElevatedPanel, KeepsEverythingInsideItsRoundedShapeAndDrawsNoBodyWhenEmpty)
{
    const auto image = paintImage (200, 120, 1.0f, [] (juce::Graphics& g) {
        VrkUI::drawElevatedPanel (g, { 20.0f, 20.0f, 160.0f, 80.0f }, VrkUI::defaultPanelStyle());
    });

    // Radius 18 cuts the corner, and the clip to the rounded shape hides the shadows wherever they
    // spread outside the panel.
    EXPECT_EQ (pixelAt (image, 20, 20).getAlpha(), 0) << "rounded corner";
    EXPECT_EQ (pixelAt (image, 100, 105).getAlpha(), 0) << "no shadow below the panel";
    EXPECT_EQ (pixelAt (image, 15, 60).getAlpha(), 0) << "none beside it";
    // The body's alpha 0xDE drawn over the shadows gives more than 0xE0.
    EXPECT_GT (pixelAt (image, 100, 60).getAlpha(), 0xE0) << "body over its shadows";

    // Zero width: neither body nor shadows are drawn.
    const auto empty = paintImage (60, 60, 1.0f, [] (juce::Graphics& g) {
        VrkUI::drawElevatedPanel (g, { 20.0f, 20.0f, 0.0f, 30.0f }, VrkUI::defaultPanelStyle());
    });
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (pixelAt (empty, x, y).getAlpha(), 0) << x << ", " << y;
}

// What the panels lie on in the snapshots: the product's grey with a pink band, so their
// translucency shows.
void paintBackdrop (juce::Graphics& g, int w, int h)
{
    // Opaque grey fill with a 12 px pink band across the middle; at a height of 180 the band
    // covers rows 84 to 95.
    g.fillAll (juce::Colour (0xFF6D6E71));
    g.setColour (juce::Colour (0xFFEA7993));
    g.fillRect (0, h / 2 - 6, w, 12);
}

TEST (ElevatedPanel, SnapshotsOfTheDefaultAndTheTintedPanel)
{
    struct Case
    {
        const char* name;
        ElevatedPanelStyle style;
        float radius;
    };
    for (const auto& c : { Case { "DefaultPanel", VrkUI::defaultPanelStyle(), 18.0f },
                           Case { "TintedPanel", VrkUI::tintedPanelStyle (juce::Colour (0xFF4C4C4C)), 12.0f } })
    {
        // The snapshots override the corner radius: 18 for the default panel and 12 for the tinted
        // one.
        auto style = c.style;
        style.cornerRadius = c.radius;

        const auto image = paintImage (280, 180, 1.0f, [&] (juce::Graphics& g) {
            paintBackdrop (g, 280, 180);
            VrkUI::drawElevatedPanel (g, { 30.0f, 30.0f, 220.0f, 120.0f }, style);
        });
        // Compared with the stored reference image of that name.
        EXPECT_TRUE (matchesReference (image, c.name));
    }
}

// Something with detail for a panel to lie on, in physical pixels: any blend done otherwise than
// the renderer's shows on it.
juce::Image busyPicture (int width, int height)
{
    // An RGB image with no alpha: a diagonal gradient with 2 px stripes every 5 px, each stripe
    // coloured from its x.
    juce::Image image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFEA7993), 0.0f, 0.0f, juce::Colour (0xFF2D2D2D),
                                             (float) width, (float) height, false));
    g.fillAll();
    for (int x = 0; x < width; x += 5)
    {
        // The top byte forces each stripe to be opaque.
        g.setColour (juce::Colour (0xFF000000u | (juce::uint32) (x * 0x10307)));
        g.fillRect (x, 0, 2, height);
    }
    return image;
}

// Paints onto a copy of the picture below, scaled so the caller draws in logical units onto
// physical pixels.
juce::Image paintedOver (const juce::Image& below, float scale, const std::function<void (juce::Graphics&)>& paint)
{
    auto image = below.createCopy();
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

// Copies the outside image, then replaces part with the same pixels from inside, 1:1, since the
// source and target rectangles are the same size.
juce::Image withPart (const juce::Image& outside, const juce::Image& inside, juce::Rectangle<int> part)
{
    auto image = outside.createCopy();
    juce::Graphics (image).drawImage (inside.getClippedImage (part), part.toFloat());
    return image;
}

// The tinted style as snapshotted, with radius 12.
ElevatedPanelStyle tintedWithRadius12()
{
    auto style = VrkUI::tintedPanelStyle (juce::Colour (0xFF4C4C4C));
    style.cornerRadius = 12.0f;
    return style;
}

// The reference is drawElevatedPanel clipped to the panel's bounds. The layers' pictures must
// reproduce it exactly, both painted whole and painted through a partial clip, at 1x and 2x, for
// both styles.
TEST (ElevatedPanelLayers, ShowExactlyThePixelsOfDrawingThePanelWholeOrInPart)
{
    const juce::Rectangle<int> bounds { 23, 17, 224, 140 };
    const juce::Rectangle<int> part { 60, 40, 31, 77 }; // as a meter's repaint under the panel asks

    for (const auto& style : { VrkUI::defaultPanelStyle(), tintedWithRadius12() })
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (scale);
            // The picture below is made in physical pixels: 540 x 360 at scale 2.
            const auto below = busyPicture (juce::roundToInt (270 * scale), juce::roundToInt (180 * scale));
            const auto drawn = paintedOver (below, scale, [&] (juce::Graphics& g) {
                g.reduceClipRegion (bounds); // as the panel's own component clips it
                VrkUI::drawElevatedPanel (g, bounds.toFloat(), style);
            });

            VrkUI::ElevatedPanelLayers layers;
            ASSERT_TRUE (layers.prepare (scale, bounds, style));
            // Fewer pictures than steps, because several steps reuse one picture.
            EXPECT_LT (layers.getPictures().size(), (size_t) VrkUI::numPanelSteps) << "steps apart share a picture";

            const auto whole = paintedOver (below, scale, [&] (juce::Graphics& g) { layers.paint (g); });
            EXPECT_TRUE (matchesImage (whole, drawn, "PanelLayersWhole", { 0, 0 }));

            const auto partly = paintedOver (below, scale, [&] (juce::Graphics& g) {
                g.reduceClipRegion (part);
                layers.paint (g);
            });
            // Only the part, scaled to physical pixels, may change; everything else must stay the
            // picture below.
            EXPECT_TRUE (matchesImage (partly, withPart (below, drawn, (part.toFloat() * scale).toNearestInt()),
                                       "PanelLayersPart", { 0, 0 }));
        }
    }
}

// At scale 2, 101 x 61 becomes 202 x 122 whole pixels. At 1.5, the width becomes 151.5, so prepare
// refuses and leaves no pictures, even after an earlier prepare succeeded.
TEST (ElevatedPanelLayers, HaveNoPicturesWhereTheyWouldFallBetweenPixels)
{
    VrkUI::ElevatedPanelLayers layers;
    const auto style = VrkUI::defaultPanelStyle();

    ASSERT_TRUE (layers.prepare (2.0f, { 10, 10, 101, 61 }, style));
    const auto made = layers.getGeneration();
    ASSERT_TRUE (layers.prepare (2.0f, { 10, 10, 101, 61 }, style));
    // Preparing again with the same scale, bounds and style keeps the generation, so nothing is
    // remade.
    EXPECT_EQ (layers.getGeneration(), made) << "made once per size and scale";

    for (const float scale : { 1.5f, 1.1f })
    {
        EXPECT_FALSE (layers.prepare (scale, { 10, 10, 101, 61 }, style)) << scale;
        EXPECT_TRUE (layers.getPictures().empty());
    }
}

// The pictures are kept for a style as well as a size: asked for another style, a panel's pictures
// are that style's, with no reset in between, and asked for the same one again they are not made anew.
TEST (ElevatedPanelLayers, AreMadeAnewForAnotherStyle)
{
    const juce::Rectangle<int> bounds { 23, 17, 224, 140 };
    const float scale = 2.0f;
    const auto below = busyPicture (540, 360);

    auto roundSharper = VrkUI::defaultPanelStyle();
    roundSharper.cornerRadius = 12.0f;
    auto otherShadow = VrkUI::defaultPanelStyle();
    otherShadow.shadow2.blur = 12;
    auto brighterOutline = VrkUI::defaultPanelStyle();
    brighterOutline.outline = juce::Colours::white;

    const std::pair<const char*, ElevatedPanelStyle> styles[] = {
        { "tinted", VrkUI::tintedPanelStyle (juce::Colour (0xFF4C4C4C)) },
        { "another corner radius", roundSharper },
        { "another shadow blur", otherShadow },
        { "another outline colour", brighterOutline },
    };

    for (const auto& [name, style] : styles)
    {
        SCOPED_TRACE (name);
        // Each variant must compare unequal to the default, or it would test nothing.
        ASSERT_FALSE (style == VrkUI::defaultPanelStyle());

        VrkUI::ElevatedPanelLayers layers;
        ASSERT_TRUE (layers.prepare (scale, bounds, VrkUI::defaultPanelStyle()));
        const auto madeForDefault = layers.getGeneration();

        ASSERT_TRUE (layers.prepare (scale, bounds, style));
        // Preparing with a new style and no reset in between changes the generation.
        EXPECT_NE (layers.getGeneration(), madeForDefault);

        const auto drawn = paintedOver (below, scale, [&] (juce::Graphics& g) {
            g.reduceClipRegion (bounds);
            VrkUI::drawElevatedPanel (g, bounds.toFloat(), style);
        });
        const auto copied = paintedOver (below, scale, [&] (juce::Graphics& g) { layers.paint (g); });
        EXPECT_TRUE (matchesImage (copied, drawn, "PanelLayersOtherStyle", { 0, 0 }));

        const auto madeForStyle = layers.getGeneration();
        ASSERT_TRUE (layers.prepare (scale, bounds, style));
        EXPECT_EQ (layers.getGeneration(), madeForStyle) << "the same style again is not made anew";
    }
}

// Blending the overlay into a bitmap must give the same pixels as painting the layers over it,
// both for the whole bitmap and for one part of it.
TEST (ElevatedPanelOverlay, BlendsOverAPictureAsThePanelsPicturesCopiesDo)
{
    const juce::Rectangle<int> bounds { 0, 0, 224, 140 };
    const auto style = VrkUI::defaultPanelStyle();

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        VrkUI::ElevatedPanelLayers layers;
        ASSERT_TRUE (layers.prepare (scale, bounds, style));

        // A meter-sized picture whose left part lies under the panel's right edge.
        const auto below = busyPicture (juce::roundToInt (48 * scale), juce::roundToInt (160 * scale));
        // Origin in physical pixels: at scale 1, the picture's x = 0 lies at the panel's x = 200,
        // so its left 24 px lie under the panel's right edge.
        const juce::Point<int> origin { juce::roundToInt (-200 * scale), juce::roundToInt (10 * scale) };

        const auto copied = paintedOver (below, scale, [&] (juce::Graphics& g) {
            // The layers paint in logical units, so the origin is divided back by the scale.
            g.setOrigin ((origin.toFloat() / scale).toInt());
            layers.paint (g);
        });

        const VrkUI::ElevatedPanelOverlay overlay (layers, below.getBounds(), origin);
        for (const auto part : { below.getBounds(), juce::Rectangle<int> (3, 20, 29, 41) * (int) scale })
        {
            auto blended = below.createCopy();
            {
                // The bitmap data is scoped so that it is released before the image is compared.
                const juce::Image::BitmapData pixels (blended, juce::Image::BitmapData::readWrite);
                // Only pixels within part are blended; the rest must stay as they were below.
                overlay.blendOver (pixels, part);
            }
            EXPECT_TRUE (matchesImage (blended, withPart (below, copied, part), "PanelOverlay", { 0, 0 }));
        }
    }
}

// Painted at 2x, the InfoPanel must match drawElevatedPanel with radius 12 on every third pixel,
// and must match a stored reference when drawn over the backdrop.
TEST (InfoPanel, IsTheDefaultPanelWithCornerRadius12)
{
    InfoPanel panel;
    panel.setBounds (0, 0, 220, 120);

    auto style = VrkUI::defaultPanelStyle();
    style.cornerRadius = 12.0f;
    const auto expected = paintImage (220, 120, 2.0f, [&] (juce::Graphics& g) {
        VrkUI::drawElevatedPanel (g, { 0, 0, 220, 120 }, style);
    });
    const auto painted = paintComponent (panel, 2.0f);

    ASSERT_EQ (painted.getBounds(), expected.getBounds());
    for (int y = 0; y < painted.getHeight(); y += 3)
        for (int x = 0; x < painted.getWidth(); x += 3)
            ASSERT_EQ (painted.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;

    const auto onBackdrop = paintImage (280, 180, 2.0f, [&] (juce::Graphics& g) {
        paintBackdrop (g, 280, 180);
        // The backdrop fills the whole image, and the panel is drawn offset by 30 px from its
        // corner.
        g.setOrigin (30, 30);
        panel.paintEntireComponent (g, false);
    });
    EXPECT_TRUE (matchesReference (onBackdrop, "InfoPanel-2x"));

    // Drawn from its pictures, once something below may blend them, and leaving out what it blends.
    panel.areasBlendedBelow = [] { return juce::RectangleList<int> ({ 40, 30, 20, 50 }); };
    const auto fromPictures = paintComponent (panel, 2.0f);
    auto withoutPart = expected.createCopy();
    withoutPart.clear ({ 80, 60, 40, 100 }); // that part at twice the size
    EXPECT_TRUE (matchesImage (fromPictures, withoutPart, "InfoPanelFromPictures", { 0, 0 }));
}
} // namespace
