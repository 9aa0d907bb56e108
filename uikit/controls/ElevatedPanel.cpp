/*
 * Draws the elevated-panel look. Two presets fill an ElevatedPanelStyle, and drawElevatedPanel
 * clips to the rounded shape and lays down the PanelStep steps in order, each through drawStep.
 * The shadow steps go through drawPanelShadow. It takes a cached blurred alpha mask from the
 * shadow image cache and places it where panelShadowImageArea says, so the cache's image size and
 * that area must agree. drawElevatedPanelStep draws a single step under the same clip and a fresh
 * saved state, so steps drawn separately land where the full panel puts them.
 */
#include "uikit/controls/ElevatedPanel.h"

#include "uikit/controls/ShadowImageCache.h"

namespace VrkUI
{
namespace
{
    // Moves the channel toward 255 by scaling its distance from white by k: 100 with k = 25/31
    // gives 255 - 155 * 25/31 = 130.
    juce::uint8 lightened (juce::uint8 c, float k) { return (juce::uint8) (255.0f - (255.0f - (float) c) * k); }
    // Scales the channel toward 0; the cast truncates, so 100 with k = 25/31 gives 80.6, stored as
    // 80.
    juce::uint8 darkened (juce::uint8 c, float k) { return (juce::uint8) ((float) c * k); }

    // Only the base's red, green and blue are read, so its own alpha is replaced by alpha.
    juce::Colour lightenedBy (juce::Colour base, float k, juce::uint8 alpha)
    {
        return juce::Colour (lightened (base.getRed(), k), lightened (base.getGreen(), k),
                             lightened (base.getBlue(), k), alpha);
    }

    juce::Colour darkenedBy (juce::Colour base, float k, juce::uint8 alpha)
    {
        return juce::Colour (darkened (base.getRed(), k), darkened (base.getGreen(), k), darkened (base.getBlue(), k),
                             alpha);
    }

    juce::Colour blackAt (juce::uint8 alpha) { return juce::Colours::black.withAlpha (alpha); }
    juce::Colour whiteAt (juce::uint8 alpha) { return juce::Colours::white.withAlpha (alpha); }

    // The panel grown by spread on every side, never below zero: a 200 x 100 panel with spread 8
    // gives 216 x 116.
    juce::Point<int> shadowCoreSize (juce::Rectangle<float> bounds, float spread)
    {
        return { juce::roundToInt (juce::jmax (bounds.getWidth() + 2.0f * spread, 0.0f)),
                 juce::roundToInt (juce::jmax (bounds.getHeight() + 2.0f * spread, 0.0f)) };
    }
} // namespace

// The comparisons are exact, floats included. ElevatedPanelLayers compares whole styles to decide
// whether to draw its pictures again, so any field added to these structs must be compared here
// too.
bool PanelShadow::operator== (const PanelShadow& other) const noexcept
{
    return colour == other.colour && blur == other.blur && spread == other.spread && yOffset == other.yOffset;
}

bool ElevatedPanelStyle::operator== (const ElevatedPanelStyle& other) const noexcept
{
    return shadow1 == other.shadow1 && shadow2 == other.shadow2 && bodyTop == other.bodyTop
           && bodyBottom == other.bodyBottom && outline == other.outline && highlight == other.highlight
           && shade == other.shade && cornerRadius == other.cornerRadius && outlineWidth == other.outlineWidth;
}

ElevatedPanelStyle defaultPanelStyle()
{
    ElevatedPanelStyle s;
    s.shadow1 = { blackAt (0x7A), 52, 8.0f, 16.0f };
    s.shadow2 = { blackAt (0x3B), 32, 4.0f, 5.0f };
    s.bodyTop = juce::Colour::fromFloatRGBA (0.06f, 0.06f, 0.07f, 0.87f);
    s.bodyBottom = juce::Colour::fromFloatRGBA (0.01f, 0.01f, 0.02f, 0.82f);
    s.outline = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.2f);
    s.highlight = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.1f);
    s.shade = blackAt (0x3D);
    s.cornerRadius = 18.0f;
    s.outlineWidth = 1.0f;
    return s;
}

