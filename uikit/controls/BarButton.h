#pragma once

#include "uikit/ToolkitColours.h"
#include "uikit/controls/VrkUiTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The toolkit's flat rounded button (top bar, preset bar, A/B slots, dialog buttons, state-menu
// rows). It draws itself from its own properties and a hover level that fades over 250 ms on the
// shared ticker, in one of three styles: plain (the default, with a white hover ring), solid
// (custom colours, accent hover) and menu row. A right click goes to onRightClick and never
// presses or clicks the button.
//
// Component properties its owners set: "menuHoverLock" (keep the highlight when the pointer leaves,
// while the menu it opened is showing) and "isPresetDisplay" (a centred caption, inset 8 px when
// too wide).
class BarButton : public juce::Button, public VrkUiTicker::Client
{
public:
    static constexpr int hoverFadeMs = 250;

    static constexpr juce::uint32 plainFill = VrkUI::colours::darkGrey;
    static constexpr juce::uint32 menuRowFill = VrkUI::colours::menuGrey;
    static constexpr juce::uint32 menuRowHoverFill = VrkUI::colours::hoverGrey;
    static constexpr juce::uint32 whiteCaption = VrkUI::colours::white;
    static constexpr juce::uint32 brightCaption = VrkUI::colours::offWhite;
    static constexpr juce::uint32 darkCaption = VrkUI::colours::nearBlack;
    static constexpr juce::uint32 disabledCaption = VrkUI::colours::greyCaption;

    BarButton (const juce::String& name, const juce::Font& font);
    ~BarButton() override;

    std::function<void (const juce::MouseEvent&)> onRightClick;

    void setFont (const juce::Font& newFont);
    void setSelected (bool shouldBeSelected);
    void setBrightText (bool shouldBeBright);
    void setCorners (float radius, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    // Radius, all four corners rounded when radius > 0, none otherwise.
    void setCornerRadius (float radius);
    void setSolidStyle();
    // Buttons have no outline; kept so owners can say so explicitly.
    void hideOutline();
    void setMenuRowStyle (bool shouldBeMenuRow);
    // Solid style: the fill leans towards this colour with the hover level.
    void setAccentColour (juce::Colour colour);
    void setCustomColours (juce::Colour fill, juce::Colour caption);
    void setHoverRing (bool shouldShowRing);
    void setJustification (int justificationFlags);
    void setTextInset (int insetPx);

    const juce::Font& getFont() const noexcept { return font; }
    float getCornerRadius() const noexcept { return cornerRadius; }
    bool isTopLeftRounded() const noexcept { return roundTopLeft; }
    bool isTopRightRounded() const noexcept { return roundTopRight; }
    bool isBottomLeftRounded() const noexcept { return roundBottomLeft; }
    bool isBottomRightRounded() const noexcept { return roundBottomRight; }
    bool isSelected() const noexcept { return selected; }
    float getHoverLevel() const noexcept { return hoverLevel; }
    bool isFadingHover() const noexcept { return inTicker; }

    // Starts a 250 ms eased fade of the hover level from wherever it is to target (within 0..1).
    void animateHighlightTo (float target);
    void fadeOutHighlight() { animateHighlightTo (0.0f); }

    void tick() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

protected:
    // The hover fades' clock: JUCE's millisecond counter, which wraps round every 49.7 days.
    virtual juce::uint32 currentMillis() const { return juce::Time::getMillisecondCounter(); }

private:
    juce::Font font;
    bool selected = false;
    bool brightText = false;
    float cornerRadius = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    bool solidStyle = false;
    bool menuRowStyle = false;
    bool accentHover = false;
    juce::Colour accentColour; // transparent until set
    bool inTicker = false;
    bool customColours = false;
    juce::Colour customFill { plainFill };
    juce::Colour customCaption { whiteCaption };
    bool hoverRing = true;
    float hoverLevel = 0.0f, hoverFrom = 0.0f, hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    int justification = juce::Justification::centred;
    int textInset = 0;
    bool rightPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
