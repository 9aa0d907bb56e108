/*
 * Picks the slider value font by a case-insensitive search of the family name: embedded Jost, then
 * embedded Montserrat, otherwise a plain font of that family.
 */
#include "uikit/controls/SliderValueFont.h"

#include "uikit/controls/Typefaces.h"

namespace VrkUI
{
juce::Font sliderValueFont (const juce::String& family, float height, int styleFlags)
{
    const auto name = family.toLowerCase();

    if (name.contains ("jost"))
        return jostBlackFont (height);

    if (name.contains ("montserrat"))
        return (styleFlags & juce::Font::bold) != 0 ? montserratBoldFont (height) : montserratMediumFont (height);

    return juce::Font (family, height, styleFlags);
}
} // namespace VrkUI
