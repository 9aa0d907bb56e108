#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The per-user keyboard-shortcut preference: the file <application data>/Varnok/
// Rescale-<product>-Shortcuts.pref holding exactly "1\n" (on) or "0\n" (off).
//
// The flag word is the processor's shortcut word: bit 0 shortcuts on, bit 1 "the value is the
// user's preference", which keeps a host state from overriding it. It is written as 2 or 3 here.
namespace vrkUiShortcuts
{
juce::File getPreferenceFile (const juce::String& productName);

// Stores 3 or 2 into the word and returns true when the file holds exactly "1\n" or "0\n";
// otherwise leaves the word alone.
bool readPreference (std::atomic<int>& flagWord, const juce::String& productName);

// Stores enabled | 2 into the word (even when the write then fails) and replaces the file through
// a temporary file. True only when the file was replaced.
bool writePreference (std::atomic<int>& flagWord, const juce::File& file, bool enabled);
} // namespace vrkUiShortcuts
