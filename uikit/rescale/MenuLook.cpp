/*
 * Draws no callout bubble and keeps a zero border, so the callout is just its content.
 */
#include "uikit/rescale/MenuLook.h"

namespace vrkRescale
{
void MenuLook::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) {}

int MenuLook::getCallOutBoxBorderSize (const juce::CallOutBox&) { return 0; }
} // namespace vrkRescale
