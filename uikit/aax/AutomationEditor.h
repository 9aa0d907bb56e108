#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Base of the product editor. Under the AAX wrapper it lies a transparent shield over everything
// it shows, which takes the AAX automation clicks (Ctrl + Windows key + left click) that land on a
// tagged control, and tells the wrapper which parameter was clicked. Under any other wrapper it is
// a plain editor.
namespace vrkAaxAutomation
{
class Editor : public juce::AudioProcessorEditor
{
public:
    class GestureShield;

    explicit Editor (juce::AudioProcessor& processor);
    ~Editor() override;

    int getControlParameterIndex (juce::Component& component) override;

    // Null unless the processor runs under the AAX wrapper.
    GestureShield* getGestureShield() const noexcept { return shield.get(); }

private:
    std::unique_ptr<GestureShield> shield;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace vrkAaxAutomation
