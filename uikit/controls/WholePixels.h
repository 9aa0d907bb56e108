#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace VrkUI
{
// The physical pixels that an area drawn at a scale covers, if they are whole ones at a scale that
// undoes itself exactly; empty otherwise. Only there can a picture made at that scale be copied
// instead of resampled: its pixels are those of drawing it there.
inline juce::Rectangle<int> wholePhysicalPixels (juce::Rectangle<int> area, float scale) noexcept
{
    const auto physical = area.toFloat() * scale;
    const auto whole = [] (float v) { return std::abs (v - std::round (v)) <= 0.001f; };

    if (area.isEmpty() || (1.0f / scale) * scale != 1.0f || ! whole (physical.getX()) || ! whole (physical.getY())
        || ! whole (physical.getWidth()) || ! whole (physical.getHeight()))
        return {};

    return physical.toNearestInt();
}

inline bool coversWholePixels (juce::Rectangle<int> area, float scale) noexcept
{
    return ! wholePhysicalPixels (area, scale).isEmpty();
}
} // namespace VrkUI