ElevatedPanelStyle tintedPanelStyle (juce::Colour base)
{
    ElevatedPanelStyle s;
    s.shadow1 = { blackAt (0x4C), 36, 5.0f, 10.0f };
    // The second shadow layer takes a lightened tint of the base instead of black.
    s.shadow2 = { lightenedBy (base, 25.0f / 31.0f, 0x24), 24, 2.0f, 2.0f };
    s.bodyTop = lightenedBy (base, 25.0f / 29.0f, 0xE6);
    s.bodyBottom = darkenedBy (base, 25.0f / 31.0f, 0xD6);
    s.outline = whiteAt (0x2E);
    s.highlight = whiteAt (0x08);
    s.shade = blackAt (0x2E);
    s.cornerRadius = 18.0f;
    s.outlineWidth = 1.0f;
    return s;
}

// The area matches the cached image: the core is at least 1 x 1, and the blur margin m is added on
// every side. Example: bounds (10, 20, 200, 100), spread 8, yOffset 16 and m = 10 give (-8, 18,
// 236, 136).
juce::Rectangle<int> panelShadowImageArea (juce::Rectangle<float> bounds, int blur, float spread, float yOffset)
{
    const auto core = shadowCoreSize (bounds, spread);
    const int w = juce::jmax (core.x, 1);
    const int h = juce::jmax (core.y, 1);

    // The margin of the image that is actually drawn: blurs below 3 share the image of blur 2.
    const int m = shadowMargin (cachedShadowBlur (blur));

    return { juce::roundToInt (bounds.getX() - spread) - m, juce::roundToInt (bounds.getY() - spread + yOffset) - m,
             w + 2 * m, h + 2 * m };
}

void drawPanelShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, juce::Colour colour,
                      int blur, float spread, float yOffset)
{
    // A transparent layer returns before the cache is asked for an image.
    if (colour.getAlpha() == 0)
        return;

    const auto core = shadowCoreSize (bounds, spread);
    const auto& image = getCachedShadowImage (core.x, core.y, cornerRadius, colour, blur);
    const auto area = panelShadowImageArea (bounds, blur, spread, yOffset);
    // Ties the cache's image size to panelShadowImageArea, so the two must be changed together.
    jassert (image.getBounds().getWidth() == area.getWidth() && image.getBounds().getHeight() == area.getHeight());

    if (! image.isValid() || g.isClipEmpty())
        return;

    // The image is an alpha mask: fill it in black whatever fill the caller had set.
    juce::Graphics::ScopedSaveState state (g);
    g.setColour (juce::Colours::black);
    // The physical scale picks one of three ways of drawing the mask.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // Unscaled, only the part inside the clip is read: the same pixels, without scanning the whole
    // mask for a small repaint.
    if (scale == 1.0f)
    {
        // visible is in logical pixels; subtracting the area's position turns it into coordinates
        // within the image for the sub-image.
        const auto visible = g.getClipBounds().getIntersection (area);
        if (! visible.isEmpty())
            g.drawImageAt (image.getClippedImage (visible - area.getPosition()), visible.getX(), visible.getY(), true);
        return;
    }

    // At twice (four times...) the size the renderer resamples the mask exactly, pixel by pixel
    // alike wherever it is drawn: the mask resampled once is copied instead, again only inside the clip.
    const int whole = juce::roundToInt (scale);
    // Only exact powers of two use the pre-scaled mask. Scales such as 1.5 or 3 fall through to
    // drawing the whole image.
    if (whole >= 2 && (float) whole == scale && juce::isPowerOfTwo (whole))
    {
        const auto& mask = getCachedScaledShadowMask (core.x, core.y, cornerRadius, colour, blur, whole);
        const auto visible = g.getClipBounds().getIntersection (area);
        if (mask.isValid() && ! visible.isEmpty())
        {
            // Example: at scale 2, visible (10, 20, 30, 40) over an area at (5, 5) reads the mask
            // at (10, 30, 60, 80). Under the halving transform it draws at (20, 40), which is
            // logical (10, 20).
            const auto part = (visible - area.getPosition()) * whole;
            g.addTransform (juce::AffineTransform::scale (1.0f / (float) whole));
            g.drawImageAt (mask.getClippedImage (part), visible.getX() * whole, visible.getY() * whole, true);
        }
        return;
    }

    // Any other scale draws the full image at its area and lets the renderer resample it.
    g.drawImageAt (image, area.getX(), area.getY(), true);
}

