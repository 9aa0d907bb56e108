#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vrkRescale
{
// One size in the size menu, captioned "75%", "100%"...; the current size carries a pink mark.
// A disabled row (a size that no longer fits) looks the same but ignores clicks.
class MenuRow : public juce::Button, private juce::Timer
{
public:
    MenuRow (int percent, bool isCurrent, bool isFirst, bool isLast, const juce::Font& font);

    int getPercent() const noexcept { return percent; }
    void setCurrent (bool current) noexcept { isCurrent = current; }
    bool getCurrent() const noexcept { return isCurrent; }
    float getHoverLevel() const noexcept { return hoverLevel; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void timerCallback() override;
    void fadeHoverTo (float target);

    int percent;
    bool isCurrent;
    bool isFirst;
    bool isLast;
    juce::Font font;
    float hoverLevel = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTarget = 0.0f;
    juce::uint32 hoverStartMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuRow)
};
} // namespace vrkRescale
