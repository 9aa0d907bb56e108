#pragma once

#include <juce_graphics/juce_graphics.h>

// Blurred panel shadows, made once per (size, corner radius, blur, colour) and kept for the life
// of the process, so a panel repaints without blurring again. Message thread only: the cache has
// no lock.
namespace VrkUI
{
// Blur values below this share one image (blurred with radius 2).
constexpr int smallestShadowBlur = 2;

// The margin around a shadow's core in an image blurred with `blur`: wide enough that the blur
// never runs into the image edge.
constexpr int shadowMargin (int blur) noexcept { return blur * 2 + 6 > 6 ? blur * 2 + 6 : 6; }

// The blur a shadow image is actually made with, and cached under.
constexpr int cachedShadowBlur (int blur) noexcept { return blur < 3 ? smallestShadowBlur : blur; }

// A rounded rectangle of width x height (at least 1 x 1) filled with colour, in the middle of a
// transparent ARGB image with shadowMargin (blur) on every side, blurred with blur (kept within
// 2..254) when blur > 0.
juce::Image makeShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blur);

// The cached image for these values (blur as cachedShadowBlur), made on first request.
const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blur);

// The alpha of the cached image as the renderer reads it when drawing it as a mask under a scale of
// `scale` (a power of two, 2 or more) from whole pixels: one single-channel pixel per physical pixel,
// so that a scaled repaint copies the mask instead of resampling it. Made on first request.
const juce::Image& getCachedScaledShadowMask (int width, int height, float cornerRadius, juce::Colour colour, int blur,
                                              int scale);

// How many shadow images the process holds.
size_t numCachedShadowImages();
} // namespace VrkUI
