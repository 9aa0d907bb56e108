#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Varnok::ui
{
// A dialog's message: wrapped, centred, vertically centred while it fits, and scrolled with a
// slim bar at the right once it doesn't. The owner sets the font and the text colour, then calls
// updateLayout.
class ModalMessageLabel : public juce::Label, private juce::ScrollBar::Listener
{
public:
    ModalMessageLabel();
    ~ModalMessageLabel() override;

    // The height the text needs at this label width, with 4 px to spare.
    int getTextHeightForWidth (int width) const;

    // Lays the text out again (after a font change) and repaints.
    void updateLayout();

    const juce::ScrollBar& getScrollBar() const noexcept { return scrollBar; }

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    // Width kept free at the right for the scroll bar.
    static constexpr int scrollBarGutter = 14;
    static constexpr int scrollBarWidth = 10;

protected:
    void textWasChanged() override;
    void colourChanged() override;

private:
    void scrollBarMoved (juce::ScrollBar*, double newRangeStart) override;
    juce::TextLayout makeLayout (int width) const;
    void layoutText();
    void updateScrollBar();

    juce::TextLayout layout;
    juce::ScrollBar scrollBar { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalMessageLabel)
};
} // namespace Varnok::ui
