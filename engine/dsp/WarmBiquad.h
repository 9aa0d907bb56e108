#pragma once

#include "engine/dsp/FilterSections.h"

#include <array>

namespace murok
{
// Biquad coefficients already divided by a0, designed in double precision.
struct BiquadCoefficients
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// One channel's section of the warm stage: float coefficients and state, outputs within 1e-8 of
// zero (and NaN) flushed to 0 (dsp::FlushingBiquadSection).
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

    std::array<float, 5> coefficients() const noexcept { return { b0, b1, b2, a1, a2 }; }
    dsp::SectionState state() const noexcept { return { z1, z2 }; }
    void setState (dsp::SectionState s) noexcept
    {
        z1 = s.z1;
        z2 = s.z2;
    }

    void reset() noexcept
    {
        z1 = 0.0f;
        z2 = 0.0f;
    }

    float processSample (float u) noexcept
    {
        dsp::FlushingBiquadSection<float> section;
        section.prepare (coefficients().data(), state(), {});
        const float y = section.process (u);
        z1 = section.z1;
        z2 = section.z2;
        return y;
    }
};
} // namespace murok
