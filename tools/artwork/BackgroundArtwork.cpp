/*
 * Paints the editor's background picture at twice the 800 x 480 layout: drawBackground scales one
 * Graphics by 2, so every helper works in editor units. It draws the base, the top bar with the
 * logo, the fader card and scales, the release card and dial scale, the character tray, the
 * wordmark and the meter card in that order, each layer over the earlier ones. The grit flag picks
 * the Surface tones, and only grit gets a final pixel pass of grain, dust and scratches.
 * composeBackgroundAsShown stretches a decoded picture down to 800 x 480.
 */
#include "Artwork.h"
#include "ArtworkPalette.h"
#include "EditorGeometry.h"

namespace artwork
{
namespace
{
    namespace geo = geometry;
    using palette::Surface;

    // Prefix that signedDb puts before negative values.
    const juce::String minus = juce::String::charToString (0x2212);

    // Whole values print without decimals and fractional ones with one; positives get "+",
    // negatives minus, and zero nothing. E.g. 6 gives "+6", -10 gives minus then "10", and -2.5
    // gives minus then "2.5", since its fraction of 0.5 exceeds 0.01.
    juce::String signedDb (float value)
    {
        const auto whole = juce::roundToInt (std::abs (value));
        const auto text =
            std::abs (value - std::round (value)) > 0.01f ? juce::String (std::abs (value), 1) : juce::String (whole);

        if (value > 0.001f)
            return "+" + text;

        return value < -0.001f ? minus + text : text;
    }

    void drawText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Colour colour,
                   juce::Rectangle<float> area, juce::Justification justification)
    {
        g.setFont (font);
        g.setColour (colour);
        g.drawText (text, area, justification, false);
    }

    // The shadow goes first so the body covers all but its spread, then come a vertical gradient
    // body, a thin edge stroke and the rim.
    void fillCard (juce::Graphics& g, const Surface& s, juce::Rectangle<float> area, float radius)
    {
        juce::Path shape;
        shape.addRoundedRectangle (area, radius);

        // A shadow of radius 14 units, shifted 4 units down.
        juce::DropShadow (s.shadow, 14, { 0, 4 }).drawForPath (g, shape);

        g.setGradientFill (juce::ColourGradient::vertical (s.card.brighter (0.02f), area.getY(), s.card.darker (0.03f),
                                                           area.getBottom()));
        g.fillPath (shape);

        g.setColour (s.cardEdge);
        g.strokePath (shape, juce::PathStrokeType (0.75f));

        // A one-pixel light rim along the top edge reads as a bevel.
        g.setColour (s.cardRim);
        // The rim runs one unit below the top and stops a corner radius short of each end, so it
        // stays on the straight part of the edge.
        g.drawHorizontalLine (juce::roundToInt (area.getY() + 1.0f), area.getX() + radius, area.getRight() - radius);
    }

