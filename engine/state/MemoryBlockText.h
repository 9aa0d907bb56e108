#pragma once

#include <juce_core/juce_core.h>

// JUCE's memory-block text ("<byte count>.<6-bit characters>"), as the host state stores blobs.
namespace murok
{
juce::String encodeMemoryBlockText (const juce::MemoryBlock& block);

// Like juce::MemoryBlock::fromBase64Encoding, but the byte count must be plain digits and no larger
// than the characters after the "." can carry: a damaged project cannot make it allocate gigabytes
// or throw. False (and out emptied) for anything else.
bool decodeMemoryBlockText (const juce::String& text, juce::MemoryBlock& out);
} // namespace murok
