#include "uikit/controls/Typefaces.h"

#include "embedded/EmbeddedResources.h"
#include "uikit/controls/GlyphFallbackTypeface.h"

namespace VrkUI
{
namespace
{
    juce::Typeface::Ptr makeTypeface (const char* data, int size)
    {
        if (data == nullptr || size < 1)
            return nullptr;

        // Characters the embedded face lacks (in preset names, typed text) come from an installed face.
        auto face = GlyphFallbackTypeface::create (data, (size_t) size);

        // Loading one glyph now sets up JUCE's glyph bookkeeping before this face's holder exists, so
        // that bookkeeping is torn down after the face at unload, not before it.
        if (face != nullptr)
            face->getStringWidth ("0");

        return face;
    }

    juce::Font fontWith (const juce::Typeface::Ptr& face, float height)
    {
        if (face == nullptr)
            return juce::Font (height);

        return juce::Font (face).withHeight (height);
    }
} // namespace

const juce::String& montserratFamilyName()
{
    static const juce::String name ("Montserrat");
    return name;
}

const juce::String& montserratLightFamilyName()
{
    static const juce::String name ("Montserrat Light");
    return name;
}

const juce::String& jostFamilyName()
{
    static const juce::String name ("Jost");
    return name;
}

// Each face is held until the module is unloaded. Fonts and caches that still hold one then keep
// it alive through its reference count, and JUCE's leak detector stays quiet at unload.
juce::Typeface::Ptr montserratLightTypeface()
{
    static const auto face = makeTypeface (BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize);
    return face;
}

juce::Typeface::Ptr montserratMediumTypeface()
{
    static const auto face = makeTypeface (BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize);
    return face;
}

juce::Typeface::Ptr montserratBoldTypeface()
{
    static const auto face = makeTypeface (BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize);
    return face;
}

juce::Typeface::Ptr jostBlackTypeface()
{
    static const auto face = makeTypeface (BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize);
    return face;
}

juce::Font montserratMediumFont (float height) { return fontWith (montserratMediumTypeface(), height); }
juce::Font montserratMediumFontWithFallback (float height) { return montserratMediumFont (height); }
juce::Font montserratBoldFont (float height) { return fontWith (montserratBoldTypeface(), height); }
juce::Font montserratBoldFontWithFallback (float height) { return montserratBoldFont (height); }
juce::Font montserratLightFontWithFallback (float height) { return fontWith (montserratLightTypeface(), height); }
juce::Font jostBlackFont (float height) { return fontWith (jostBlackTypeface(), height); }

juce::Typeface::Ptr typefaceForFont (const juce::Font& font)
{
    const auto name = font.getTypefaceName().toLowerCase();

    if (name.contains ("montserrat"))
    {
        // FreeType names the embedded faces "Montserrat" with the weight as style, so the style
        // counts as much as the family name.
        if (name.contains ("light") || font.getTypefaceStyle().toLowerCase().contains ("light"))
            return montserratLightTypeface();

        return font.isBold() ? montserratBoldTypeface() : montserratMediumTypeface();
    }

    if (name.contains ("jost"))
        return jostBlackTypeface();

    return montserratMediumTypeface();
}

juce::Typeface::Ptr embeddedTypefaceForFont (const juce::Font& font)
{
    if (auto face = typefaceForFont (font))
        return face;

    return montserratMediumTypeface();
}
} // namespace VrkUI
