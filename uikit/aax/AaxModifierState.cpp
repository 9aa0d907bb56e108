/*
 * Turns a snapshot of physical keys into the AAX click state, either from given keys or from the
 * live reader.
 */
#include "uikit/aax/AaxModifierState.h"

namespace vrkAaxAutomation
{
int aaxModifierState (const PhysicalKeys& keys) noexcept
{
    if (! keys.ctrl || ! (keys.leftWindows || keys.rightWindows) || keys.shift || keys.rightButton || keys.middleButton)
        return 0;

    return keys.alt ? 2 : 1;
}

int aaxModifierState() { return aaxModifierState (readPhysicalKeys()); }
} // namespace vrkAaxAutomation
