/*
 * Draws a large reference sheet of the editor layout. The background image is shown faded at three
 * times editor size, with an 8 px grid, a labelled outline for every entry of the layout table,
 * rulers in editor pixels and a title line. Every element is placed through the same scale and
 * origin, so the boxes, grid and rulers line up with the background beneath them.
 */
#include "Artwork.h"
#include "ArtworkPalette.h"
#include "EditorGeometry.h"

namespace artwork
{
namespace
{
    // An outline to draw on the sheet. The control flag only picks the colour: pink for controls,
    // faded paper for labels and panels.
    struct Box
    {
        const char* name;
        juce::Rectangle<float> bounds;
        bool control;
    };

    // The editor's layout in editor pixels: what the background's scales and captions are drawn around.
    const Box layout[] {
        { "info toggle", EditorLayout::infoToggleButton.toFloat(), false },
        { "<", EditorLayout::prevPresetButton.toFloat(), true },
        { "preset", EditorLayout::presetDisplayButton.toFloat(), true },
        { ">", EditorLayout::nextPresetButton.toFloat(), true },
        { "A", EditorLayout::slotAButton.toFloat(), true },
        { "B", EditorLayout::slotBButton.toFloat(), true },
        { "+", EditorLayout::sidePanelButton.toFloat(), true },
        { "BYP", EditorLayout::bypassButton.toFloat(), true },
        { "in", EditorLayout::inGainSlider.toFloat(), true },
        { "clamp", EditorLayout::clampSlider.toFloat(), true },
        { "out", EditorLayout::outGainSlider.toFloat(), true },
        { "IN", EditorLayout::inLabel.toFloat(), false },
        { "CLAMP", EditorLayout::clampLabel.toFloat(), false },
        { "OUT", EditorLayout::outLabel.toFloat(), false },
        { "release", EditorLayout::releaseKnob.toFloat(), true },
        { "warm", EditorLayout::warmButton.toFloat(), true },
        { "clara", EditorLayout::claraButton.toFloat(), true },
        { "trafo", EditorLayout::trafoButton.toFloat(), true },
        { "tube", EditorLayout::tubeButton.toFloat(), true },
        { "grit", EditorLayout::gritButton.toFloat(), true },
        { "fx", EditorLayout::fxButton.toFloat(), true },
        { "gr meter", EditorLayout::grBar.toFloat(), true },
        { "level meter", EditorLayout::ledBar.toFloat(), true },
        { "side panel", EditorLayout::sidePanel.toFloat(), false },
        { "info panel", EditorLayout::infoPanel.toFloat(), false },
    };
} // namespace

juce::Image drawLayoutGrid (const ArtworkFonts& fonts, const juce::Image& background)
{
    // The frame is 800 x 480 times 3, which is 2400 x 1440. The 179 px origin on the left,
    // doubled, gives the width: 179 + 2400 + 179 = 2758. The height is 190 above the frame, plus
    // 1440, plus 128 below.
    constexpr int width = 2758, height = 1758;
    constexpr float scale = 3.0f;
    const juce::Point<float> origin { 179.0f, 190.0f };

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);

    g.fillAll (juce::Colour (0xff1f1e1d));

    const auto frame = juce::Rectangle<float> (800.0f * scale, 480.0f * scale) + origin;
    g.setOpacity (0.35f);
    // The frame is stretched to fit, so the background lines up with the grid whatever its own
    // resolution.
    g.drawImage (background, frame, juce::RectanglePlacement::stretchToFit);
    g.setOpacity (1.0f);

    // 8 px grid, every fourth line stronger.
    for (int i = 0; i <= 100; ++i)
    {
        // 800 / 8 gives 100 cells, which need 101 lines. Each step is 8 editor px times the scale,
        // 24 image px. Every fourth line falls on a multiple of 32, where the rulers put their
        // numbers.
        const auto x = frame.getX() + (float) i * 8.0f * scale;
        g.setColour (juce::Colours::white.withAlpha (i % 4 == 0 ? 0.22f : 0.08f));
        g.drawVerticalLine (juce::roundToInt (x), frame.getY(), frame.getBottom());
    }

    // Likewise, 480 / 8 gives 60 cells, which need 61 lines.
    for (int i = 0; i <= 60; ++i)
    {
        const auto y = frame.getY() + (float) i * 8.0f * scale;
        g.setColour (juce::Colours::white.withAlpha (i % 4 == 0 ? 0.22f : 0.08f));
        g.drawHorizontalLine (juce::roundToInt (y), frame.getX(), frame.getRight());
    }

    const auto labelFont = makeFont (fonts.medium, 22.0f);
    const auto rulerFont = makeFont (fonts.medium, 18.0f);

    for (const auto& box : layout)
    {
        // Boxes go from editor pixels to sheet pixels by the same scale and origin as the frame.
        // The last drawText argument cuts names that do not fit down with an ellipsis.
        const auto r = (box.bounds * scale) + origin;
        const auto colour = box.control ? palette::pink : palette::paper.withAlpha (0.6f);
        g.setColour (colour.withAlpha (0.10f));
        g.fillRect (r);
        g.setColour (colour);
        g.drawRect (r, 2.0f);
        g.setFont (labelFont);
        g.drawText (box.name, r.reduced (6.0f).withHeight (26.0f), juce::Justification::topLeft, true);
    }

    // Rulers along the top and the left, in editor pixels.
    g.setFont (rulerFont);
    g.setColour (palette::paper.withAlpha (0.7f));
    for (int x = 0; x <= 800; x += 32)
        g.drawText (juce::String (x),
                    juce::Rectangle<float> (60.0f, 24.0f)
                        .withCentre ({ frame.getX() + (float) x * scale, frame.getY() - 22.0f }),
                    juce::Justification::centred);
    // These labels are right-justified in boxes whose right edge sits 15 px left of the frame.
    // There are 16 of them, against 26 along the top.
    for (int y = 0; y <= 480; y += 32)
        g.drawText (juce::String (y),
                    juce::Rectangle<float> (70.0f, 24.0f)
                        .withCentre ({ frame.getX() - 50.0f, frame.getY() + (float) y * scale }),
                    juce::Justification::centredRight);

    g.setColour (palette::pink);
    g.setFont (makeFont (fonts.jostBlack, 56.0f));
    // The title starts at x 179, the frame's left edge.
    g.drawText ("muROK", juce::Rectangle<float> (179.0f, 40.0f, 600.0f, 80.0f), juce::Justification::centredLeft);
    g.setColour (palette::paper);
    g.setFont (makeFont (fonts.medium, 26.0f, 0.1f));
    g.drawText ("EDITOR LAYOUT  800 x 480  |  8 PX GRID  |  SHOWN AT 300 %",
                juce::Rectangle<float> (440.0f, 40.0f, 2000.0f, 80.0f), juce::Justification::centredLeft);

    return image;
}
} // namespace artwork
