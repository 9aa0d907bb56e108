#pragma once

#include <juce_core/juce_core.h>

// Longest preset name kept, in characters.
inline constexpr int maxPresetNameLength = 36;

// Longest typed name taken at all, in characters once trimmed; a longer one is refused.
inline constexpr int maxTypedPresetNameLength = 1024;

// Turns a typed name into one that is safe as a file name on every system: no control or reserved
// characters, no runs of blanks, no trailing dots, no ".vrk", at most maxPresetNameLength characters
// and no reserved device name; a typed name longer than maxTypedPresetNameLength is refused. Both out-parameters are emptied; on true cleanedName is set, on false
// errorText ("Preset name cannot be empty." or "This preset name can't be used. Please choose
// another name.").
bool sanitisePresetName (const juce::String& name, juce::String& cleanedName, juce::String& errorText);

// True for the device names Windows reserves: CON, PRN, AUX, NUL, COM1-9, LPT1-9 (upper case).
bool isReservedDeviceName (const juce::String& text);
