#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

// The interface sizes the wrapper offers, in percent of the product editor's own size, and the rule
// that decides which of them fit on a display.
namespace vrkRescale
{
// Ascending; 75 is the floor used whenever nothing else can be chosen.
inline constexpr std::array<int, 4> interfaceSizes { 75, 100, 150, 200 };
inline constexpr int smallestInterfaceSize = 75;

bool isInterfaceSize (int percent) noexcept;

// A percent outside the table counts as 100.
int validInterfaceSize (int percent) noexcept;

// The editor's size at a percent of its own size (integer division, as the host is asked for it).
juce::Point<int> scaledEditorSize (int percent, int naturalWidth, int naturalHeight) noexcept;

// True when the editor at this percent, as scaled on screen (screenScale = physical size over the
// component's own size), leaves 32 px of the display's usable width and 72 px of its usable
// height free.
bool fitsInUserArea (juce::Rectangle<int> userArea, int percent, int naturalWidth, int naturalHeight,
                     double screenScale) noexcept;
} // namespace vrkRescale
