#pragma once

#include <cmath>

namespace murok
{
// Biquad coefficients already divided by a0, designed in double precision.
struct BiquadCoefficients
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// A hand-written transposed direct-form II biquad for the warm stage. Outputs within 1e-8 of zero
// (and NaN) are flushed to 0, so a decaying tail never reaches denormal values.
struct WarmBiquad
{
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;

    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        b0 = static_cast<float> (c.b0);
        b1 = static_cast<float> (c.b1);
        b2 = static_cast<float> (c.b2);
        a1 = static_cast<float> (c.a1);
        a2 = static_cast<float> (c.a2);
    }

    void reset() noexcept
    {
        z1 = 0.0f;
        z2 = 0.0f;
    }

    float processSample (float u) noexcept
    {
        float y = b0 * u + z1;

        if (! (std::abs (y) > 1.0e-8f))
            y = 0.0f;

        z1 = b1 * u - a1 * y + z2;
        z2 = b2 * u - a2 * y;
        return y;
    }
};
} // namespace murok
