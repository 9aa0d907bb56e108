/*
 * Hosts the built VST3 through JUCE. It finds and loads the bundle, maps the plug-in's parameter
 * ids to hosted parameters, sets the bus layout, processes buffers block by block, makes test
 * signals, and reads and writes WAV files. Parameter lookup goes through vst3IdFor: hosted
 * parameters report a numeric VST3 id as text, and the plug-in's string ids are turned into that
 * number the same way, so findParameter and parameterIdOf are lookups in opposite directions.
 * Everything after loadPlugin works on the instance it returns.
 */
#include "PluginHost.h"

#include "engine/parameters/ParameterIds.h"

namespace murok::host
{
// The build may define the bundle path; otherwise it is muROK.vst3 in ~/.vst3.
juce::File defaultBundle()
{
#ifdef MUROK_BUILT_VST3_BUNDLE
    return juce::File (MUROK_BUILT_VST3_BUNDLE);
#else
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/muROK.vst3");
#endif
}

LoadResult loadPlugin (const juce::File& bundle, double sampleRate, int blockSize)
{
    LoadResult result;

    if (! bundle.exists())
    {
        result.error = "no plug-in at " + bundle.getFullPathName();
        return result;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Only the first plug-in type found in the bundle is used.
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        result.error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return result;
    }

    result.description = *types.getFirst();
    // On failure, createInstanceFromDescription leaves the instance null and puts the reason in
    // result.error.
    result.instance = format.createInstanceFromDescription (result.description, sampleRate, blockSize, result.error);
    return result;
}

// Masking clears the sign bit, so a hash of -5 (0xfffffffb) becomes 0x7ffffffb, printed as
// 2147483643.
juce::String vst3IdFor (const juce::String& parameterId)
{
    // JUCE's VST3 wrapper numbers string identifiers by their hash, kept positive for older hosts.
    return juce::String (parameterId.hashCode() & 0x7fffffff);
}

// Linear search over the hosted parameters; any that are not HostedAudioProcessorParameter are
// skipped. Returns null when no id matches.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& parameterId)
{
    const auto wanted = vst3IdFor (parameterId);

    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (hosted->getParameterID() == wanted)
                return parameter;

    return nullptr;
}

juce::String parameterIdOf (const juce::AudioProcessorParameter& parameter)
{
    // The reverse lookup can only name ids listed in rawParamOrder; for any other parameter it
    // returns empty.
    if (auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter))
        for (auto* id : murok::ids::rawParamOrder)
            if (hosted->getParameterID() == vst3IdFor (id))
                return id;

    return {};
}

juce::String groupOf (juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter& parameter)
{
    // Takes the first group that holds the parameter, or empty when it is in none. The const_cast
    // is there because getGroupsForParameter takes a non-const pointer.
    if (auto* group = plugin.getParameterTree()
                          .getGroupsForParameter (const_cast<juce::AudioProcessorParameter*> (&parameter))
                          .getFirst())
        return group->getName();

    return {};
}

bool setParameterNormalised (juce::AudioPluginInstance& plugin, const juce::String& parameterId, float normalised)
{
    auto* parameter = findParameter (plugin, parameterId);

    if (parameter == nullptr)
        return false;

    // The value is passed as given, on the parameter's normalised scale.
    parameter->setValueNotifyingHost (normalised);
    return true;
}

bool setParameterFromText (juce::AudioPluginInstance& plugin, const juce::String& parameterId, const juce::String& text)
{
    auto* parameter = findParameter (plugin, parameterId);

    if (parameter == nullptr)
        return false;

    // The text goes through the parameter's own text parser, so it is read as the plug-in shows
    // values.
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
    return true;
}

bool setChannels (juce::AudioPluginInstance& plugin, int numChannels)
{
    // One channel gives mono and two give stereo. One input bus and one output bus get the same
    // set, and the result tells whether the plug-in accepted the layout.
    const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    return plugin.setBusesLayout (layout);
}

void processInBlocks (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;

    // Full blocks, then a shorter last one: 1000 samples with blocks of 512 give 512 and then 488.
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        // This buffer refers to audio's own memory from start onward, so the plug-in processes
        // audio in place.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
        plugin.processBlock (block, midi);
        // Cleared so that MIDI the plug-in wrote does not reach the next block.
        midi.clear();
    }
}

juce::AudioBuffer<float> makeSignal (const juce::String& kind, int numChannels, int numSamples, double sampleRate)
{
    juce::AudioBuffer<float> audio (numChannels, numSamples);
    // A fixed seed makes the noise the same on every run.
    juce::Random random (1234);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = (double) i / sampleRate;
        float value = 0.0f;

        if (kind == "noise")
            value = random.nextFloat() * 2.0f - 1.0f;
        else if (kind == "sweep") // 20 Hz to 20 kHz, logarithmic, over the whole signal
        {
            // The phase is 2π·20·T/k·(e^(k·t/T) − 1). Its rate of change is 2π·20·e^(k·t/T), so
            // the frequency climbs from 20 Hz at t = 0 to 20·1000 = 20 kHz at t = T.
            const auto duration = (double) numSamples / sampleRate;
            const auto k = std::log (1000.0);
            value = (float) std::sin (juce::MathConstants<double>::twoPi * 20.0 * duration / k
                                      * (std::exp (k * t / duration) - 1.0));
        }
        else // a 1 kHz sine at full scale: loud enough to make the limiter work
            value = (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * t);

        // Every channel gets the same sample.
        for (int ch = 0; ch < numChannels; ++ch)
            audio.setSample (ch, i, value);
    }

    return audio;
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate, juce::String& error)
{
    juce::WavAudioFormat wav;
    // The reader is given ownership of the input stream.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
    {
        error = "cannot read " + file.getFullPathName() + " as WAV";
        return false;
    }

    // The buffer is sized to the whole file; the sample count is cast to int.
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error)
{
    // Deleted first because the output stream writes on from the end of an existing file.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());

    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
    {
        error = "cannot write WAV to " + file.getFullPathName();
        return false;
    }

    // Ownership passes to the writer only once it exists; if creating it fails, the unique_ptr
    // still deletes the stream.
    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
} // namespace murok::host
