#pragma once

// A test-only stand-in for a plug-in format wrapper of the AAX kind and the host window around it.
// It owns the editor the plug-in hands out, listens to every mouse event inside it, asks the editor
// which parameter the event's component controls, and logs the parameter gestures (mouse-down,
// drag, up) it would send to the host. It forwards the host's control highlights, and answers the
// editor's size requests the way a host window does: it follows them, refuses them, or gives the
// editor a size of its own choosing.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace murok::test
{
class AaxWrapperStandIn : public juce::Component
{
public:
    enum class SizePolicy
    {
        follow, // the window takes the size the editor asks for
        refuse, // the window keeps its size; the editor is left with what it asked for
        alter // the window takes its own size and gives it to the editor
    };

    explicit AaxWrapperStandIn (std::unique_ptr<juce::AudioProcessorEditor> editorToOwn,
                                SizePolicy policyToUse = SizePolicy::follow,
                                juce::Point<int> alteredSizeToUse = { 700, 400 })
        : editor (std::move (editorToOwn)), policy (policyToUse), alteredSize (alteredSizeToUse)
    {
        setOpaque (true);
        addAndMakeVisible (*editor);
        editor->setTopLeftPosition (0, 0);
        setSize (editor->getWidth(), editor->getHeight());
        editor->addMouseListener (this, true);
    }

    ~AaxWrapperStandIn() override
    {
        // The editor goes first, while its window still exists, as with a real host.
        editor->removeMouseListener (this);
        editor.reset();
        removeFromDesktop();
    }

    // Puts the window on the (virtual) screen at a position.
    void openWindow (juce::Point<int> topLeft = { 0, 0 })
    {
        setTopLeftPosition (topLeft);
        addToDesktop (0);
        setVisible (true);
    }

    void setSizePolicy (SizePolicy newPolicy) { policy = newPolicy; }

    juce::AudioProcessorEditor& getEditor() const { return *editor; }

    // What the host would show for a parameter (its automation colour, a highlight).
    void highlightControl (int parameterIndex, bool isHighlighted, juce::Colour colour = {})
    {
        editor->setControlHighlight ({ parameterIndex, isHighlighted, colour });
    }

    // "down 3", "drag 3", "up 3": the parameter gestures passed to the host, in order.
    const juce::StringArray& getGestureLog() const noexcept { return gestureLog; }
    void clearGestureLog() { gestureLog.clear(); }

    int getSizeRequestCount() const noexcept { return sizeRequests; }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child != editor.get() || answeringRequest)
            return;

        ++sizeRequests;
        const juce::ScopedValueSetter<bool> answering (answeringRequest, true);

        switch (policy)
        {
            case SizePolicy::follow:
                setSize (editor->getWidth(), editor->getHeight());
                break;
            case SizePolicy::refuse:
                break;
            case SizePolicy::alter:
                setSize (alteredSize.x, alteredSize.y);
                editor->setBounds (0, 0, alteredSize.x, alteredSize.y);
                break;
        }
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        gestureParameter = e.eventComponent != nullptr ? editor->getControlParameterIndex (*e.eventComponent) : -1;
        log ("down");
    }

    void mouseDrag (const juce::MouseEvent&) override { log ("drag"); }

    void mouseUp (const juce::MouseEvent&) override
    {
        log ("up");
        gestureParameter = -1;
    }

private:
    void log (const char* what)
    {
        if (gestureParameter >= 0)
            gestureLog.add (juce::String (what) + " " + juce::String (gestureParameter));
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    SizePolicy policy;
    juce::Point<int> alteredSize;
    juce::StringArray gestureLog;
    int gestureParameter = -1;
    int sizeRequests = 0;
    bool answeringRequest = false;
};
} // namespace murok::test
