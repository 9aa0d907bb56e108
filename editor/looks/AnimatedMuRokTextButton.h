#pragma once

#include "uikit/controls/VrkUiTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A character toggle: fill and caption ease (250 ms, smooth step) to the colours of its state
// (on or off, pointed at or not) on the shared ticker. It joins the ticker when its state may have
// changed (toggled by a click or by the host, pointer in or out, pressed, enabled) and leaves it
// once the fade has ended, so a toggle at rest costs nothing. MuRokButtonLAF draws it in the
// colours it is passing through.
class AnimatedMuRokTextButton : public juce::TextButton, public VrkUiTicker::Client
{
public:
    explicit AnimatedMuRokTextButton (const juce::String& name);
    ~AnimatedMuRokTextButton() override;

    void tick() override;

    void buttonStateChanged() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void enablementChanged() override;

    juce::Colour getCurrentFill() const noexcept { return currentFill; }
    juce::Colour getCurrentText() const noexcept { return currentText; }
    bool isAnimating() const noexcept { return animating; }

    // The millisecond counter the fades are timed by; tests put a clock of their own here.
    juce::uint32 (*millisecondClock)() = juce::Time::getMillisecondCounter;

private:
    bool isActive() const;
    void followState();

    juce::Colour currentFill, currentText;
    juce::Colour fromFill, fromText;
    juce::Colour targetFill, targetText;
    juce::uint32 animStartMs = 0;
    bool animating = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AnimatedMuRokTextButton)
};
