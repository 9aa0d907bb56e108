#pragma once

// What the processor running the plug-in offers beyond the instructions the build targets, found
// once when the module loads (so the audio thread never runs a first-use initialisation).
namespace murok
{
bool processorHasAvx() noexcept;
bool processorHasAvx2() noexcept;
} // namespace murok

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define MUROK_X86_FEATURE_DISPATCH 1 // functions with target ("avx") / ("avx2") attributes
#else
#define MUROK_X86_FEATURE_DISPATCH 0
#endif
