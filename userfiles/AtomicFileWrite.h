#pragma once

#include <juce_core/juce_core.h>

// The one way a per-user file is written. The bytes go into a new file beside the target, are
// flushed to disk and then renamed over the target in one step: whoever reads the target, another
// writer included, finds the old file whole or the new one, never a part. Nothing waits or tries
// again, so a write on the message thread costs one attempt; nothing is ever written into whatever
// the target's name points at:
// - a target that is a folder is left as it is and the write fails;
// - a target that is a link is replaced by the new file; the file it pointed at stays as it was;
// - a FIFO, socket or device at the target's name is replaced by the new file.
// The target's folder must exist; it is not created here.
namespace vrkUserFiles
{
enum class AtomicWriteResult
{
    written,
    temporaryNotCreated, // the folder is missing or refuses a new file
    writeFailed, // writing or flushing the new file failed (a full disk)
    notReplaced // the new file could not take the target's place (a folder there)
};

AtomicWriteResult writeFileAtomically (const juce::File& target, const void* data, size_t size);

// The name of a temporary file beside target: ".<target name>.<8 hex digits>.tmp". It never
// matches "*.vrk", so one left behind by a crash never shows up as a preset.
juce::File temporaryFileFor (const juce::File& target, juce::uint32 tag);
} // namespace vrkUserFiles
