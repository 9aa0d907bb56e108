#pragma once

#include "engine/parameters/ParameterBufferIndex.h"

#include <juce_core/juce_core.h>

#include <array>

namespace murok
{
// One buffer per entry of ParameterBufferIndex.
using ParameterBuffers = std::array<juce::HeapBlock<float>, numParameterBuffers>;
} // namespace murok
