/*
 * Renders the knob and fader-thumb bitmaps for the editor, each at twice the editor-pixel size
 * that EditorLayout gives the control. drawWhiteKnob and drawThumb each paint layer by layer into
 * a fresh transparent ARGB image, with later fills covering earlier ones, and return it. The four
 * public functions only choose a size, a pointer width or a colour set. Nothing is shared between
 * calls, so they can run in any order.
 */
#include "Artwork.h"
#include "ArtworkPalette.h"

#include "editor/layout/EditorLayout.h"

namespace artwork
{
namespace
{
    // Knobs turn as whole pictures, so all their shading is centred: no light direction that would
    // rotate with the value. The drop shadow of the release knob is on the background instead.
    juce::Image drawWhiteKnob (int size, float pointerWidth)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);

        const auto s = (float) size;
        const auto c = juce::Point<float> (s / 2.0f, s / 2.0f);
        // Both radii are fractions of the image side, so the knob scales with its size. At size
        // 100 the rim is 47 px and the face 37.5 px from the centre, and the outer edge at 48 px
        // leaves a 2 px transparent margin.
        const auto rim = s * 0.47f;
        const auto face = s * 0.375f;

        auto circle = [c] (float r) { return juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c); };

        // Outer edge and knurled skirt.
        g.setColour (juce::Colour (0xffb9b5ae));
        g.fillEllipse (circle (rim + s * 0.01f));

        // This radial gradient's radius equals the rim. The middle stop at face / rim (about 0.8)
        // puts its colour exactly at the face edge, so the visible skirt shades from that tone out
        // to the darker rim.
        juce::ColourGradient skirt (juce::Colour (0xfff4f2ee), c.x, c.y, juce::Colour (0xffd9d5ce), c.x, c.y + rim,
                                    true);
        skirt.addColour (face / rim, juce::Colour (0xffe9e6e1));
        g.setGradientFill (skirt);
        g.fillEllipse (circle (rim));

        // The sixty strokes fall one every 6 degrees and run from just outside the face to just
        // inside the rim. At size 100 that is from 40 px to 45.8 px out.
        constexpr int ridges = 60;
        for (int i = 0; i < ridges; ++i)
        {
            const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
            g.setColour (juce::Colours::black.withAlpha (0.07f));
            g.drawLine (juce::Line<float> (c.getPointOnCircumference (face + s * 0.025f, angle),
                                           c.getPointOnCircumference (rim - s * 0.012f, angle)),
                        s * 0.008f);
        }

        // The face sits a step below the skirt.
        g.setColour (juce::Colours::black.withAlpha (0.16f));
        // This dark disc is 1.8 % of the size wider than the face, so once the face is painted
        // over it, it shows only as a thin ring.
        g.fillEllipse (circle (face + s * 0.018f));
        juce::ColourGradient faceFill (juce::Colours::white, c.x, c.y, juce::Colour (0xfff1efeb), c.x, c.y + face,
                                       true);
        g.setGradientFill (faceFill);
        g.fillEllipse (circle (face));
        g.setColour (juce::Colours::white);
        g.drawEllipse (circle (face - s * 0.004f), s * 0.006f);

        // Pointer on the skirt, pointing up at angle 0; the value text owns the middle of the face.
        const auto pointer = juce::Rectangle<float> (c.x - pointerWidth / 2.0f, c.y - rim + s * 0.03f, pointerWidth,
                                                     rim - face - s * 0.03f);
        // The pointer's top plus its height comes to exactly c.y - face, so it ends at the face
        // edge. At size 100 it runs from y 6 to y 12.5. The darker copy, grown on every side, is
        // drawn first so it reads as an outline.
        g.setColour (palette::pink.darker (0.25f));
        g.fillRoundedRectangle (pointer.expanded (s * 0.006f), pointerWidth / 2.0f);
        g.setColour (palette::pink);
        g.fillRoundedRectangle (pointer, pointerWidth / 2.0f);

        return image;
    }

    juce::Image drawThumb (int width, int height, juce::Colour top, juce::Colour bottom, juce::Colour edge,
                           juce::Colour line)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);

        // The body leaves 6 px at each side, 4 px above and 8 px below. That room keeps the drop
        // shadow, blurred over 6 px and shifted 3 px down, inside the image.
        const auto body = juce::Rectangle<float> (6.0f, 4.0f, (float) width - 12.0f, (float) height - 12.0f);
        const auto radius = 14.0f;

        juce::Path shape;
        shape.addRoundedRectangle (body, radius);
        juce::DropShadow (juce::Colours::black.withAlpha (0.45f), 6, { 0, 3 }).drawForPath (g, shape);

        g.setGradientFill (juce::ColourGradient::vertical (top, body.getY(), bottom, body.getBottom()));
        g.fillPath (shape);

        // Grip: two shallow grooves each side of the centre line.
        const auto centreY = body.getCentreY();
        // Each groove is a 2 px dark strip with a 1 px light line directly beneath it, which reads
        // as a cut into the surface. The grooves stop 14 px short of each side.
        for (auto offset : { -17.0f, -10.0f, 10.0f, 17.0f })
        {
            const auto groove =
                juce::Rectangle<float> (body.getX() + 14.0f, centreY + offset - 1.0f, body.getWidth() - 28.0f, 2.0f);
            g.setColour (juce::Colours::black.withAlpha (0.10f));
            g.fillRoundedRectangle (groove, 1.0f);
            g.setColour (juce::Colours::white.withAlpha (0.28f));
            g.fillRoundedRectangle (groove.translated (0.0f, 2.0f).withHeight (1.0f), 0.5f);
        }

        // The value line across the middle.
        g.setColour (line);
        g.fillRoundedRectangle ({ body.getX() + 6.0f, centreY - 2.0f, body.getWidth() - 12.0f, 4.0f }, 2.0f);

        g.setColour (juce::Colours::white.withAlpha (0.5f));
        // The highlight spans only between the corner radii, so it stays on the straight part of
        // the top edge. The outline is stroked last so it covers the gradient's edge.
        g.drawHorizontalLine (juce::roundToInt (body.getY() + 1.0f), body.getX() + radius, body.getRight() - radius);
        g.setColour (edge);
        g.strokePath (shape, juce::PathStrokeType (1.5f));

        return image;
    }
} // namespace

juce::Image drawReleaseKnob() { return drawWhiteKnob (2 * EditorLayout::releaseKnob.getWidth(), 9.0f); }

juce::Image drawSmallKnob() { return drawWhiteKnob (2 * EditorLayout::hpfKnob.getWidth(), 7.0f); }

juce::Image drawPinkThumb()
{
    return drawThumb (2 * EditorLayout::gainThumbWidth, 2 * EditorLayout::thumbHeight, juce::Colour (0xfff394aa),
                      juce::Colour (0xffdf6a86), juce::Colour (0xffc95672), juce::Colours::white);
}

juce::Image drawWhiteThumb()
{
    return drawThumb (2 * EditorLayout::clampThumbWidth, 2 * EditorLayout::thumbHeight, juce::Colours::white,
                      juce::Colour (0xffe6e3de), juce::Colour (0xffbdb9b2), palette::pink);
}
} // namespace artwork
