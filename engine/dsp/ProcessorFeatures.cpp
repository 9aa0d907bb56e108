/*
 * Checks once for AVX and AVX2 support through GCC's CPU builtins; on other builds both flags stay
 * false.
 */
#include "engine/dsp/ProcessorFeatures.h"

namespace murok
{
namespace
{
    struct Features
    {
        bool avx = false, avx2 = false;
    };

    Features detect() noexcept
    {
        Features f;

#if MUROK_X86_FEATURE_DISPATCH
        __builtin_cpu_init(); // may run before the compiler's own detection has
        f.avx = __builtin_cpu_supports ("avx");
        f.avx2 = __builtin_cpu_supports ("avx2");
#endif

        return f;
    }

    // A namespace-scope constant, filled during dynamic initialisation when the module loads
    // rather than on the first query.
    const Features features = detect();
} // namespace

bool processorHasAvx() noexcept { return features.avx; }
bool processorHasAvx2() noexcept { return features.avx2; }
} // namespace murok
