// Every product look gives text the embedded faces, also where JUCE 7 would otherwise go looking
// for an installed font by name.

#include "editor/looks/MuRokButtonLAF.h"
#include "editor/looks/MuRokKnobLAF.h"
#include "editor/looks/MuRokLookAndFeel.h"
#include "editor/looks/MuRokSmallWhiteKnobLAF.h"
#include "editor/looks/MuRokThumbLAF.h"
#include "editor/looks/TransparentCalloutLaf_Global.h"
#include "uikit/controls/Typefaces.h"

#include <gtest/gtest.h>

namespace
{
using namespace VrkUI;

// Each case pairs a family name and style flags asked for by a font with the embedded face that
// the lookup must return for them.
struct FontCase
{
    const char* name;
    int styleFlags;
    // This holds a getter, not a face, so each check compares against the face object the getter
    // hands out when the test runs; EXPECT_EQ on Typeface::Ptr passes only for that same object.
    juce::Typeface::Ptr (*expected)();
};

// Matching ignores case ("MONTSERRAT"). "Montserrat Light" stays light even with bold set. Bold
// italic Jost gives the black face. A family with no embedded face, such as Arial, falls back to
// medium Montserrat.
const FontCase fontCases[] = {
    { "Montserrat", juce::Font::plain, montserratMediumTypeface },
    { "MONTSERRAT", juce::Font::plain, montserratMediumTypeface },
    { "Montserrat", juce::Font::bold, montserratBoldTypeface },
    { "Montserrat Light", juce::Font::bold, montserratLightTypeface },
    { "Jost", juce::Font::bold | juce::Font::italic, jostBlackTypeface },
    { "Arial", juce::Font::plain, montserratMediumTypeface },
};

TEST (ProductFonts, EveryLookResolvesFontsToTheEmbeddedFaces)
{
    MuRokLookAndFeel main;
    MuRokButtonLAF toggles;
    MuRokThumbLAF thumbs ({}, { 0, 0, 40, 40 });
    MuRokKnobLAF knob ({});
    MuRokSmallWhiteKnobLAF smallKnob;
    TransparentCalloutLaf_Global callout;

    // Each look is queried through the base LookAndFeel pointer, which is how JUCE itself asks for
    // a typeface when it draws text.
    juce::LookAndFeel* looks[] = { &main, &toggles, &thumbs, &knob, &smallKnob, &callout };

    for (auto* look : looks)
        for (const auto& c : fontCases)
            EXPECT_EQ (look->getTypefaceForFont (juce::Font (c.name, 14.0f, c.styleFlags)), c.expected())
                << c.name << " with style flags " << c.styleFlags;
}

TEST (ProductFonts, StockControlsDrawWithTheEmbeddedFaceBound)
{
    MuRokLookAndFeel look;

    juce::Label label;
    label.setFont (juce::Font ("Jost", 26.0f, juce::Font::plain));
    // getLabelFont must replace the family name with the embedded face and keep the label's
    // height: 26 in, 26 out.
    const auto labelFont = look.getLabelFont (label);
    EXPECT_EQ (labelFont.getTypefacePtr(), jostBlackTypeface());
    EXPECT_FLOAT_EQ (labelFont.getHeight(), 26.0f);

    juce::TextButton button ("OK");
    // The button height of 30 is passed, but only the face is checked.
    EXPECT_EQ (look.getTextButtonFont (button, 30).getTypefacePtr(), montserratMediumTypeface());
    EXPECT_EQ (look.getPopupMenuFont().getTypefacePtr(), montserratMediumTypeface());

    // A font that already carries its face keeps it.
    label.setFont (montserratBoldFont (16.0f));
    EXPECT_EQ (look.getLabelFont (label).getTypefacePtr(), montserratBoldTypeface());
    label.setFont (montserratLightFontWithFallback (16.0f));
    EXPECT_EQ (look.getLabelFont (label).getTypefacePtr(), montserratLightTypeface());
}
} // namespace
