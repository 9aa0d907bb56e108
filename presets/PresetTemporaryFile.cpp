/*
 * Picks a free name beside a preset for an atomic write, then moves the written file over the
 * preset.
 */
#include "presets/PresetTemporaryFile.h"

#include <cstdio>

juce::File makeSiblingTemporaryFile (const juce::File& target)
{
    juce::Random random;

    for (;;)
    {
        // toHexString of a negative int already gives eight digits; paddedLeft widens smaller
        // ones, e.g. 1f to 0000001f.
        const auto tag = juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8);
        const auto candidate = target.getSiblingFile ("." + target.getFileName() + "." + tag + ".tmp");

        if (! candidate.exists())
            return candidate;
    }
}

bool replaceWithTemporary (const juce::File& temporary, const juce::File& target)
{
#if JUCE_WINDOWS
    return temporary.replaceFileIn (target);
#else
    return std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
#endif
}
