/*
 * Reads the live key and mouse-button state, either through a replaceable reader or from the
 * platform. The reader is kept in a function-local static that every call shares.
 */
#include "uikit/aax/PhysicalKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
#include <windows.h>
#endif

namespace vrkAaxAutomation
{
namespace
{
    PhysicalKeys readPlatformKeys()
    {
        PhysicalKeys keys;

#if JUCE_WINDOWS
        // The high bit of GetAsyncKeyState's result is set while the key is down at this moment,
        // whatever the message queue holds.
        auto isDown = [] (int virtualKey) { return (GetAsyncKeyState (virtualKey) & 0x8000) != 0; };
        keys.ctrl = isDown (VK_CONTROL);
        keys.shift = isDown (VK_SHIFT);
        keys.alt = isDown (VK_MENU);
        keys.leftWindows = isDown (VK_LWIN);
        keys.rightWindows = isDown (VK_RWIN);
        keys.leftButton = isDown (VK_LBUTTON);
        keys.rightButton = isDown (VK_RBUTTON);
        keys.middleButton = isDown (VK_MBUTTON);
#else
        // Here leftWindows and rightWindows stay false.
        const auto mods = juce::ModifierKeys::getCurrentModifiersRealtime();
        keys.ctrl = mods.isCtrlDown();
        keys.shift = mods.isShiftDown();
        keys.alt = mods.isAltDown();
        keys.leftButton = mods.isLeftButtonDown();
        keys.rightButton = mods.isRightButtonDown();
        keys.middleButton = mods.isMiddleButtonDown();
#endif

        return keys;
    }

    PhysicalKeyReader& installedReader()
    {
        static PhysicalKeyReader reader;
        return reader;
    }
} // namespace

PhysicalKeys readPhysicalKeys()
{
    // An empty std::function tests false, so clearing the reader falls back to the platform read.
    if (auto& reader = installedReader())
        return reader();

    return readPlatformKeys();
}

void setPhysicalKeyReader (PhysicalKeyReader reader) { installedReader() = std::move (reader); }
} // namespace vrkAaxAutomation