    void fillWell (juce::Graphics& g, const Surface& s, juce::Rectangle<float> area, float radius)
    {
        g.setColour (s.meterWell);
        g.fillRoundedRectangle (area, radius);

        // Inner shadow along the top, light catch along the bottom: the well is sunk into the card.
        juce::Path well;
        well.addRoundedRectangle (area, radius);
        // The clip keeps the 10-unit inner shadow inside the rounded shape; restoreState drops the
        // clip before the highlight, which lies outside it.
        g.saveState();
        g.reduceClipRegion (well);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.45f), area.getY(),
                                                           juce::Colours::transparentBlack, area.getY() + 10.0f));
        g.fillRect (area);
        g.restoreState();

        g.setColour (s.slotHighlight);
        // Grown by 0.75, with the radius grown by the same, so the highlight stays concentric with
        // the well's corners.
        g.drawRoundedRectangle (area.expanded (0.75f), radius + 0.75f, 0.75f);
    }

    //==============================================================================
    void drawBase (juce::Graphics& g, const Surface& s)
    {
        const auto bounds = juce::Rectangle<float> (0, 0, (float) geo::editorWidth, (float) geo::editorHeight);
        g.setGradientFill (juce::ColourGradient::vertical (s.baseTop, 0.0f, s.baseBottom, bounds.getBottom()));
        g.fillRect (bounds);

        // Soft light from the upper middle, darker corners.
        juce::ColourGradient vignette (juce::Colours::white.withAlpha (0.10f), 400.0f, 200.0f,
                                       juce::Colours::black.withAlpha (0.10f), 0.0f, 560.0f, true);
        g.setGradientFill (vignette);
        g.fillRect (bounds);
    }

    // Takes no Surface, so the bar is the same dark strip on both backgrounds.
    void drawTopBar (juce::Graphics& g, const ArtworkFonts& fonts)
    {
        const auto bar = juce::Rectangle<float> (0, 0, (float) geo::editorWidth, geo::topBarHeight);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff242322), 0.0f, juce::Colour (0xff181817),
                                                           bar.getBottom()));
        g.fillRect (bar);

        // A faint light line on the first row and a dark 1-unit line on the last, then an 8-unit
        // shadow fading from the bar onto the base.
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.drawHorizontalLine (0, 0.0f, bar.getRight());
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillRect (bar.withY (bar.getBottom() - 1.0f).withHeight (1.0f));
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.22f), bar.getBottom(),
                                                           juce::Colours::transparentBlack, bar.getBottom() + 8.0f));
        g.fillRect (bar.withY (bar.getBottom()).withHeight (8.0f));

        // Logo: "mu" light, "ROK" black, centred under the info toggle.
        const auto muFont = makeFont (fonts.light, 31.0f);
        const auto rokFont = makeFont (fonts.jostBlack, 31.0f, 0.02f);
        const auto muWidth = muFont.getStringWidthFloat ("mu");
        const auto rokWidth = rokFont.getStringWidthFloat ("ROK");
        // Centres "mu", a 1-unit gap and "ROK" together on logoArea's centre; ROK starts after
        // mu's measured width plus the gap.
        const auto x = geo::logoArea.getCentreX() - (muWidth + 1.0f + rokWidth) / 2.0f;
        const auto baseline = 43.0f;

        g.setFont (muFont);
        g.setColour (palette::paper);
        g.drawSingleLineText ("mu", juce::roundToInt (x), juce::roundToInt (baseline));
        g.setFont (rokFont);
        g.setColour (palette::pink);
        g.drawSingleLineText ("ROK", juce::roundToInt (x + muWidth + 1.0f), juce::roundToInt (baseline));
    }

    //==============================================================================
    void drawFaderSlot (juce::Graphics& g, const Surface& s, float centreX)
    {
        // Short of the name labels below, which the editor draws from y 412.
        const auto slot = juce::Rectangle<float> (centreX - 3.0f, geo::faderTopY - 10.0f, 6.0f,
                                                  geo::faderBottomY - geo::faderTopY + 12.0f);
        g.setColour (s.slot);
        g.fillRoundedRectangle (slot, 3.0f);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        // A darker band over the top 4 units of the slot.
        g.fillRoundedRectangle (slot.withHeight (4.0f), 2.0f);
        g.setColour (s.slotHighlight);
        g.drawRoundedRectangle (slot.expanded (0.75f), 3.75f, 0.75f);
    }

    // Two bars mirrored about centreX, each innerGap away from it and centred vertically on y,
    // which leaves the middle clear for the slot.
    void drawFaderTick (juce::Graphics& g, float centreX, float y, float innerGap, float length, float thickness,
                        juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRect (juce::Rectangle<float> (centreX - innerGap - length, y - thickness / 2.0f, length, thickness));
        g.fillRect (juce::Rectangle<float> (centreX + innerGap, y - thickness / 2.0f, length, thickness));
    }

    void drawFaderSection (juce::Graphics& g, const ArtworkFonts& fonts, const Surface& s)
    {
        fillCard (g, s, { 12.0f, 80.0f, 288.0f, 384.0f }, 14.0f);

        const auto numberFont = makeFont (fonts.medium, 8.5f);
        const auto unitFont = makeFont (fonts.bold, 7.0f, 0.12f);

        // Gain faders: their whole range, numbers every 10 dB, half ticks every 5 dB; unity stands out in pink.
        for (auto centreX : { geo::faderCentreXIn, geo::faderCentreXOut })
        {
            // Every 5 dB over the gain range; a tick is major when db % 10 == 0, so e.g. -20 and 0
            // are major while -15 and -5 are half ticks.
            for (int db = (int) geo::gainRange.start; db <= (int) geo::gainRange.end; db += 5)
            {
                const auto y = geo::gainFaderY ((float) db);
                const bool major = db % 10 == 0;

                // 0 dB gets a longer, thicker pink tick and, below, a pink number.
                if (db == 0)
                    drawFaderTick (g, centreX, y, 8.0f, 20.0f, 1.5f, palette::pink);
                else
                    drawFaderTick (g, centreX, y, 8.0f, major ? 18.0f : 11.0f, major ? 1.0f : 0.75f,
                                   major ? s.tickMajor : s.tickMinor);

                if (! major)
                    continue;

                // A fader left of x 160 gets its numbers right-aligned in a column at x 14, and
                // any other left-aligned at x 279.
                const bool left = centreX < 160.0f;
                const auto area = left ? juce::Rectangle<float> (14.0f, y - 6.0f, 27.0f, 12.0f)
                                       : juce::Rectangle<float> (279.0f, y - 6.0f, 27.0f, 12.0f);
                drawText (g, signedDb ((float) db), numberFont, db == 0 ? palette::pink : s.number, area,
                          left ? juce::Justification::centredRight : juce::Justification::centredLeft);
            }

            drawFaderSlot (g, s, centreX);
        }

        // Clamp: the ceiling's range down from 0 dB, numbers every 5 dB on the rows of the gain scales, in
        // the clamp's pink.
        const auto clampSteps = juce::roundToInt ((geo::clampRange.end - geo::clampRange.start) / 2.5f);
        for (int i = 0; i <= clampSteps; ++i)
        {
            // Counts down from the range's top, so even i fall every 5 dB and get a number.
            const auto db = geo::clampRange.end - 2.5f * (float) i;
            const auto y = geo::clampFaderY (db);
            const bool major = i % 2 == 0;
            drawFaderTick (g, geo::faderCentreXClamp, y, 7.0f, major ? 10.0f : 6.0f, major ? 1.0f : 0.75f,
                           major ? s.tickMajor : s.tickMinor);

            if (major)
                drawText (g, signedDb (db), numberFont, palette::pink, { 116.0f, y - 6.0f, 25.0f, 12.0f },
                          juce::Justification::centred);
        }

        drawFaderSlot (g, s, geo::faderCentreXClamp);

        // Units over the number columns.
        drawText (g, "dB", unitFont, s.caption.withAlpha (0.7f), { 14.0f, 92.0f, 27.0f, 10.0f },
                  juce::Justification::centredRight);
        drawText (g, "dB", unitFont, palette::pink, { 116.0f, 92.0f, 25.0f, 10.0f }, juce::Justification::centred);
        drawText (g, "dB", unitFont, s.caption.withAlpha (0.7f), { 279.0f, 92.0f, 27.0f, 10.0f },
                  juce::Justification::centredLeft);
    }

    //==============================================================================
    void drawReleaseScale (juce::Graphics& g, const ArtworkFonts& fonts, const Surface& s)
    {
        const auto c = geo::releaseCentre;

        // The knob's own shadow lives here, so it stays put while the knob turns.
        juce::Path disc;
        // Only the disc's shadow is drawn here; the disc is knobRadius around releaseCentre.
        disc.addEllipse (juce::Rectangle<float> (geo::knobRadius * 2.0f, geo::knobRadius * 2.0f).withCentre (c));
        juce::DropShadow (juce::Colours::black.withAlpha (0.38f), 12, { 0, 5 }).drawForPath (g, disc);

        // Fine ticks evenly along the arc, longer ones on the printed values.
        constexpr int fineTicks = 32;
        for (int i = 0; i <= fineTicks; ++i)
        {
            const auto angle = geo::knobAngle ((float) i / (float) fineTicks);
            g.setColour (s.tickMinor);
            g.drawLine (juce::Line<float> (geo::onArc (c, 52.0f, angle), geo::onArc (c, 55.0f, angle)), 0.75f);
        }

        // A null text marks an unlabelled tick.
        struct Mark
        {
            float ms;
            const char* text;
        };
        for (auto mark :
             { Mark { 1.0f, "1" }, Mark { 10.0f, nullptr }, Mark { 50.0f, nullptr }, Mark { 100.0f, nullptr },
               Mark { 150.0f, "150" }, Mark { 500.0f, nullptr }, Mark { 1000.0f, nullptr }, Mark { 2000.0f, "2k" } })
        {
            const auto angle = geo::knobAngle (geo::releaseProportion (mark.ms));
            const bool labelled = mark.text != nullptr;
            // Unlabelled marks are fainter, shorter (out to radius 57, not 59) and thinner.
            g.setColour (labelled ? s.tickMajor : s.tickMajor.withAlpha (0.75f));
            g.drawLine (
                juce::Line<float> (geo::onArc (c, 52.0f, angle), geo::onArc (c, labelled ? 59.0f : 57.0f, angle)),
                labelled ? 1.25f : 1.0f);

            if (labelled)
            {
                // The label is centred at radius 66, just past the end of the longest tick at 59.
                const auto at = geo::onArc (c, 66.0f, angle);
                drawText (g, mark.text, makeFont (fonts.medium, 8.5f), s.number,
                          juce::Rectangle<float> (28.0f, 12.0f).withCentre (at), juce::Justification::centred);
            }
        }

        drawText (g, "RELEASE", makeFont (fonts.bold, 8.0f, 0.22f), s.caption, { 320.0f, 240.0f, 80.0f, 12.0f },
                  juce::Justification::centred);
        drawText (g, "MS", makeFont (fonts.bold, 6.5f, 0.12f), s.caption.withAlpha (0.55f),
                  { 320.0f, 251.0f, 80.0f, 9.0f }, juce::Justification::centred);
    }

    void drawCharacterSection (juce::Graphics& g, const ArtworkFonts& fonts, const Surface& s)
    {
        // The tray reaches 6 units past toggleArea on every side.
        const auto tray = geo::toggleArea.expanded (6.0f);
        g.setColour (s.meterWell.withAlpha (0.07f));
        g.fillRoundedRectangle (tray, 16.0f);
        g.setColour (s.slotHighlight);
        g.drawRoundedRectangle (tray.translated (0.0f, 0.75f), 16.0f, 0.75f);
        g.setColour (juce::Colours::black.withAlpha (0.06f));
        g.drawRoundedRectangle (tray, 16.0f, 0.75f);

        drawText (g, "CHARACTER", makeFont (fonts.bold, 8.0f, 0.22f), s.caption,
                  { tray.getX(), 102.0f, tray.getWidth(), 12.0f }, juce::Justification::centred);
    }

    void drawWordmark (juce::Graphics& g, const ArtworkFonts& fonts, const Surface& s)
    {
        const auto centreX = 447.0f;
        const auto muFont = makeFont (fonts.light, 64.0f);
        const auto rokFont = makeFont (fonts.jostBlack, 64.0f, 0.02f);
        const auto muWidth = muFont.getStringWidthFloat ("mu");
        const auto rokWidth = rokFont.getStringWidthFloat ("ROK");
        // Centred as the top-bar logo is, with a 2-unit gap, on x 447.
        const auto x = centreX - (muWidth + 2.0f + rokWidth) / 2.0f;
        const auto baseline = 372.0f;

        // Draws both parts of the wordmark in one colour, shifted by dx and dy.
        auto draw = [&] (juce::Colour colour, float dx, float dy) {
            g.setColour (colour);
            g.setFont (muFont);
            g.drawSingleLineText ("mu", juce::roundToInt (x + dx), juce::roundToInt (baseline + dy));
            g.setFont (rokFont);
            g.drawSingleLineText ("ROK", juce::roundToInt (x + muWidth + 2.0f + dx), juce::roundToInt (baseline + dy));
        };
        // Pressed into the surface: a dark edge above, a light edge below, then the face.
        draw (s.wordmarkDark.withAlpha (0.6f), 0.0f, -1.0f);
        draw (s.wordmarkLight, 0.0f, 1.2f);
        draw (s.wordmark, 0.0f, 0.0f);

        g.setColour (palette::pink);
        // A 28-unit pink bar centred under the wordmark at y 390.
        g.fillRoundedRectangle ({ centreX - 14.0f, 390.0f, 28.0f, 2.5f }, 1.25f);

        drawText (g, "CLAMPING LIMITER", makeFont (fonts.medium, 8.5f, 0.32f), s.number,
                  { centreX - 120.0f, 400.0f, 240.0f, 12.0f }, juce::Justification::centred);
        drawText (g, "VARNOK", makeFont (fonts.bold, 7.0f, 0.5f), s.number.withAlpha (0.6f),
                  { centreX - 120.0f, 438.0f, 240.0f, 10.0f }, juce::Justification::centred);
    }

    //==============================================================================
    void drawMeterScale (juce::Graphics& g, const ArtworkFonts& fonts, const Surface& s)
    {
        fillCard (g, s, { 596.0f, 80.0f, 192.0f, 384.0f }, 14.0f);

        // Each meter gets a sunken well 5 units wider and 6 taller on each side.
        for (auto meter : { geo::gainReductionMeter, geo::levelMeter })
            fillWell (g, s, meter.expanded (5.0f, 6.0f), 10.0f);

        const auto numberFont = makeFont (fonts.medium, 7.5f);

        // Each LED row gets a reduction number beside the GR meter and a level number beside the
        // output meter, on that row's own centre.
        for (int row = 0; row < geo::ledRows; ++row)
        {
            const auto reductionY = geo::ledRowCentreY (geo::gainReductionMeter, row);
            const auto reduction = -geo::reductionDbAtRow (row);
            // Reductions under 1 print with one decimal, e.g. 0.5; others print as rounded whole
            // numbers.
            drawText (g, reduction < 1.0f ? juce::String (reduction, 1) : juce::String (juce::roundToInt (reduction)),
                      numberFont, s.number, { 669.0f, reductionY - 5.0f, 22.0f, 10.0f }, juce::Justification::centred);

            const auto levelY = geo::ledRowCentreY (geo::levelMeter, row);
            const auto level = geo::levelDbAtRow (row);
            const auto led = geo::levelLedAtRow (row);
            // The number takes its LED's colour: red from redLevelLed up, pink from
            // firstPinkLevelLed up, and otherwise the plain number tone.
            drawText (g, signedDb (level), numberFont,
                      led >= EditorLayout::redLevelLed
                          ? palette::ledRed
                          : (led >= EditorLayout::firstPinkLevelLed ? palette::ledPink : s.number),
                      { 752.0f, levelY - 5.0f, 32.0f, 10.0f }, juce::Justification::centredLeft);
        }

        const auto captionFont = makeFont (fonts.bold, 8.0f, 0.22f);
        drawText (g, "GR", captionFont, palette::pink, { geo::gainReductionMeter.getX() - 10.0f, 102.0f, 68.0f, 12.0f },
                  juce::Justification::centred);
        drawText (g, "OUT", captionFont, s.caption, { geo::levelMeter.getX() - 10.0f, 102.0f, 68.0f, 12.0f },
                  juce::Justification::centred);

        const auto unitFont = makeFont (fonts.bold, 7.0f, 0.12f);
        drawText (g, "dB", unitFont, s.caption.withAlpha (0.7f), { 669.0f, 414.0f, 22.0f, 10.0f },
                  juce::Justification::centred);
        drawText (g, "dB", unitFont, s.caption.withAlpha (0.7f), { 752.0f, 414.0f, 32.0f, 10.0f },
                  juce::Justification::centredLeft);
    }

    //==============================================================================
    // Film grain, dust and a few hairline scratches: the picture behind the grit stage.
    void addGrit (juce::Image& image)
    {
        // A fixed seed gives the same grain, dust and scratches on every run, so the grit picture
        // comes out the same each time.
        juce::Random random (0x6d75524f4bLL);
        {
            // The BitmapData lives in its own block, so it is gone before a Graphics draws on the
            // same image.
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

            for (int y = 0; y < pixels.height; ++y)
            {
                for (int x = 0; x < pixels.width; ++x)
                {
                    // Every pixel moves by -7..+7; on average one pixel in 400 gets an extra +26
                    // or -22.
                    auto grain = (random.nextInt (15) - 7);

                    if (random.nextInt (400) == 0)
                        grain += random.nextBool() ? 26 : -22;

                    const auto c = pixels.getPixelColour (x, y);
                    // Red, green and blue get the same shift, clamped to 0..255, so the grain
                    // changes brightness, not hue; alpha stays.
                    auto shift = [grain] (juce::uint8 v) {
                        return (juce::uint8) juce::jlimit (0, 255, (int) v + grain);
                    };
                    pixels.setPixelColour (
                        x, y,
                        juce::Colour (shift (c.getRed()), shift (c.getGreen()), shift (c.getBlue()), c.getAlpha()));
                }
            }
        }

        // The passes below have no scale transform, so they work in full-size pixels across the
        // whole image.
        juce::Graphics g (image);

        // 160 soft blobs with radius 2 to 9 and alpha 0.03 to 0.08, their height stretched by 0.6
        // to 1.4.
        for (int i = 0; i < 160; ++i)
        {
            const auto x = random.nextFloat() * (float) image.getWidth();
            const auto y = random.nextFloat() * (float) image.getHeight();
            const auto r = 2.0f + random.nextFloat() * 7.0f;
            g.setColour ((random.nextBool() ? juce::Colours::white : juce::Colours::black)
                             .withAlpha (0.03f + random.nextFloat() * 0.05f));
            g.fillEllipse (x - r, y - r, r * 2.0f, r * 2.0f * (0.6f + random.nextFloat() * 0.8f));
        }

        // 28 faint white scratches, 40 to 300 long in a random direction and 0.8 to 1.8 wide.
        for (int i = 0; i < 28; ++i)
        {
            const auto x = random.nextFloat() * (float) image.getWidth();
            const auto y = random.nextFloat() * (float) image.getHeight();
            const auto length = 40.0f + random.nextFloat() * 260.0f;
            const auto angle = random.nextFloat() * juce::MathConstants<float>::twoPi;
            g.setColour (juce::Colours::white.withAlpha (0.04f + random.nextFloat() * 0.05f));
            g.drawLine (x, y, x + length * std::cos (angle), y + length * std::sin (angle), 0.8f + random.nextFloat());
        }
    }
} // namespace

