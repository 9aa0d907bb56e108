#pragma once

// The embedded resource table, generated at build time from resources/ into the namespace
// BinaryData: namedResourceList, originalFilenames, getNamedResource (lookup by hashed name) and
// getNamedResourceOriginalFilename. Resource names are the file names with blanks and dots turned
// into "_" ("808 Texture.vrk" is _808_Texture_vrk). The preset installer, the typefaces and the
// editor's pictures all reach the table through this header, which needs nothing of theirs.
#include <BinaryData.h>

#include <juce_core/juce_core.h>

namespace EmbeddedResources
{
// One resource's bytes; empty when a lookup finds nothing.
struct Data
{
    const char* bytes = nullptr;
    int size = 0;

    bool isEmpty() const noexcept { return bytes == nullptr || size < 1; }
};

// getNamedResource, without the out-parameter.
Data named (const char* resourceName);

// The first resource whose source file name equals fileName, letter case ignored.
Data forOriginalFilename (const juce::String& fileName);

// Factory presets are the resources whose names end in "_vrk" (letter case ignored).
bool isPresetResourceName (const char* resourceName);
} // namespace EmbeddedResources
