#pragma once

#include "uikit/aax/AutomationEditor.h"

namespace vrkAaxAutomation
{
// Lies over the whole editor and always on top of its children, but claims a point only while an
// AAX automation click is under way on a parameter control; every other click, hover or drag
// falls through to what lies below.
class Editor::GestureShield : public juce::Component, private juce::ComponentListener
{
public:
    struct ParameterHit
    {
        bool found = false;
        int index = -1;
    };

    explicit GestureShield (Editor& owner);
    ~GestureShield() override;

    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& event) override;

    // The parameter control under a point in the shield's coordinates, looked up below the shield.
    // Found with index -1 when a control is tagged with a parameter that is not automatable.
    ParameterHit findParameterAt (juce::Point<int> point);

    // The parameter of the last mouse-down on the shield, or -1.
    int getRecordedIndex() const noexcept { return recordedIndex; }

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentChildrenChanged (juce::Component& component) override;

    int recordedIndex = -1;
    Editor& owner;
    bool searching = false;
    bool restacking = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureShield)
};
} // namespace vrkAaxAutomation
