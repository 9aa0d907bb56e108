#include "uikit/rescale/Editor.h"

namespace vrkRescale
{
Editor::Editor (juce::AudioProcessor& processorToUse, std::unique_ptr<juce::AudioProcessorEditor> editorToWrap,
                const juce::String& productName, const juce::Font& menuFont)
    : juce::AudioProcessorEditor (processorToUse),
      surface (std::move (editorToWrap), productName, menuFont,
               [this] (int width, int height) { setBounds (getX(), getY(), width, height); })
{
    addAndMakeVisible (surface);
    surface.applyPercent (surface.getStoredPercent(), false);
    startTimer (200);
}

Editor::~Editor() { stopTimer(); }

void Editor::resized() { surface.setBounds (0, 0, getWidth(), getHeight()); }

void Editor::setControlHighlight (ParameterControlHighlightInfo info) { getWrappedEditor().setControlHighlight (info); }

int Editor::getControlParameterIndex (juce::Component& component)
{
    return getWrappedEditor().getControlParameterIndex (component);
}

bool Editor::supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable)
{
    return getWrappedEditor().supportsHostMIDIControllerPresence (hostMIDIControllerIsAvailable);
}

void Editor::timerCallback()
{
    // The host hands its context (parameter menus) to the editor it sees; the product editor
    // needs the same one.
    getWrappedEditor().setHostContext (getHostContext());
}
} // namespace vrkRescale
