/*
 * Paints a still picture of the editor at twice its size over the background artwork, with fixed
 * sample values in every control: the preset bar buttons, three fader thumbs, the labels, a turned
 * release knob with its readout, six toggles and two LED meters. drawEditorPreview draws the
 * background first in device pixels, then scales the context by 2, so everything after it is
 * placed in editor units taken from EditorLayout and the geometry helpers. The grit flag changes
 * the background, the IN and OUT label colour and the state of the grit toggle.
 */
#include "Artwork.h"
#include "ArtworkPalette.h"
#include "EditorGeometry.h"

namespace artwork
{
namespace
{
    namespace geo = geometry;

    // Fills a dark rounded rectangle with a 12-unit corner radius and centres the text in it. A
    // bright button gets paper-coloured text; otherwise the text is near-black, as for the
    // unselected B slot.
    void drawBarButton (juce::Graphics& g, const juce::Font& font, juce::Rectangle<float> r, const juce::String& text,
                        bool bright)
    {
        g.setColour (juce::Colour (0xff383838));
        g.fillRoundedRectangle (r, 12.0f);
        g.setColour (bright ? palette::paper : palette::nearBlack);
        g.setFont (font);
        g.drawText (text, r, juce::Justification::centred);
    }

    // Draws two columns of geo::ledRows discs. Every disc is first painted unlit, then lit discs
    // are painted over it. The second column lights one row fewer than the first: lit = 5 lights
    // rows 0 to 4 in column 0 and rows 0 to 3 in column 1.
    void drawLeds (juce::Graphics& g, juce::Rectangle<float> meter, bool reduction, int lit)
    {
        const auto columns = EditorLayout::ledColumns ((int) meter.getWidth(), (int) meter.getHeight());
        const auto led = columns.led, gap = columns.gap, left = columns.left;
        const auto lowestAtBottom =
            reduction ? EditorLayout::reductionLowestAtBottom : EditorLayout::levelLowestAtBottom;

        for (int column = 0; column < 2; ++column)
        {
            for (int k = 0; k < geo::ledRows; ++k)
            {
                // ledRow turns the count k into a display row according to the meter's direction
                // flag, so the lit test below counts k from the meter's lowest LED, whichever end
                // that is.
                const auto cy = geo::ledRowCentreY (meter, EditorLayout::ledRow (k, lowestAtBottom));
                // A led-sized square centred on the row, shifted right by left plus one
                // led-and-gap per column, then shrunk by ledDiscInset so neighbouring discs do not
                // touch.
                const auto cell = juce::Rectangle<float> (meter.getX() + left + (float) column * (led + gap),
                                                          cy - led / 2.0f, led, led)
                                      .reduced (EditorLayout::ledDiscInset);
                g.setColour (palette::darkGrey.withAlpha (murok::colours::unlitLedAlpha));
                g.fillEllipse (cell);

                if (k < lit - column)
                {
                    // The reduction meter lights every disc pink. The level meter lights white
                    // below firstPinkLevelLed, ledPink below redLevelLed and ledRed from there up.
                    auto colour = reduction
                                      ? palette::pink
                                      : (k < EditorLayout::firstPinkLevelLed
                                             ? palette::white
                                             : (k < EditorLayout::redLevelLed ? palette::ledPink : palette::ledRed));
                    g.setColour (colour);
                    g.fillEllipse (cell);
                }
            }
        }
    }
} // namespace

juce::Image drawEditorPreview (const ArtworkFonts& fonts, bool grit)
{
    // Twice the editor's size, cleared to transparent so nothing shows where the background leaves
    // gaps.
    juce::Image image (juce::Image::ARGB, geo::editorWidth * 2, geo::editorHeight * 2, true);
    juce::Graphics g (image);
    g.drawImageAt (drawBackground (fonts, grit), 0, 0);
    // The background above was drawn before this scale and stays in device pixels; every layout
    // rectangle below is in editor units.
    g.addTransform (juce::AffineTransform::scale (2.0f));

    const auto barFont = makeFont (fonts.medium, 18.0f);
    drawBarButton (g, barFont, EditorLayout::prevPresetButton.toFloat(), "<", true);
    drawBarButton (g, barFont.withHeight (17.0f), EditorLayout::presetDisplayButton.toFloat(), "Warm Hug", true);
    drawBarButton (g, barFont, EditorLayout::nextPresetButton.toFloat(), ">", true);
    drawBarButton (g, barFont, EditorLayout::slotAButton.toFloat(), "A", true);
    drawBarButton (g, barFont, EditorLayout::slotBButton.toFloat(), "B", false);
    drawBarButton (g, barFont.withHeight (23.0f), EditorLayout::sidePanelButton.toFloat(), "+", true);
    drawBarButton (g, barFont, EditorLayout::bypassButton.toFloat(), "BYP", true);

    // Both images are rescaled to their layout sizes. The same pink thumb is drawn for both the IN
    // and OUT faders.
    const auto pink = drawPinkThumb().rescaled (EditorLayout::gainThumbWidth, EditorLayout::thumbHeight);
    const auto white = drawWhiteThumb().rescaled (EditorLayout::clampThumbWidth, EditorLayout::thumbHeight);
    // Gives the left edge that centres the thumb on centreX. For example, a centre of 100.4 and a
    // width of 31 give 100 - 15 = 85.
    const auto thumbX = [] (float centreX, const juce::Image& thumb) {
        return juce::roundToInt (centreX) - thumb.getWidth() / 2;
    };
    // Sample values: IN at 4.5, CLAMP at -3 and OUT at 0. Each y is the fader position for that
    // value minus half the thumb height, so the thumb is centred on that position.
    g.drawImageAt (pink, thumbX (geo::faderCentreXIn, pink),
                   juce::roundToInt (geo::gainFaderY (4.5f) - geo::thumbHalfHeight));
    g.drawImageAt (white, thumbX (geo::faderCentreXClamp, white),
                   juce::roundToInt (geo::clampFaderY (-3.0f) - geo::thumbHalfHeight));
    g.drawImageAt (pink, thumbX (geo::faderCentreXOut, pink),
                   juce::roundToInt (geo::gainFaderY (0.0f) - geo::thumbHalfHeight));

    const auto labelFont = makeFont (fonts.jostBlack, 26.0f);
    const auto labelColour = grit ? palette::white : palette::darkGrey;
    // Structured bindings over tuples. The CLAMP label is pink in both looks.
    for (auto [text, bounds, colour] : { std::tuple { "IN", EditorLayout::inLabel, labelColour },
                                         std::tuple { "CLAMP", EditorLayout::clampLabel, palette::pink },
                                         std::tuple { "OUT", EditorLayout::outLabel, labelColour } })
    {
        g.setColour (colour);
        g.setFont (labelFont);
        g.drawText (text, bounds.toFloat(), juce::Justification::centred);
    }

    const auto& knobBounds = EditorLayout::releaseKnob;
    const auto knob = drawReleaseKnob().rescaled (knobBounds.getWidth(), knobBounds.getHeight());
    // The knob is turned to the angle for 212.8, and the readout below shows it rounded to "213
    // ms".
    const auto angle = geo::knobAngle (geo::releaseProportion (212.8f));
    // Rotates about (knobRadius, knobRadius) in the image's own coordinates, then moves the image
    // to the knob's top-left corner.
    g.drawImageTransformed (knob, juce::AffineTransform::rotation (angle, geo::knobRadius, geo::knobRadius)
                                      .translated (knobBounds.getPosition().toFloat()));
    g.setColour (palette::darkGrey);
    g.setFont (makeFont (fonts.jostBlack, 21.0f));
    // The readout sits in a 27-unit-high strip centred in the knob's bounds, fitted to one line.
    g.drawFittedText ("213 ms", knobBounds.withSizeKeepingCentre (knobBounds.getWidth(), 27),
                      juce::Justification::centred, 1);

    const char* names[] { "warm", "clara", "trafo", "tube", "grit", "fx" };
    const juce::Rectangle<int> toggles[] { EditorLayout::warmButton,  EditorLayout::claraButton,
                                           EditorLayout::trafoButton, EditorLayout::tubeButton,
                                           EditorLayout::gritButton,  EditorLayout::fxButton };
    // Fixed sample states for the six toggles, in the same order as names and toggles. Only grit
    // follows the argument.
    const bool on[] { true, false, true, true, grit, false };
    for (int i = 0; i < 6; ++i)
    {
        const auto r = toggles[i].toFloat();
        g.setColour (on[i] ? palette::pink : palette::darkGrey);
        // The fill is inset by 1 unit inside the button's bounds.
        g.fillRoundedRectangle (r.reduced (1.0f), 12.0f);
        g.setColour (on[i] ? palette::white : palette::captionGrey);
        g.setFont (makeFont (fonts.medium, 18.0f));
        // The text box is inset 6 units sideways and 2 units vertically, and the text is fitted to
        // a single line.
        g.drawFittedText (names[i], r.toNearestInt().reduced (6, 2), juce::Justification::centred, 1);
    }

    // The gain-reduction meter is drawn with 5 rows lit and the level meter with 13.
    drawLeds (g, geo::gainReductionMeter, true, 5);
    drawLeds (g, geo::levelMeter, false, 13);
    return image;
}
} // namespace artwork
