/*
 * Draws the preset menu's two icons as white stroked paths with rounded joins and caps. Every
 * point is a fraction of the box passed in.
 */
#include "uikit/dialog/PresetMenuIcons.h"

namespace VrkDialog
{
namespace
{
    juce::PathStrokeType roundStroke (float width)
    {
        return juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    }
} // namespace

void drawCurrentPresetMark (juce::Graphics& g, float x, float y, float w, float h)
{
    juce::Path mark;
    // The tick runs from the left at 55 % height, down to 80 %, then up to 20 % near the right
    // edge.
    mark.startNewSubPath (x + 0.15f * w, y + 0.55f * h);
    mark.lineTo (x + 0.4f * w, y + 0.8f * h);
    mark.lineTo (x + 0.85f * w, y + 0.2f * h);

    g.setColour (juce::Colours::white);
    g.strokePath (mark, roundStroke (2.0f));
}

// The icon fits a square of the smaller side, centred in the box. c is the corner radius, capped
// at 3, and b is the top of the body, a third of the way down. For example, for w 20 and h 16, m
// is 16, l is x + 2 and c is 2.88.
void drawFolderIcon (juce::Graphics& g, float x, float y, float w, float h, float alpha)
{
    const float m = juce::jmin (w, h);
    const float l = x + (w - m) / 2.0f;
    const float t = y + (h - m) / 2.0f;
    const float c = juce::jmin (0.18f * m, 3.0f);
    const float b = t + 0.33f * m;

    juce::Path folder;
    folder.startNewSubPath (l + c, b);
    folder.lineTo (l + 0.1f * m, b);
    folder.lineTo (l + 0.2f * m, t + 0.18f * m);
    folder.lineTo (l + 0.65f * m, t + 0.18f * m);
    folder.lineTo (l + 0.75f * m, b);
    folder.lineTo (l + m - c, b);
    folder.quadraticTo (l + m, b, l + m, b + c);
    folder.lineTo (l + m, t + m - c);
    folder.quadraticTo (l + m, t + m, l + m - c, t + m);
    folder.lineTo (l + c, t + m);
    folder.quadraticTo (l, t + m, l, t + m - c);
    folder.lineTo (l, b + c);
    folder.quadraticTo (l, b, l + c, b);

    // For example, alpha 0.45 gives 114.75, which rounds to 115. Values outside 0 to 1 are clamped
    // to 0 or 255.
    const int alphaByte = juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f));
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) alphaByte));
    g.strokePath (folder, roundStroke (1.6f));
}
} // namespace VrkDialog
