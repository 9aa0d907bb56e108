#pragma once

#include <juce_graphics/juce_graphics.h>

// Decodes an embedded picture straight from its bytes, without JUCE's image cache. Empty data or
// bytes that don't decode give an invalid image.
juce::Image loadEmbeddedImage (const void* data, int size);
