/*
 * Decodes with JUCE's format detection; null or empty data is refused first.
 */
#include "editor/pictures/EmbeddedImage.h"

juce::Image loadEmbeddedImage (const void* data, int size)
{
    if (data == nullptr || size < 1)
        return {};

    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}
