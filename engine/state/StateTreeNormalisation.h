#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace murok
{
// A compare state holds a tree of about a kilobyte. A host chunk carries two of them as memory-block
// text (a third longer) beside their preset keys; at this bound, and with keys of at most
// maxPresetKeyLength characters, the chunk the writer makes stays inside what the reader takes back.
inline constexpr size_t maxStateTreeBytes = 256 * 1024;

// Turns an accepted parameter tree into a complete, in-range one: unknown, excluded and repeated
// "PARAM" elements go, values are clamped and snapped like the parameters do, and parameters without
// an element get their defaults. On false the caller's tree is left as it was.
//
// A tree whose type is not exactly the state type, or that holds "PARAM" elements in another letter
// case, is refused: the value-tree state would load every parameter at its default from it. So is
// a tree whose XML would exceed maxStateTreeBytes.
bool normaliseStateTree (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state,
                         const juce::StringArray& excludedParamIds);

// Sets "value" on the first child whose "id" is paramId, appending a "PARAM" when there is none.
void setParamValueInTree (juce::ValueTree& tree, const juce::String& paramId, double value);

// True when a "PARAM" with this id lies anywhere below the tree.
bool treeContainsParam (const juce::ValueTree& tree, const juce::String& paramId);
} // namespace murok
