#pragma once

#include <juce_core/juce_core.h>

// A fresh, unused file beside target to write into before it replaces target, named
// ".<target name>.<8 hex digits>.tmp". Unlike juce::TemporaryFile's own names ("Name_temp1a2b.vrk")
// it never matches "*.vrk", so one left behind by a crash never shows up as a preset.
juce::File makeSiblingTemporaryFile (const juce::File& target);

// Moves a written temporary file over target in one step, as rename(2) does: whoever looks, another
// writer included, finds the old file or the new one, never none. (juce::File::replaceFileIn deletes
// the target first when it was missing a moment before, so two writers could remove each other's.)
bool replaceWithTemporary (const juce::File& temporary, const juce::File& target);