juce::Image drawBackground (const ArtworkFonts& fonts, bool grit)
{
    const auto surface = grit ? palette::gritSurface() : palette::cleanSurface();
    // ARGB and cleared, with 2 pixels per editor unit on each axis.
    juce::Image image (juce::Image::ARGB, geo::editorWidth * 2, geo::editorHeight * 2, true);

    {
        juce::Graphics g (image);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.addTransform (juce::AffineTransform::scale (2.0f));

        drawBase (g, surface);
        drawTopBar (g, fonts);
        drawFaderSection (g, fonts, surface);
        // The release card is laid down before drawReleaseScale, whose shadow and ticks sit on it.
        fillCard (g, surface, { 310.0f, 80.0f, 274.0f, 192.0f }, 14.0f);
        drawReleaseScale (g, fonts, surface);
        drawCharacterSection (g, fonts, surface);
        drawWordmark (g, fonts, surface);
        drawMeterScale (g, fonts, surface);
    }

    // Runs after the Graphics block has closed, so the grit pass reads the finished drawing.
    if (grit)
        addGrit (image);

    return image;
}

juce::Image composeBackgroundAsShown (const juce::Image& background)
{
    // Exactly as the editor's background layer composes the picture at 100 %.
    juce::Image image (juce::Image::ARGB, geo::editorWidth, geo::editorHeight, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (1.0f));
    // Stretched to fit, so a 1600 x 960 picture is halved on both axes.
    g.drawImage (background, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    return image;
}
} // namespace artwork
