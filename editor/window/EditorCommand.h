#pragma once

// The commands the editor's keyboard shortcuts send to handleCommandMessage. The codes are fixed;
// the gap between copySlot and togglePresetBrowser is unused and ignored like every other code.
namespace EditorCommand
{
enum : int
{
    toggleSidePanel = 65233, // I
    switchSlot = 65234, // A
    toggleBypass = 65235, // B
    copySlot = 65236, // C
    togglePresetBrowser = 65242, // P
    nextPreset = 65243, // Shift + Right arrow
    previousPreset = 65244, // Shift + Left arrow
    toggleGrit = 65245 // M
};
} // namespace EditorCommand
