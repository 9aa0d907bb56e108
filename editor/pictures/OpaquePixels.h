#pragma once

#include <juce_graphics/juce_graphics.h>

// Pictures whose pixels are all opaque are kept without alpha: they are drawn, or shown as they are,
// by copying pixels instead of blending each one, with the same result.
namespace OpaquePixels
{
// The smallest area holding every pixel that is not opaque; empty when there is none.
juce::Rectangle<int> translucentBounds (const juce::Image& image);

// The pixels of area, which must all be opaque, without alpha (premultiplied and plain colour are one
// for them). The image itself when it has no alpha and the area is all of it.
juce::Image withoutAlpha (const juce::Image& image, juce::Rectangle<int> area);

// The picture without alpha when every pixel of it is opaque, otherwise the picture as it is.
juce::Image withoutAlphaIfOpaque (const juce::Image& image);
} // namespace OpaquePixels
