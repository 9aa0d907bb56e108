#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The one way a per-user file is read. Anyone may put anything at its name: a FIFO (whose opening
// waits for a writer), a link to /dev/zero (which never ends), a folder, a socket, a dangling link
// or a link loop. Only a regular file, or a link to one, holding at most maxBytes is read; anything
// else reads as no file. The name is opened without blocking and the check is made on what was
// opened, so swapping the name in between changes nothing. The size the file system states is not
// trusted: reading stops one byte past the bound.
namespace vrkUserFiles
{
std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, size_t maxBytes);
} // namespace vrkUserFiles
