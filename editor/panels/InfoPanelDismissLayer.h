#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Lies over the whole window while the info panel is open: a click anywhere but on the panel
// closes it and does nothing else.
class InfoPanelDismissLayer : public juce::Component
{
public:
    InfoPanelDismissLayer();

    juce::Component* infoPanel = nullptr; // not owned
    std::function<void()> onClick;

    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
};
