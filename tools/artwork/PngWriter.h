#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
// Writes the image as a PNG whose pixels decode exactly as JUCE's own PNG writer's would, but with
// every row filtered by None, Sub or Up only: the Paeth and Average rows JUCE's writer may choose
// are several times slower to decode, and the editor decodes the pictures while it opens.
//
// exact: translucent pixels are stored so that JUCE decodes them to exactly the image's pixels, where
// JUCE's writer loses precision (fails if a pixel cannot be stored so).
bool writeQuickDecodingPng (const juce::Image& image, juce::OutputStream& out, bool exact = false);
} // namespace artwork
