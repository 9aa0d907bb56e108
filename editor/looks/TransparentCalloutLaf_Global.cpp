/*
 * Every callout font is resolved to the UI kit's embedded typeface for it.
 */
#include "editor/looks/TransparentCalloutLaf_Global.h"

#include "uikit/controls/Typefaces.h"

juce::Typeface::Ptr TransparentCalloutLaf_Global::getTypefaceForFont (const juce::Font& font)
{
    return VrkUI::embeddedTypefaceForFont (font);
}
