#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vrkRescale
{
// The corner button that opens the size menu: two outward-pointing corner brackets that brighten
// while hovered, pressed or while the menu is open.
class ResizeButton : public juce::Button, private juce::Timer
{
public:
    ResizeButton();

    // Lit while the size menu is open.
    void setMenuOpen (bool open);
    bool isMenuOpen() const noexcept { return menuOpen; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void timerCallback() override;
    void updateAnimationTarget();
    void updateAnimationLevel();

    juce::Path icon;
    bool pressSeen = false;
    bool menuOpen = false;
    float animLevel = 0.0f;
    float animFrom = 0.0f;
    float animTarget = 0.0f;
    double animStartMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizeButton)
};
} // namespace vrkRescale
