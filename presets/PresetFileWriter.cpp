#include "presets/PresetFileWriter.h"

std::unique_ptr<juce::XmlElement> createPresetXml (juce::AudioProcessorValueTreeState& state)
{
    // copyState first writes the parameters' current values into the tree, under the state's lock.
    auto copy = state.copyState();
    copy.removeProperty ("isStateA", nullptr);
    return copy.createXml();
}

juce::MemoryBlock presetFileBytes (const juce::XmlElement& preset)
{
    juce::MemoryOutputStream output;
    preset.writeTo (output, juce::XmlElement::TextFormat());
    return output.getMemoryBlock();
}
