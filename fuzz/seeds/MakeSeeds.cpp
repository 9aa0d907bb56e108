// Writes the seed corpora of the state, preset, audio and settings fuzz targets from real data:
// chunks the processor saves in several situations, the tree texts inside them, the factory presets,
// the factory presets' settings over a loud mix, and the interface-size settings files.
// Run by hand when the formats change: murok_fuzz_seeds <fuzz/corpus folder>

#include "fuzz/FuzzSupport.h"

#include "embedded/EmbeddedResources.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetStore.h"
#include "uikit/rescale/InterfaceSizes.h"
#include "uikit/rescale/SizeSettings.h"

#include <iostream>
#include <limits>

namespace
{
void setReal (MuROKAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void write (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    folder.createDirectory();
    folder.getChildFile (name).replaceWithData (data, size);
}

// One input of the audio block target: 48 kHz, the channels, 512-sample blocks, four of them, the
// processor's parameter values (no change part-way), then a mix as the benchmark plays it (noise
// at -12 dBFS RMS with a +8 dBFS burst), with one NaN and one infinity from a faulty plug-in.
juce::MemoryBlock audioSeed (MuROKAudioProcessor& processor, int channels)
{
    juce::MemoryOutputStream out;
    out.writeByte (3);
    out.writeByte ((char) (channels - 1));
    out.writeShort (511);
    out.writeByte (3);

    for (auto* id : murok::ids::rawParamOrder)
        out.writeShort (
            (short) (juce::uint16) juce::roundToInt (processor.apvts.getParameter (id)->getValue() * 65529.0f));

    out.writeByte (0);

    for (size_t i = 0; i < std::size (murok::ids::rawParamOrder); ++i)
        out.writeShort (0);

    juce::Random random (7);

    for (int i = 0; i < 1024; ++i)
    {
        const auto burst = i >= 600 && i < 700 ? 2.5f * 4.0f : 1.0f;
        auto sample = (random.nextFloat() * 2.0f - 1.0f) * 0.43f * burst;

        if (i == 333)
            sample = std::numeric_limits<float>::quiet_NaN();
        else if (i == 777)
            sample = std::numeric_limits<float>::infinity();

        out.writeFloat (sample);
    }

    return out.getMemoryBlock();
}

// The tree text inside a chunk, as copyXmlToBinary stores it.
juce::String treeTextOf (const juce::MemoryBlock& chunk)
{
    return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: murok_fuzz_seeds <corpus folder>\n";
        return 2;
    }

    murok::fuzz::initialiseOnce();
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto hostState = corpus.getChildFile ("host_state");
    const auto stateTree = corpus.getChildFile ("state_tree");
    const auto presetFile = corpus.getChildFile ("preset_file");
    const auto audioBlock = corpus.getChildFile ("audio_block");

    MuROKAudioProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    const auto saveChunk = [&] (const juce::String& name) {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        write (hostState, name, chunk.getData(), chunk.getSize());

        juce::MemoryBlock blob;
        processor.getStateBlob (processor.isStateA.load() ? 0 : 1, blob);
        const auto tree = treeTextOf (blob);
        write (stateTree, name, tree.toRawUTF8(), tree.getNumBytesAsUTF8());
    };

    saveChunk ("default");

    setReal (processor, "outGainDb", -2.5f);
    setReal (processor, "releaseMs", 321.0f);
    setReal (processor, "warm", 1.0f);
    setReal (processor, "inputHpf", 120.0f);
    saveChunk ("edited_a");

    processor.switchToStateB();
    setReal (processor, "clampCeilDb", -6.0f);
    setReal (processor, "grit", 1.0f);
    setReal (processor, "bypassOn", 1.0f);
    saveChunk ("edited_b_active_bypassed");

    // The older form: the parameter tree itself as the chunk.
    if (auto xml = processor.apvts.copyState().createXml())
    {
        juce::MemoryBlock chunk;
        juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
        write (hostState, "tree_only", chunk.getData(), chunk.getSize());
    }

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto* name = BinaryData::namedResourceList[i];

        if (! EmbeddedResources::isPresetResourceName (name))
            continue;

        const auto data = EmbeddedResources::named (name);
        write (presetFile, name, data.bytes, (size_t) data.size);

        // The preset's settings, as the audio block target's parameters.
        const auto file = processor.presetStore->userFolder.getChildFile ("Seed.vrk");

        if (file.replaceWithData (data.bytes, (size_t) data.size) && processor.presetStore->loadPresetFile (file))
        {
            const auto seed = audioSeed (processor, 1 + (i & 1));
            write (audioBlock, name, seed.getData(), seed.getSize());
        }

        file.deleteFile();
    }

    const auto written = processor.presetStore->userFolder.getChildFile ("Written.vrk");

    if (processor.presetStore->writeStateToFile (written).code == 0)
        written.copyFileTo (presetFile.getChildFile ("written_by_the_store"));

    // Settings files as the rescale wrapper writes them, one per interface size.
    const auto settingsFile = corpus.getChildFile ("settings_file");
    settingsFile.createDirectory();

    for (const auto percent : vrkRescale::interfaceSizes)
        if (vrkRescale::writeStoredPercent ("Rescale-muROK", percent))
            vrkRescale::getSettingsFile ("Rescale-muROK")
                .copyFileTo (settingsFile.getChildFile ("percent_" + juce::String (percent)));

    std::cout << "seeds written to " << corpus.getFullPathName() << "\n";
    return 0;
}
