#pragma once

#include "uikit/rescale/Surface.h"
#include "uikit/rescale/TooltipLook.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vrkRescale
{
// The editor the host sees: it owns the product editor (inside its Surface), shows it at the
// chosen interface size, and passes the host's questions about controls on to it.
//
// Its timer hands the host's context on to the product editor and keeps the tooltip window; it
// runs only for a while after the editor opens, the host's context changes or the pointer moves
// over the editor, so an editor at rest asks nothing of the window system.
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
    juce::TooltipWindow* getTooltipWindow() const noexcept { return tooltipWindow.get(); }
    bool isFollowing() const noexcept { return isTimerRunning(); }
    juce::AudioProcessorEditor& getWrappedEditor() const noexcept { return surface.getWrappedEditor(); }

private:
    void timerCallback() override;
    void pointerMoved();

    struct PointerWatch final : juce::MouseListener
    {
        explicit PointerWatch (Editor& e) : editor (e) {}
        void mouseEnter (const juce::MouseEvent&) override { editor.pointerMoved(); }
        void mouseMove (const juce::MouseEvent&) override { editor.pointerMoved(); }
        void mouseExit (const juce::MouseEvent&) override { editor.pointerMoved(); }
        void mouseDown (const juce::MouseEvent&) override { editor.pointerMoved(); }
        void mouseUp (const juce::MouseEvent&) override { editor.pointerMoved(); }
        void mouseDrag (const juce::MouseEvent&) override { editor.pointerMoved(); }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override
        {
            editor.pointerMoved();
        }
        Editor& editor;
    };

    // Its tooltip window and anything else in it without a look of its own use this one. It goes
    // after everything that uses it.
    TooltipLook look;
    Surface surface;
    PointerWatch pointerWatch { *this };
    juce::AudioProcessorEditorHostContext* handedOnContext = nullptr;
    int quietTicks = 0;
    juce::uint32 lastPointerMs = 0;

    // JUCE shows tooltips only where a tooltip window exists; this one lives inside the editor, so
    // it works in any host and goes with the editor. JUCE's asks the window system where the
    // pointer is several times a second for as long as it exists, so it is made when the pointer
    // moves over the editor and let go once the pointer has been still for a while.
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace vrkRescale
