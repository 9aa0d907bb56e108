#pragma once

#include "engine/TransferCurves.h"

#include <algorithm>
#include <cmath>

namespace murok
{
// A level range, in linear magnitude, over which the tube fades in.
struct TubeWindow
{
    float lower = 0.0f, upper = 0.0f, scale = 0.0f;
};

struct TubeWindows
{
    TubeWindow modern, vintage;
};

// Modern window: half width either side of the centre; Vintage: the same, 3 dB lower.
inline TubeWindows computeTubeWindows (float centreDb, float halfWidthDb) noexcept
{
    const float halfWidth = std::pow (10.0f, halfWidthDb / 20.0f);

    const auto around = [halfWidth] (float centre)
    {
        TubeWindow w;
        w.lower = centre / halfWidth;
        w.upper = centre * halfWidth;
        w.scale = 1.0f / std::max (w.upper - w.lower, 1.0e-20f);
        return w;
    };

    return { around (decibelsToGainFloored (centreDb)), around (decibelsToGainFloored (centreDb - 3.0f)) };
}

// Everything the tube needs for a sub-block.
struct TubeShape
{
    TubeWindows windows;
    float drive = 0.6f;          // Modern tanh drive
    float vintageDrive = 0.6f;   // Vintage rational-saturator drive
    float makeupGain = 1.0f;
};

// Saturation that acts on each sample's own magnitude: nothing below the window, fully above it.
inline float tubeStage (float x, float amount, float mode, bool modernOnly, const TubeShape& shape) noexcept
{
    if (amount <= 1.0e-4f)
        return x;

    const float magnitude = std::abs (x);
    const auto& modern = shape.windows.modern;

    float y1 = x;
    const float g = 0.8f * amount * levelWindow (magnitude, modern.lower, modern.upper, modern.scale);

    if (g > 1.0e-4f)
        y1 = x + (std::tanh (shape.drive * x) / shape.drive * shape.makeupGain - x) * g;

    if (modernOnly)
        return y1;

    const auto& vintage = shape.windows.vintage;

    float y2 = x;
    const float k = amount * levelWindow (magnitude, vintage.lower, vintage.upper, vintage.scale);

    if (k > 1.0e-4f)
        y2 = x + (padeSaturate (shape.vintageDrive * x) / shape.vintageDrive * shape.makeupGain - x) * k;

    return y1 + (y2 - y1) * mode;
}
} // namespace murok
