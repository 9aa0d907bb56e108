#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// A knob's picture turned and sized as it is drawn, kept for the last few knobs drawn (each at its
// value, size and scale), so that a repaint of part of a knob (a meter moving under the side panel)
// copies pixels instead of resampling the picture again. Made as the knob's component draws it, over
// nothing and clipped to the component's bounds, each pixel copied blends as the drawing did.
class KnobPictureCache
{
public:
    // Draws knob through transform into g, which draws a component whose own bounds are bounds;
    // false (nothing drawn) where the bounds would not fall on whole physical pixels.
    bool draw (juce::Graphics& g, const juce::Image& knob, const juce::AffineTransform& transform,
               juce::Rectangle<int> bounds);

private:
    struct Entry
    {
        juce::Image picture;
        juce::Image knob; // held: no other picture can come to lie at its pixels' address while kept
        float scale = 0.0f;
        juce::AffineTransform transform;
        juce::Rectangle<int> bounds;
    };

    std::array<Entry, 4> entries;
    size_t next = 0;
};
