// The memory-block text the host state stores blobs in, read defensively.

#include "engine/state/MemoryBlockText.h"

#include <gtest/gtest.h>

namespace
{
TEST (MemoryBlockText, RoundTripsAnyBlock)
{
    // Seed 7 gives the same bytes on every run. The small sizes cover the empty block and the
    // short tails.
    juce::Random random (7);

    for (size_t size : { 0u, 1u, 2u, 3u, 60u, 1000u })
    {
        juce::MemoryBlock block (size, false);
        random.fillBitsRandomly (block.getData(), block.getSize());

        juce::MemoryBlock decoded;
        // The size is streamed into the failure message so a failing size can be told apart.
        ASSERT_TRUE (murok::decodeMemoryBlockText (murok::encodeMemoryBlockText (block), decoded)) << size;
        EXPECT_EQ (decoded, block) << size;
    }
}

// The text is a decimal byte count, a dot, then the characters. A count the characters cannot
// hold, a sign, a leading space, or a missing count or dot is refused.
TEST (MemoryBlockText, RefusesCountsTheTextCannotCarry)
{
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] {
        { "0.", true },
        { "2.xyz", true },
        { "3.xyz", false }, // three characters carry two bytes
        { "-1.", false }, // would throw std::bad_alloc in JUCE's decoder
        { "2000000000.AAAA", false }, // would allocate 2 GB
        { "99999999999999999999.A", false },
        { "+2.xyz", false },
        { " 2.xyz", false },
        { ".xyz", false },
        { "xyz", false },
        { "", false },
    };

    for (const auto& c : cases)
    {
        // The block starts out non-empty, so a refusal is seen to clear it rather than leave the
        // earlier bytes.
        juce::MemoryBlock out ("left over", 9);
        EXPECT_EQ (murok::decodeMemoryBlockText (c.text, out), c.accepted) << '"' << c.text << '"';

        if (! c.accepted)
        {
            EXPECT_TRUE (out.isEmpty()) << '"' << c.text << '"';
        }
    }
}
} // namespace
