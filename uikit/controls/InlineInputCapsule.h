#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A small entry field that fades in over a control's name label when the user double-clicks the
// control, takes one typed value, and fades out again. Return commits the text; Escape, a click
// anywhere outside it, or losing focus dismisses it. It deletes itself at the end of its fade-out;
// whoever opened it keeps only a safe pointer.
class InlineInputCapsule : public juce::Component, public juce::Timer
{
public:
    static constexpr int capsuleWidth = 64;
    static constexpr int capsuleHeight = 32;

    InlineInputCapsule();
    ~InlineInputCapsule() override;

    std::function<void (const juce::String&)> onCommit;
    std::function<void()> onDismiss;
    std::function<void()> onClosed;

    // Adds the capsule to parent, centred on area (in the parent's coordinates), and gives its
    // field the keyboard focus. Nothing happens without a parent.
    void open (juce::Component* parent, juce::Rectangle<int> area, juce::Colour textColour);

    // Closes without committing; onDismiss runs once.
    void dismiss();

    juce::TextEditor& getTextEditor() noexcept { return editor; }
    bool isClosing() const noexcept { return state == closing; }

    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

private:
    enum State
    {
        opening,
        fullyOpen,
        closing
    };

    void commit();
    void startClosing();

    juce::TextEditor editor;
    State state = opening;
    juce::uint32 stateStart = 0;
    int fadeInMs = 50;
    int fadeOutMs = 50;
    bool listeningGlobally = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineInputCapsule)
};
