#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace VrkUI
{
// Whether an area drawn at a scale covers whole physical pixels, at a scale that undoes itself
// exactly: only there can a picture made at that scale be copied instead of resampled.
inline bool coversWholePixels (juce::Rectangle<int> area, float scale) noexcept
{
    const auto physical = area.toFloat() * scale;
    const auto whole = [] (float v) { return std::abs (v - std::round (v)) <= 0.001f; };

    return ! area.isEmpty() && (1.0f / scale) * scale == 1.0f && whole (physical.getX()) && whole (physical.getY())
           && whole (physical.getWidth()) && whole (physical.getHeight());
}
} // namespace VrkUI
