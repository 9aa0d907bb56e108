#pragma once

#include "editor/looks/VarnokHitboxLNF.h"
#include "uikit/controls/VrkUiTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The invisible area over the product name that opens and closes the info panel; its shade fades
// in over 250 ms while pointed at.
class InfoPanelToggleButton : public juce::TextButton,
                              public VrkUiTicker::Client,
                              public VarnokHitboxLNF::HoverLevelSource
{
public:
    InfoPanelToggleButton() = default;
    ~InfoPanelToggleButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void tick() override;

    float getHoverLevel() const noexcept override { return hoverLevel; }
    bool isFading() const noexcept { return inTicker; }

    juce::uint32 (*millisecondClock)() = juce::Time::getMillisecondCounter;

private:
    void fadeTo (float target);

    bool inTicker = false;
    float hoverLevel = 0.0f, hoverFrom = 0.0f, hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanelToggleButton)
};
