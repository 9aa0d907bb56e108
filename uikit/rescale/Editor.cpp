#include "uikit/rescale/Editor.h"

namespace vrkRescale
{
namespace
{
    constexpr int intervalMs = 200;
    // Ticks with the host's context unchanged and the pointer still before the timer rests.
    constexpr int quietTicksBeforeRest = 10;
    // How long the tooltip window outlives the pointer's last move (a tip shows after 700 ms).
    constexpr juce::uint32 tooltipKeptMs = 2000;
} // namespace

Editor::Editor (juce::AudioProcessor& processorToUse, std::unique_ptr<juce::AudioProcessorEditor> editorToWrap,
                const juce::String& productName, const juce::Font& menuFont)
    : juce::AudioProcessorEditor (processorToUse),
      look (menuFont),
      surface (std::move (editorToWrap), productName, menuFont,
               [this] (int width, int height) { setBounds (getX(), getY(), width, height); })
{
    setLookAndFeel (&look);
    addAndMakeVisible (surface);
    surface.applyPercent (surface.getStoredPercent(), false);
    addMouseListener (&pointerWatch, true);
    startTimer (intervalMs);
}

Editor::~Editor()
{
    stopTimer();
    removeMouseListener (&pointerWatch);
    tooltipWindow.reset();
    setLookAndFeel (nullptr);
}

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

void Editor::pointerMoved()
{
    lastPointerMs = juce::Time::getMillisecondCounter();
    quietTicks = 0;

    if (tooltipWindow == nullptr)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this);

    if (! isTimerRunning())
        startTimer (intervalMs);
}

void Editor::timerCallback()
{
    // The host hands its context (parameter menus) to the editor it sees; the product editor
    // needs the same one. There is no word when it changes: it is looked at while anything moves.
    if (getHostContext() != handedOnContext)
    {
        handedOnContext = getHostContext();
        getWrappedEditor().setHostContext (handedOnContext);
        quietTicks = 0;
    }

    const bool tipShown = tooltipWindow != nullptr && tooltipWindow->isVisible();

    if (tooltipWindow != nullptr && ! tipShown && juce::Time::getMillisecondCounter() - lastPointerMs >= tooltipKeptMs)
        tooltipWindow.reset();

    if (tooltipWindow == nullptr && ++quietTicks >= quietTicksBeforeRest)
        stopTimer();
}
} // namespace vrkRescale
