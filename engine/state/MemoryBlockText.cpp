/*
 * Converts memory blocks to and from JUCE's "<byte count>.<characters>" text. Decoding checks the
 * count before JUCE's decoder allocates anything, and it empties out on every refusal.
 */
#include "engine/state/MemoryBlockText.h"

namespace murok
{
juce::String encodeMemoryBlockText (const juce::MemoryBlock& block) { return block.toBase64Encoding(); }

bool decodeMemoryBlockText (const juce::String& text, juce::MemoryBlock& out)
{
    out.reset();

    const auto dot = text.indexOfChar ('.');

    // A dot at -1 means there is none, and a dot at 0 leaves an empty count; both are refused.
    if (dot <= 0)
        return false;

    const auto count = text.substring (0, dot);

    if (! count.containsOnly ("0123456789") || count.length() > 10)
        return false;

    // Each character after the dot carries six bits.
    const auto capacity = (juce::int64) (text.length() - dot - 1) * 6 / 8;

    // For example, a count of 3 followed by four characters gives a capacity of 4 * 6 / 8 = 3, so
    // 3 passes and 4 fails.
    if (count.getLargeIntValue() > capacity)
        return false;

    if (! out.fromBase64Encoding (text))
    {
        out.reset();
        return false;
    }

    return true;
}
} // namespace murok
