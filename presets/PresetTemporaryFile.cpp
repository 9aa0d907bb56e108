#include "presets/PresetTemporaryFile.h"

juce::File makeSiblingTemporaryFile (const juce::File& target)
{
    juce::Random random;

    for (;;)
    {
        const auto tag = juce::String::toHexString (random.nextInt()).paddedLeft ('0', 8);
        const auto candidate = target.getSiblingFile ("." + target.getFileName() + "." + tag + ".tmp");

        if (! candidate.exists())
            return candidate;
    }
}
