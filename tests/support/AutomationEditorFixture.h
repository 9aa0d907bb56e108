#pragma once

// A product-like editor on the AAX automation base for tests, on the real processor: a tagged
// slider with a label on top of it, a text field, a tagged toggle inside a disabled panel, a
// control covering two parameters, a control tagged with a parameter that does not exist, and an
// untagged area.

#include "engine/processor/MuROKAudioProcessor.h"
#include "uikit/aax/AutomationEditor.h"
#include "uikit/aax/GestureShield.h"
#include "uikit/aax/ParameterHitTest.h"
#include "uikit/aax/PhysicalKeys.h"
#include "uikit/aax/ParameterTag.h"

#include <memory>

namespace murok::test
{
// A processor made as the given wrapper would make it.
inline std::unique_ptr<MuROKAudioProcessor> makeProcessorAs (juce::AudioProcessor::WrapperType type)
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<MuROKAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

inline int parameterIndexOf (MuROKAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getParameter (id)->getParameterIndex();
}

class AutomationEditorFixture : public vrkAaxAutomation::Editor
{
public:
    // Left half: input gain; right half: output gain.
    struct GainPair : juce::Component, vrkAaxAutomation::ParameterHitTest
    {
        explicit GainPair (MuROKAudioProcessor& p)
            : inIndex (parameterIndexOf (p, "inGainDb")), outIndex (parameterIndexOf (p, "outGainDb"))
        {}

        int getParameterIndexAt (juce::Point<int> point) override
        {
            return point.x < getWidth() / 2 ? inIndex : outIndex;
        }

        int inIndex, outIndex;
    };

    explicit AutomationEditorFixture (MuROKAudioProcessor& p) : vrkAaxAutomation::Editor (p), gainPair (p)
    {
        ceiling.setSliderStyle (juce::Slider::LinearHorizontal);
        ceiling.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        ceiling.setRange (0.0, 1.0);
        ceiling.setValue (0.25, juce::dontSendNotification);
        ceiling.setBounds (40, 40, 300, 40);
        addAndMakeVisible (ceiling);

        ceilingBadge.setText ("CEILING", juce::dontSendNotification);
        ceilingBadge.setBounds (10, 5, 80, 30);
        ceilingBadge.setInterceptsMouseClicks (true, true);
        ceiling.addAndMakeVisible (ceilingBadge);

        releaseField.setBounds (40, 120, 200, 30);
        addAndMakeVisible (releaseField);

        panel.setBounds (400, 40, 200, 100);
        addAndMakeVisible (panel);
        warm.setBounds (20, 20, 100, 40);
        panel.addAndMakeVisible (warm);
        panel.setEnabled (false);

        gainPair.setBounds (40, 200, 200, 60);
        addAndMakeVisible (gainPair);

        bogus.setBounds (400, 200, 100, 60);
        addAndMakeVisible (bogus);

        tagParameterControls();
        setSize (800, 480);
        setVisible (true); // as the host's window shows it
    }

    void tagParameterControls()
    {
        vrkAaxAutomation::tagParameterControl (ceiling, getMuROK().apvts, "clampCeilDb");
        vrkAaxAutomation::tagParameterControl (releaseField, getMuROK().apvts, "releaseMs");
        vrkAaxAutomation::tagParameterControl (warm, getMuROK().apvts, "warm");
        vrkAaxAutomation::tagParameterControl (bogus, getMuROK().apvts, "noSuchParameter");

        if (processor.wrapperType == juce::AudioProcessor::wrapperType_AAX)
            bogus.getProperties().set (vrkAaxAutomation::parameterPropertyId(), 99);
    }

    MuROKAudioProcessor& getMuROK() { return static_cast<MuROKAudioProcessor&> (processor); }

    juce::Slider ceiling;
    juce::Label ceilingBadge;
    juce::TextEditor releaseField;
    juce::Component panel;
    juce::ToggleButton warm;
    GainPair gainPair;
    juce::Component bogus;
};

// Holds a fake physical key and button state for as long as it lives.
struct ScopedPhysicalKeys
{
    explicit ScopedPhysicalKeys (vrkAaxAutomation::PhysicalKeys keysToReport)
    {
        vrkAaxAutomation::setPhysicalKeyReader ([this] { return keys; });
        keys = keysToReport;
    }

    ~ScopedPhysicalKeys() { vrkAaxAutomation::setPhysicalKeyReader ({}); }

    vrkAaxAutomation::PhysicalKeys keys;
};

// Ctrl + left Windows key with the left button down: an AAX automation click.
inline vrkAaxAutomation::PhysicalKeys automationClickKeys()
{
    vrkAaxAutomation::PhysicalKeys keys;
    keys.ctrl = true;
    keys.leftWindows = true;
    keys.leftButton = true;
    return keys;
}
} // namespace murok::test
