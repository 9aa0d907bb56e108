#pragma once

#include "uikit/rescale/Surface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vrkRescale
{
// The editor the host sees: it owns the product editor (inside its Surface), shows it at the
// chosen interface size, and passes the host's questions about controls on to it.
class Editor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    Editor (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor> editorToWrap,
            const juce::String& productName, const juce::Font& menuFont);
    ~Editor() override;

    void resized() override;
    void setControlHighlight (ParameterControlHighlightInfo info) override;
    int getControlParameterIndex (juce::Component& component) override;
    bool supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable) override;

    Surface& getSurface() noexcept { return surface; }
    juce::AudioProcessorEditor& getWrappedEditor() const noexcept { return surface.getWrappedEditor(); }

private:
    void timerCallback() override;

    Surface surface;

    // JUCE shows tooltips only where a tooltip window exists; this one lives inside the editor, so
    // it works in any host and goes with the editor.
    juce::TooltipWindow tooltipWindow { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace vrkRescale
