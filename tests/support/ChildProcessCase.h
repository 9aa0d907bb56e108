#pragma once

// The end of a case that runs in a child process of its own (EXPECT_EXIT with the "threadsafe"
// death-test style, which starts this program afresh: JUCE, fontconfig and the glyph fallback start
// from nothing, and a crash fails only that case).

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>

namespace murok::test
{
// Says what went wrong, if anything, and ends the child: exit status 0 when nothing did. The child
// ends here, not back in main, so it removes its own HOME here.
[[noreturn]] inline void endChildCase (const juce::String& failure)
{
    if (failure.isNotEmpty())
        std::fprintf (stderr, "%s\n", failure.toRawUTF8());

    juce::File::getSpecialLocation (juce::File::userHomeDirectory).deleteRecursively();
    std::_Exit (failure.isEmpty() ? 0 : 1);
}
} // namespace murok::test
