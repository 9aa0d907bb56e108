#pragma once

#include <limits>

namespace murok
{
// Remembers the last argument and result of an expensive conversion (exp, pow) so that it is
// evaluated only when its argument changes. The first use always computes.
struct MemoisedConversion
{
    float argument = std::numeric_limits<float>::quiet_NaN();
    float result = 0.0f;

    template <typename Conversion>
    float operator() (float newArgument, Conversion&& convert) noexcept
    {
        if (! (newArgument == argument))
        {
            argument = newArgument;
            result = convert (newArgument);
        }

        return result;
    }
};
} // namespace murok