namespace
{
    // Draws under whatever clip the caller set. The highlight and shade bands are inset 1.5 px
    // from each edge, and their width and height are clamped at zero, so a tiny panel gives empty
    // rectangles.
    void drawStep (juce::Graphics& g, juce::Rectangle<float> bounds, const ElevatedPanelStyle& style, PanelStep step)
    {
        const float r = style.cornerRadius;
        const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
        const float ix = x + 1.5f, iy = y + 1.5f;
        const float iw = juce::jmax (w - 3.0f, 0.0f), ih = juce::jmax (h - 3.0f, 0.0f);
        const float cx = ix + iw / 2.0f;

        switch (step)
        {
            case PanelStep::shadow1:
            case PanelStep::shadow2:
            {
                const auto& shadow = step == PanelStep::shadow1 ? style.shadow1 : style.shadow2;
                drawPanelShadow (g, bounds, r, shadow.colour, shadow.blur, shadow.spread, shadow.yOffset);
                break;
            }
            case PanelStep::body:
                g.setGradientFill (juce::ColourGradient (style.bodyTop, x, y, style.bodyBottom, x, y + h, false));
                g.fillRoundedRectangle (bounds, r);
                break;
            case PanelStep::highlight:
            {
                // The highlight fades from full strength at the inset top to transparent over at
                // most 46% of the height: a 100 px panel gives a 46 px band.
                const float hl = juce::jmin (ih, 0.46f * h);
                g.setGradientFill (juce::ColourGradient (
                    style.highlight, cx, iy, style.highlight.withAlpha ((juce::uint8) 0), cx, iy + hl, false));
                g.fillRect (juce::Rectangle<float> (ix, iy, iw, hl));
                break;
            }
            case PanelStep::shade:
            {
                // The shade ends at the inset bottom and fades in over at most 52% of the height.
                // For h = 100, ih is 97, so it runs from y + 46.5 to y + 98.5.
                const float hs = juce::jmin (ih, 0.52f * h);
                const float ys = iy + ih - hs;
                g.setGradientFill (juce::ColourGradient (style.shade.withAlpha ((juce::uint8) 0), cx, ys, style.shade,
                                                         cx, ys + hs, false));
                g.fillRect (juce::Rectangle<float> (ix, ys, iw, hs));
                break;
            }
            case PanelStep::outline:
                g.setColour (style.outline);
                // Half a pixel in, a 1 px stroke centred on this rectangle covers the bounds'
                // outermost pixel row and column; the clip to the shape keeps it inside.
                g.drawRoundedRectangle (juce::Rectangle<float> (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f),
                                                                juce::jmax (h - 1.0f, 0.0f)),
                                        r, style.outlineWidth);
                break;
        }
    }

    // Everything, shadows included, stays inside the panel's own rounded shape.
    void clipToShape (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius)
    {
        juce::Path shape;
        shape.addRoundedRectangle (bounds, cornerRadius);
        g.reduceClipRegion (shape);
    }
} // namespace

void drawElevatedPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const ElevatedPanelStyle& style)
{
    juce::Graphics::ScopedSaveState state (g);
    clipToShape (g, bounds, style.cornerRadius);

    // Relies on PanelStep's values running from 0 to numPanelSteps - 1 in drawing order. A new
    // step needs the enum, the count and drawStep's switch changed together.
    for (int step = 0; step < numPanelSteps; ++step)
        drawStep (g, bounds, style, (PanelStep) step);
}

void drawElevatedPanelStep (juce::Graphics& g, juce::Rectangle<float> bounds, const ElevatedPanelStyle& style,
                            PanelStep step)
{
    juce::Graphics::ScopedSaveState state (g);
    // Uses the same clip as drawElevatedPanel, so a step drawn alone covers the pixels it covers
    // in the full panel.
    clipToShape (g, bounds, style.cornerRadius);
    drawStep (g, bounds, style, step);
}
} // namespace VrkUI
