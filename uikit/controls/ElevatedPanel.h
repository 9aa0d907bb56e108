#pragma once

#include <juce_graphics/juce_graphics.h>

// The toolkit's elevated-panel look (dialogs, the preset callout, info panels, panel overlays): a
// rounded, slightly translucent dark body over two blurred shadow layers drawn inside the panel's
// own shape and offset downwards, a highlight fading down from the top edge, a shade fading in
// towards the bottom and a thin outline.
namespace VrkUI
{
struct PanelShadow
{
    juce::Colour colour;
    int blur = 0; // Stack Blur radius, px
    float spread = 0.0f; // added on every side of the panel, px
    float yOffset = 0.0f; // downwards, px

    bool operator== (const PanelShadow& other) const noexcept;
    bool operator!= (const PanelShadow& other) const noexcept { return ! operator== (other); }
};

struct ElevatedPanelStyle
{
    PanelShadow shadow1 { juce::Colour(), 52, 8.0f, 16.0f };
    PanelShadow shadow2 { juce::Colour(), 28, 2.0f, 3.0f };
    juce::Colour bodyTop; // every colour transparent black until set
    juce::Colour bodyBottom;
    juce::Colour outline;
    juce::Colour highlight;
    juce::Colour shade;
    float cornerRadius = 18.0f;
    float outlineWidth = 1.0f;

    // Every value alike: the panel draws the same.
    bool operator== (const ElevatedPanelStyle& other) const noexcept;
    bool operator!= (const ElevatedPanelStyle& other) const noexcept { return ! operator== (other); }
};

// The dark style of dialogs, the info panel and overlays.
ElevatedPanelStyle defaultPanelStyle();

// A style derived from a base colour (its alpha ignored); the preset callout uses its panel grey.
ElevatedPanelStyle tintedPanelStyle (juce::Colour base);

void drawElevatedPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const ElevatedPanelStyle& style);

// What drawElevatedPanel lays down, one over the other, in this order.
enum class PanelStep
{
    shadow1,
    shadow2,
    body,
    highlight,
    shade,
    outline
};
constexpr int numPanelSteps = 6;

// One of those steps alone, inside the panel's shape as drawElevatedPanel draws it.
void drawElevatedPanelStep (juce::Graphics& g, juce::Rectangle<float> bounds, const ElevatedPanelStyle& style,
                            PanelStep step);

// One shadow layer: the cached blurred image of the panel's shape grown by spread, moved down by
// yOffset, drawn as an alpha mask in black (only the colour's alpha shows). Draws nothing for a
// fully transparent colour.
void drawPanelShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, juce::Colour colour,
                      int blur, float spread, float yOffset);

// Where drawPanelShadow puts the image for these values: its top-left corner and size.
juce::Rectangle<int> panelShadowImageArea (juce::Rectangle<float> bounds, int blur, float spread, float yOffset);
} // namespace VrkUI
