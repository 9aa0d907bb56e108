#include "Artwork.h"
#include "ArtworkPalette.h"
#include "EditorGeometry.h"

namespace artwork
{
namespace
{
struct Box { const char* name; juce::Rectangle<float> bounds; bool control; };

// The editor's layout in editor pixels: what the background's scales and captions are drawn around.
const Box layout[] {
    { "info toggle", { 32, 0, 128, 64 }, false },
    { "<", { 172, 15, 34, 34 }, true },
    { "preset", { 206, 15, 324, 34 }, true },
    { ">", { 530, 15, 34, 34 }, true },
    { "A", { 576, 15, 34, 34 }, true },
    { "B", { 610, 15, 34, 34 }, true },
    { "+", { 656, 15, 34, 34 }, true },
    { "BYP", { 702, 15, 50, 34 }, true },
    { "in", { 41, 96, 72, 336 }, true },
    { "clamp", { 137, 96, 40, 336 }, true },
    { "out", { 201, 96, 72, 336 }, true },
    { "IN", { 32, 412, 96, 32 }, false },
    { "CLAMP", { 112, 412, 96, 32 }, false },
    { "OUT", { 192, 412, 96, 32 }, false },
    { "release", { 312, 128, 96, 96 }, true },
    { "warm", { 424, 128, 64, 32 }, true },
    { "clara", { 504, 128, 64, 32 }, true },
    { "trafo", { 424, 176, 64, 32 }, true },
    { "tube", { 504, 176, 64, 32 }, true },
    { "grit", { 424, 224, 64, 32 }, true },
    { "fx", { 504, 224, 64, 32 }, true },
    { "gr meter", { 616, 128, 48, 272 }, true },
    { "level meter", { 696, 128, 48, 272 }, true },
    { "side panel", { 568, 72, 224, 280 }, false },
    { "info panel", { 8, 72, 240, 288 }, false },
};
} // namespace

juce::Image drawLayoutGrid (const ArtworkFonts& fonts, const juce::Image& background)
{
    constexpr int width = 2758, height = 1758;
    constexpr float scale = 3.0f;
    const juce::Point<float> origin { 179.0f, 190.0f };

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);

    g.fillAll (juce::Colour (0xff1f1e1d));

    const auto frame = juce::Rectangle<float> (800.0f * scale, 480.0f * scale) + origin;
    g.setOpacity (0.35f);
    g.drawImage (background, frame, juce::RectanglePlacement::stretchToFit);
    g.setOpacity (1.0f);

    // 8 px grid, every fourth line stronger.
    for (int i = 0; i <= 100; ++i)
    {
        const auto x = frame.getX() + (float) i * 8.0f * scale;
        g.setColour (juce::Colours::white.withAlpha (i % 4 == 0 ? 0.22f : 0.08f));
        g.drawVerticalLine (juce::roundToInt (x), frame.getY(), frame.getBottom());
    }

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
        g.drawText (juce::String (x), juce::Rectangle<float> (60.0f, 24.0f).withCentre ({ frame.getX() + (float) x * scale, frame.getY() - 22.0f }),
                    juce::Justification::centred);
    for (int y = 0; y <= 480; y += 32)
        g.drawText (juce::String (y), juce::Rectangle<float> (70.0f, 24.0f).withCentre ({ frame.getX() - 50.0f, frame.getY() + (float) y * scale }),
                    juce::Justification::centredRight);

    g.setColour (palette::pink);
    g.setFont (makeFont (fonts.jostBlack, 56.0f));
    g.drawText ("muROK", juce::Rectangle<float> (179.0f, 40.0f, 600.0f, 80.0f), juce::Justification::centredLeft);
    g.setColour (palette::paper);
    g.setFont (makeFont (fonts.medium, 26.0f, 0.1f));
    g.drawText ("EDITOR LAYOUT  800 x 480  |  8 PX GRID  |  SHOWN AT 300 %", juce::Rectangle<float> (440.0f, 40.0f, 2000.0f, 80.0f),
                juce::Justification::centredLeft);

    return image;
}
} // namespace artwork
