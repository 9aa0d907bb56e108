#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The per-user keyboard-shortcut preference: the file Rescale-<product>-Shortcuts.pref in the
// per-user folder (vrkUserFiles::getUserFile) holding exactly "1\n" (on) or "0\n" (off). It is read
// as a per-user file (vrkUserFiles::readRegularFile): a FIFO, a device or a folder there reads as no
// preference.
//
// The flag word is the processor's shortcut word: bit 0 shortcuts on, bit 1 "the value is the
// user's preference", which keeps a host state from overriding it. It is written as 2 or 3 here.
namespace vrkUiShortcuts
{
juce::File getPreferenceFile (const juce::String& productName);

// The file holds two bytes; anything past this is not a preference.
inline constexpr size_t maxPreferenceFileBytes = 64 * 1024;

// Stores 3 or 2 into the word and returns true when the file holds exactly "1\n" or "0\n";
// otherwise leaves the word alone.
bool readPreference (std::atomic<int>& flagWord, const juce::String& productName);

// Stores enabled | 2 into the word (even when the write then fails) and replaces the file with
// vrkUserFiles::writeFileAtomically, in one attempt that never waits. True only when the file was
// replaced.
bool writePreference (std::atomic<int>& flagWord, const juce::File& file, bool enabled);
} // namespace vrkUiShortcuts
