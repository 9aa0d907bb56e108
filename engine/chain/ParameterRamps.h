#pragma once

#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/SmoothedParameters.h"

#include <array>

namespace murok
{
// Which smoothed value stands behind each parameter buffer, as the parameter table lays them out.
// The declick ramp is the chain's own, driven by no parameter; the clip ceiling and the follower
// threshold are derived from the ceiling and have none.
enum class RampKind
{
    none,
    linear,
    multiplicative
};

inline constexpr std::array<RampKind, numParameterBuffers> rampKinds = [] {
    std::array<RampKind, numParameterBuffers> kinds {};

    for (const auto& facts : parameterTable)
        for (const auto& smoothing : facts.smoothing)
            if (smoothing.buffer < numParameterBuffers)
                kinds[smoothing.buffer] =
                    smoothing.curve == RampCurve::multiplicative ? RampKind::multiplicative : RampKind::linear;

    kinds[bufDeclickRamp] = RampKind::linear;
    return kinds;
}();

namespace detail
{
    constexpr bool eachBufferHasOneSource()
    {
        for (size_t buffer = 0; buffer < numParameterBuffers; ++buffer)
        {
            int sources = buffer == bufDeclickRamp ? 1 : 0;

            for (const auto& facts : parameterTable)
                for (const auto& smoothing : facts.smoothing)
                    sources += smoothing.buffer == buffer ? 1 : 0;

            if (sources > 1)
                return false;
        }

        return true;
    }
} // namespace detail

static_assert (detail::eachBufferHasOneSource(), "a buffer holds one smoothed value");

// The smoothed values, each at the index of its buffer, with the curve the table gives it.
class ParameterRamps
{
public:
    template <ParameterBufferIndex buffer>
    auto& get() noexcept
    {
        static_assert (rampKinds[buffer] != RampKind::none, "the buffer is derived and has no smoothed value");

        if constexpr (rampKinds[buffer] == RampKind::multiplicative)
            return multiplicative[buffer];
        else
            return linear[buffer];
    }

    // Calls visit with the buffer's smoothed value; a buffer without one is passed over.
    template <typename Visit>
    void visit (ParameterBufferIndex buffer, Visit&& visitValue) noexcept
    {
        if (buffer >= numParameterBuffers)
            return;

        switch (rampKinds[buffer])
        {
            case RampKind::linear:
                visitValue (linear[buffer]);
                break;
            case RampKind::multiplicative:
                visitValue (multiplicative[buffer]);
                break;
            case RampKind::none:
                break;
        }
    }

private:
    std::array<LinearSmoothedValue, numParameterBuffers> linear;
    std::array<MultiplicativeSmoothedValue, numParameterBuffers> multiplicative;
};
} // namespace murok
