#pragma once

#include "engine/chain/KernelCapture.h"

// The per-sample signal chain: input gain and filters, character stages, clamp, fx, output gain and
// the safe output limiter. One kernel call runs them over a sub-block in place
// (SignalChainKernels.cpp picks the variant the sub-block needs).
namespace murok
{
void processStereoKernel (const KernelCapture& capture) noexcept;
void processMonoKernel (const KernelCapture& capture) noexcept;

// Counts 0..31 while a cutoff glides; true every 32nd call from the first, or when forced.
inline bool tickCutoffRefresh (int& counter, bool force) noexcept
{
    const bool due = counter == 0;

    if (++counter > 31)
        counter = 0;

    return due || force;
}
} // namespace murok
