/*
 * Looks up the size table and tests whether a size fits a display.
 */
#include "uikit/rescale/InterfaceSizes.h"

#include <algorithm>

namespace vrkRescale
{
bool isInterfaceSize (int percent) noexcept
{
    return std::find (interfaceSizes.begin(), interfaceSizes.end(), percent) != interfaceSizes.end();
}

int validInterfaceSize (int percent) noexcept { return isInterfaceSize (percent) ? percent : 100; }

juce::Point<int> scaledEditorSize (int percent, int naturalWidth, int naturalHeight) noexcept
{
    // Multiplies before dividing and truncates: 150% of 333 px gives 49950 / 100 = 499.
    return { percent * naturalWidth / 100, percent * naturalHeight / 100 };
}

bool fitsInUserArea (juce::Rectangle<int> userArea, int percent, int naturalWidth, int naturalHeight,
                     double screenScale) noexcept
{
    // Room kept free for the host's window frame and the taskbar.
    const auto freeWidth = (double) std::max (0, userArea.getWidth() - 32);
    const auto freeHeight = (double) std::max (0, userArea.getHeight() - 72);

    // Both sides are compared scaled by 100 instead of dividing: at 150% of 800 px with
    // screenScale 1.25, 1500 px is needed, so a 1600 px wide area (1568 free) fits.
    return freeWidth * 100.0 >= (double) (percent * naturalWidth) * screenScale
           && freeHeight * 100.0 >= (double) (percent * naturalHeight) * screenScale;
}
} // namespace vrkRescale
