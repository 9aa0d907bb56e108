#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A paint-only elevated panel (default style, corner radius 12) that the editor's side, developer
// and info panels are built on.
class InfoPanel : public juce::Component
{
public:
    static constexpr float cornerRadius = 12.0f;

    void paint (juce::Graphics& g) override;
};
