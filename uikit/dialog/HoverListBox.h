#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace VrkDialog
{
// A list box that knows which row is under the pointer, so its model can paint a hover highlight.
// It listens to the row components for moves; wheel events from them are left to the viewport,
// which has already scrolled for them, so one wheel notch scrolls once.
class HoverListBox : public juce::ListBox
{
public:
    explicit HoverListBox (const juce::String& name = {}, juce::ListBoxModel* model = nullptr);
    ~HoverListBox() override;

    int getHoverRow() const noexcept { return hoverRow; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override;

private:
    juce::Component* getRowContainer() const;
    void listenToRows();
    void updateHoverRow (const juce::MouseEvent&);

    int hoverRow = -1;
    bool listeningToRows = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};
} // namespace VrkDialog
