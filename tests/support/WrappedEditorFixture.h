#pragma once

// A stand-in for the product editor inside the rescale wrapper in tests: 800 x 480 like the
// product's window, with a drawing that shows its edges and corners at every size, one control
// that reports a parameter index, and a record of what the wrapper passes on to it.

#include "uikit/controls/Typefaces.h"
#include "uikit/rescale/Editor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace murok::test
{
class WrappedEditorFixture : public juce::AudioProcessorEditor
{
public:
    static constexpr int knobParameterIndex = 3;

    explicit WrappedEditorFixture (juce::AudioProcessor& processorToUse) : juce::AudioProcessorEditor (processorToUse)
    {
        knob.setBounds (300, 160, 200, 160);
        addAndMakeVisible (knob);
        setSize (800, 480);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xFF1C1C1Cu));
        g.setColour (juce::Colour (0xFFEA7993u));
        g.drawRect (getLocalBounds(), 2);
        g.fillRect (0, 0, 24, 24);
        g.fillRect (getWidth() - 24, getHeight() - 72, 24, 24);
        g.setColour (juce::Colours::white);
        g.setFont (VrkUI::montserratMediumFont (32.0f));
        g.drawText ("muROK", 0, 40, getWidth(), 60, juce::Justification::centred, false);
    }

    void setControlHighlight (ParameterControlHighlightInfo info) override { highlights.push_back (info); }

    int getControlParameterIndex (juce::Component& c) override { return &c == &knob ? knobParameterIndex : -1; }

    bool supportsHostMIDIControllerPresence (bool available) override
    {
        midiPresenceAsked = true;
        return ! available;
    }

    struct Knob : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.setColour (juce::Colour (0xFF6D6E71u));
            g.drawEllipse (getLocalBounds().reduced (20).toFloat(), 6.0f);
        }
    };

    Knob knob;
    std::vector<ParameterControlHighlightInfo> highlights;
    bool midiPresenceAsked = false;
};

// The rescale wrapper as createEditor builds it, around the fixture editor.
inline std::unique_ptr<vrkRescale::Editor> makeRescaleWrapper (juce::AudioProcessor& processor)
{
    return std::make_unique<vrkRescale::Editor> (processor, std::make_unique<WrappedEditorFixture> (processor), "muROK",
                                                 VrkUI::montserratMediumFont (18.0f));
}

inline WrappedEditorFixture& fixtureIn (vrkRescale::Editor& wrapper)
{
    return static_cast<WrappedEditorFixture&> (wrapper.getWrappedEditor());
}
} // namespace murok::test
