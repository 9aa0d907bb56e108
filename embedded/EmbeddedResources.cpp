/*
 * Thin lookups over the generated BinaryData table: by resource name, by source file name through
 * a linear scan, and a name test for factory presets.
 */
#include "embedded/EmbeddedResources.h"

namespace EmbeddedResources
{
Data named (const char* resourceName)
{
    int size = 0;
    const auto* bytes = BinaryData::getNamedResource (resourceName, size);
    // A failed lookup returns default Data, which isEmpty reports as empty.
    return bytes != nullptr ? Data { bytes, size } : Data {};
}

Data forOriginalFilename (const juce::String& fileName)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto* original = BinaryData::originalFilenames[i];

        // Returns at the first match in table order.
        if (original != nullptr && fileName.equalsIgnoreCase (juce::String::fromUTF8 (original)))
            return named (BinaryData::namedResourceList[i]);
    }

    return {};
}

bool isPresetResourceName (const char* resourceName)
{
    return resourceName != nullptr && juce::String::fromUTF8 (resourceName).endsWithIgnoreCase ("_vrk");
}
} // namespace EmbeddedResources
