#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's own chunk inside the state JUCE's VST3 host keeps ("VST3PluginState", whose
// "IComponent" child holds the component state in memory-block text).
namespace murok::testing
{
inline juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState, component;
    plugin.getStateInformation (hostState);

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

// The "MuROKState" element of the chunk (the wrapper may append data of its own after it).
inline std::unique_ptr<juce::XmlElement> chunkXmlOf (juce::AudioPluginInstance& plugin)
{
    const auto component = componentStateOf (plugin);
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

inline void restoreComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& component)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (state, hostState);
    plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

inline void restoreChunkXml (juce::AudioPluginInstance& plugin, const juce::XmlElement& chunk)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (chunk, block);
    restoreComponentState (plugin, block);
}
} // namespace murok::testing
