#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The A/B "Copy state" / "Paste state" clipboard: one per loaded module, shared by every editor in
// the process, so a state copied in one instance pastes into another. Its lock is taken before a
// processor's state lock, never after it.
class StateClipboard
{
public:
    static StateClipboard& instance();

    juce::CriticalSection lock;
    juce::MemoryBlock blob; // a compare state's state blob
    juce::String presetPath; // the copied slot's preset key
    bool dirty = false; // the copied slot had edits
    bool baselineValid = false;
    std::vector<float> baseline; // the copied slot's baseline, tracked-parameter order

    StateClipboard() = default;

    JUCE_DECLARE_NON_COPYABLE (StateClipboard)
};
