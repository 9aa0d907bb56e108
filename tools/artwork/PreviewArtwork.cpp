#include "Artwork.h"
#include "ArtworkPalette.h"
#include "EditorGeometry.h"

namespace artwork
{
namespace
{
namespace geo = geometry;

void drawBarButton (juce::Graphics& g, const juce::Font& font, juce::Rectangle<float> r, const juce::String& text, bool bright)
{
    g.setColour (juce::Colour (0xff383838));
    g.fillRoundedRectangle (r, 12.0f);
    g.setColour (bright ? palette::paper : palette::nearBlack);
    g.setFont (font);
    g.drawText (text, r, juce::Justification::centred);
}

void drawLeds (juce::Graphics& g, juce::Rectangle<float> meter, bool reduction, int lit)
{
    const auto a = meter.getHeight() - 2.0f;
    const auto s = std::min (a / 276.0f, 1.0f);
    const auto led = 17.0f * s, gap = 1.5f * s;
    const auto left = (meter.getWidth() - 2.0f - (2.0f * led + gap)) / 2.0f + 1.0f;

    for (int column = 0; column < 2; ++column)
    {
        for (int k = 0; k < 15; ++k)
        {
            const auto rowFromTop = reduction ? k : 14 - k;
            const auto cy = geo::ledRowCentreY (meter, rowFromTop);
            const auto cell = juce::Rectangle<float> (meter.getX() + left + (float) column * (led + gap), cy - led / 2.0f, led, led).reduced (0.08f);
            g.setColour (palette::darkGrey.withAlpha ((juce::uint8) 230));
            g.fillEllipse (cell);

            if (k < lit - column)
            {
                auto colour = reduction ? palette::pink : (k <= 10 ? palette::white : (k <= 13 ? palette::ledPink : palette::ledRed));
                g.setColour (colour);
                g.fillEllipse (cell);
            }
        }
    }
}
} // namespace

juce::Image drawEditorPreview (const ArtworkFonts& fonts, bool grit)
{
    juce::Image image (juce::Image::ARGB, geo::editorWidth * 2, geo::editorHeight * 2, true);
    juce::Graphics g (image);
    g.drawImageAt (drawBackground (fonts, grit), 0, 0);
    g.addTransform (juce::AffineTransform::scale (2.0f));

    const auto barFont = makeFont (fonts.medium, 18.0f);
    drawBarButton (g, barFont, { 172, 15, 34, 34 }, "<", true);
    drawBarButton (g, barFont.withHeight (17.0f), { 206, 15, 324, 34 }, "Warm Hug", true);
    drawBarButton (g, barFont, { 530, 15, 34, 34 }, ">", true);
    drawBarButton (g, barFont, { 576, 15, 34, 34 }, "A", true);
    drawBarButton (g, barFont, { 610, 15, 34, 34 }, "B", false);
    drawBarButton (g, barFont.withHeight (23.0f), { 656, 15, 34, 34 }, "+", true);
    drawBarButton (g, barFont, { 702, 15, 50, 34 }, "BYP", true);

    const auto pink = drawPinkThumb().rescaled (72, 40);
    const auto white = drawWhiteThumb().rescaled (40, 40);
    g.drawImageAt (pink, 44, juce::roundToInt (geo::gainFaderY (4.5f) - 20.0f));
    g.drawImageAt (white, 140, juce::roundToInt (geo::clampFaderY (-3.0f) - 20.0f));
    g.drawImageAt (pink, 204, juce::roundToInt (geo::gainFaderY (0.0f) - 20.0f));

    const auto labelFont = makeFont (fonts.jostBlack, 26.0f);
    const auto labelColour = grit ? palette::white : palette::darkGrey;
    for (auto [text, x, colour] : { std::tuple { "IN", 32.0f, labelColour }, std::tuple { "CLAMP", 112.0f, palette::pink }, std::tuple { "OUT", 192.0f, labelColour } })
    {
        g.setColour (colour);
        g.setFont (labelFont);
        g.drawText (text, juce::Rectangle<float> (x, 412.0f, 96.0f, 32.0f), juce::Justification::centred);
    }

    const auto knob = drawReleaseKnob().rescaled (96, 96);
    const auto angle = geo::knobAngle (geo::releaseProportion (212.8f));
    g.drawImageTransformed (knob, juce::AffineTransform::rotation (angle, 48.0f, 48.0f).translated (312.0f, 128.0f));
    g.setColour (palette::darkGrey);
    g.setFont (makeFont (fonts.jostBlack, 21.0f));
    g.drawFittedText ("213 ms", juce::Rectangle<int> (312, 128 + (96 - 27) / 2, 96, 27), juce::Justification::centred, 1);

    const char* names[] { "warm", "clara", "trafo", "tube", "grit", "fx" };
    const bool on[] { true, false, true, true, grit, false };
    for (int i = 0; i < 6; ++i)
    {
        const auto r = juce::Rectangle<float> (424.0f + (float) (i % 2) * 80.0f, 128.0f + (float) (i / 2) * 48.0f, 64.0f, 32.0f);
        g.setColour (on[i] ? palette::pink : palette::darkGrey);
        g.fillRoundedRectangle (r.reduced (1.0f), 12.0f);
        g.setColour (on[i] ? palette::white : palette::captionGrey);
        g.setFont (makeFont (fonts.medium, 18.0f));
        g.drawFittedText (names[i], r.toNearestInt().reduced (6, 2), juce::Justification::centred, 1);
    }

    drawLeds (g, geo::gainReductionMeter, true, 5);
    drawLeds (g, geo::levelMeter, false, 13);
    return image;
}
} // namespace artwork
