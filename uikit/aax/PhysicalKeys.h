#pragma once

#include <functional>

// The physical state of the keys and mouse buttons that the AAX automation clicks use, read at the
// moment of asking rather than taken from an event. On Windows it is the asynchronous key state;
// elsewhere it comes from JUCE's real-time modifiers, which know no Windows key, so the AAX
// automation clicks never arm there. Tests install a reader of their own.
namespace vrkAaxAutomation
{
struct PhysicalKeys
{
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool leftWindows = false;
    bool rightWindows = false;
    bool leftButton = false;
    bool rightButton = false;
    bool middleButton = false;
};

using PhysicalKeyReader = std::function<PhysicalKeys()>;

PhysicalKeys readPhysicalKeys();

// Replaces the reader (an empty function restores the platform's own). Message thread only.
void setPhysicalKeyReader (PhysicalKeyReader reader);
} // namespace vrkAaxAutomation
