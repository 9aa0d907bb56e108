#pragma once

#include "uikit/aax/PhysicalKeys.h"

// Whether the keys held right now make a left click an AAX automation click: 0 when not (Ctrl up,
// no Windows key down, Shift down, or the right or middle button down), otherwise 2 with Alt and
// 1 without.
namespace vrkAaxAutomation
{
int aaxModifierState (const PhysicalKeys& keys) noexcept;

int aaxModifierState();
} // namespace vrkAaxAutomation
