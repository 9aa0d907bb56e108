// murok-host: loads the muROK VST3 module as a host does and drives it from the command line.
//
//   murok-host [--plugin PATH] info
//   murok-host [--plugin PATH] process [--in IN.wav | --signal sine|noise|sweep] [--seconds S] [--rate HZ]
//              [--channels 1|2] [--block N] [--set ID=TEXT]... [--state-in F] [--state-out F] --out OUT.wav
//   murok-host [--plugin PATH] screenshot [--sizes 75,100,150,200] [--settle MS] [--set ID=TEXT]... --out-dir DIR
//   murok-host [--plugin PATH] play [--in IN.wav | --signal sine|noise|sweep] [--seconds S] [--channels 1|2]
//              [--block N] [--set ID=TEXT]...

#include "CommandLineApplication.h"
#include "EditorScreenshots.h"
#include "EditorSession.h"
#include "PluginHost.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// Every command-line option with its default. Parsing resolves file options against the working
// directory.
struct Options
{
    // Without --plugin, the bundle given by defaultBundle is used.
    juce::File plugin = murok::host::defaultBundle();
    juce::String command;
    juce::File in, out, stateIn, stateOut;
    juce::String signal = "sine";
    // rate is the rate the plug-in is loaded at and the rate of generated signals. For play,
    // seconds is how long to play, while the generated signal stays 4 seconds long.
    double seconds = 2.0, rate = 48000.0;
    int channels = 2, block = 512;
    juce::StringArray settings;
    juce::File outDir;
    // Comma-separated percents, turned into numbers in run.
    juce::String sizes = "75,100,150,200";
    int settleMs = 1500;
};

// Walks the arguments once. A known option takes the following argument as its value, the first
// bare word becomes the command, and any other argument is an error. It stops at the first error.
// Then it checks the command and the values each command needs, and returns whether error stayed
// empty.
bool parse (const juce::StringArray& args, Options& options, juce::String& error)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Takes the following argument and moves i past it. When none is left, it sets error and
        // returns an empty string, which the check at the end of the loop body catches.
        auto next = [&]() -> juce::String {
            if (i + 1 >= args.size())
            {
                error = arg + " needs a value";
                return {};
            }
            return args[++i];
        };
        // A relative path is taken inside the working directory; an absolute path stays as given.
        auto file = [&] { return juce::File::getCurrentWorkingDirectory().getChildFile (next()); };

        if (arg == "--plugin")
            options.plugin = file();
        else if (arg == "--in")
            options.in = file();
        else if (arg == "--out")
            options.out = file();
        else if (arg == "--state-in")
            options.stateIn = file();
        else if (arg == "--state-out")
            options.stateOut = file();
        else if (arg == "--signal")
            options.signal = next();
        else if (arg == "--seconds")
            options.seconds = next().getDoubleValue();
        else if (arg == "--rate")
            options.rate = next().getDoubleValue();
        else if (arg == "--channels")
            options.channels = next().getIntValue();
        else if (arg == "--block")
            options.block = next().getIntValue();
        else if (arg == "--set")
            options.settings.add (next());
        else if (arg == "--out-dir")
            options.outDir = file();
        else if (arg == "--sizes")
            options.sizes = next();
        else if (arg == "--settle")
            options.settleMs = next().getIntValue();
        else if (options.command.isEmpty() && ! arg.startsWith ("-"))
            options.command = arg;
        else
            error = "unknown argument: " + arg;

        if (error.isNotEmpty())
            return false;
    }

    // The command must be one of the four; for example, no command at all yields the usage text.
    // The limits on channels, block, rate and seconds then hold for every command, info included.
    if (! juce::StringArray { "info", "process", "screenshot", "play" }.contains (options.command))
        error =
            "usage: murok-host [--plugin PATH] info | process [options] --out OUT.wav | screenshot [options] --out-dir DIR"
            " | play [options]";
    else if (options.command == "screenshot" && options.outDir == juce::File())
        error = "screenshot needs --out-dir";
    else if (options.command == "process" && options.out == juce::File())
        error = "process needs --out";
    else if (options.channels < 1 || options.channels > 2 || options.block < 1 || options.rate <= 0.0
             || options.seconds <= 0.0)
        error = "channels must be 1 or 2; block, rate and seconds positive";

    return error.isEmpty();
}

// Shows a disabled bus as "disabled" rather than with the channel set's own description.
juce::String layoutName (const juce::AudioChannelSet& set)
{
    return set.isDisabled() ? juce::String ("disabled") : set.getDescription();
}

// Prints the plug-in's description and its buses. For each parameter it prints the id (or "(host)"
// when the id matches none of the plug-in's own), the name, the group, the default as text, the
// unit label, and the text at five points of the normalised range.
void printInfo (juce::AudioPluginInstance& plugin, const juce::PluginDescription& description)
{
    std::cout << "name: " << description.name << "\n"
              << "manufacturer: " << description.manufacturerName << "\n"
              << "version: " << description.version << "\n"
              << "category: " << description.category << "\n"
              << "format: " << description.pluginFormatName << "\n"
              << "instrument: " << (description.isInstrument ? "yes" : "no") << "\n"
              << "midi in/out: " << (plugin.acceptsMidi() ? "yes" : "no") << "/"
              << (plugin.producesMidi() ? "yes" : "no") << "\n"
              << "tail seconds: " << plugin.getTailLengthSeconds() << "\n";

    for (auto isInput : { true, false })
        for (int i = 0; i < plugin.getBusCount (isInput); ++i)
            if (auto* bus = plugin.getBus (isInput, i))
                std::cout << (isInput ? "input bus: " : "output bus: ") << bus->getName() << " ("
                          << layoutName (bus->getCurrentLayout()) << ")\n";

    std::cout << "parameters: " << plugin.getParameters().size() << "\n";

    for (auto* parameter : plugin.getParameters())
    {
        const auto id = murok::host::parameterIdOf (*parameter);
        std::cout << "  " << (id.isEmpty() ? juce::String ("(host)") : id) << " | " << parameter->getName (64) << " | "
                  << murok::host::groupOf (plugin, *parameter) << " | default "
                  << parameter->getText (parameter->getDefaultValue(), 64) << " | " << parameter->getLabel() << " |";

        for (auto n : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
            std::cout << " " << parameter->getText (n, 64) << ";";

        std::cout << "\n";
    }
}

// Each "ID=TEXT" set as a user would type it; says which one failed.
bool applySettings (juce::AudioPluginInstance& plugin, const juce::StringArray& settings)
{
    // Splits at the first '=': "drive=3 dB" gives id "drive" and text "3 dB". Without '=', the
    // whole string is taken as the id and the text is empty.
    for (const auto& setting : settings)
    {
        const auto id = setting.upToFirstOccurrenceOf ("=", false, false);

        // Only an unknown id fails; text that does not parse still sets whatever value the
        // parameter's own parser makes of it.
        if (! murok::host::setParameterFromText (plugin, id, setting.fromFirstOccurrenceOf ("=", false, false)))
            return (std::cerr << "unknown parameter: " << id << "\n", false);
    }

    return true;
}

// The input: a wav file, or a signal of the given length.
bool readInput (const Options& options, double seconds, juce::AudioBuffer<float>& audio, double& rate,
                juce::String& error)
{
    // Starts at the --rate value; readWav replaces it with the file's own rate.
    rate = options.rate;

    if (options.in != juce::File())
        return murok::host::readWav (options.in, audio, rate, error);

    // Length is seconds times rate, truncated: 2 s at 48000 Hz gives 96000 samples.
    audio = murok::host::makeSignal (options.signal, options.channels, (int) (seconds * rate), rate);
    return true;
}

// Steps in order: input, bus layout, saved state, --set values, prepare, process in place,
// release, write the WAV, report, then save the state. The settings come after the state, so --set
// wins over loaded state, and the saved state includes them.
int process (juce::AudioPluginInstance& plugin, const Options& options)
{
    juce::String error;
    juce::AudioBuffer<float> audio;
    double rate = 0.0;

    if (! readInput (options, options.seconds, audio, rate, error))
        return (std::cerr << error << "\n", 1);

    // A WAV file can bring more channels than the plug-in's mono or stereo layout.
    if (audio.getNumChannels() > 2)
        return (std::cerr << "muROK takes mono or stereo\n", 1);

    if (! murok::host::setChannels (plugin, audio.getNumChannels()))
        return (std::cerr << "the plug-in refused " << audio.getNumChannels() << " channels\n", 1);

    if (options.stateIn != juce::File())
    {
        juce::MemoryBlock state;

        if (! options.stateIn.loadFileAsData (state))
            return (std::cerr << "cannot read " << options.stateIn.getFullPathName() << "\n", 1);

        plugin.setStateInformation (state.getData(), (int) state.getSize());
    }

    if (! applySettings (plugin, options.settings))
        return 1;

    // Prepared at the input's rate, which for a WAV file can differ from the rate the plug-in was
    // loaded at.
    plugin.prepareToPlay (rate, options.block);
    murok::host::processInBlocks (plugin, audio, options.block);
    plugin.releaseResources();

    if (! murok::host::writeWav (options.out, audio, rate, error))
        return (std::cerr << error << "\n", 1);

    // The peak is printed in dBFS, with silence floored at -100.
    std::cout << "processed " << audio.getNumSamples() << " samples, " << audio.getNumChannels() << " channel(s) at "
              << rate << " Hz; peak "
              << juce::Decibels::gainToDecibels (audio.getMagnitude (0, audio.getNumSamples()), -100.0f)
              << " dBFS\nwrote " << options.out.getFullPathName() << "\n";

    if (options.stateOut != juce::File())
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);

        if (! options.stateOut.replaceWithData (state.getData(), state.getSize()))
            return (std::cerr << "cannot write " << options.stateOut.getFullPathName() << "\n", 1);

        std::cout << "state (" << state.getSize() << " bytes) in " << options.stateOut.getFullPathName() << "\n";
    }

    return 0;
}

// Parse errors and unknown parameters exit with 2; load, input and write failures exit with 1. The
// plug-in is loaded at --rate and --block for every command, info included.
int run (const juce::StringArray& args)
{
    Options options;
    juce::String error;

    if (! parse (args, options, error))
        return (std::cerr << error << "\n", 2);

    auto loaded = murok::host::loadPlugin (options.plugin, options.rate, options.block);

    if (loaded.instance == nullptr)
        return (std::cerr << "cannot load the plug-in: " << loaded.error << "\n", 1);

    if (options.command == "info")
    {
        printInfo (*loaded.instance, loaded.description);
        return 0;
    }

    if (options.command == "screenshot")
    {
        if (! applySettings (*loaded.instance, options.settings))
            return 2;

        juce::Array<int> percents;
        // "75,100" gives 75 and 100; a token that is not a number gives 0.
        for (const auto& size : juce::StringArray::fromTokens (options.sizes, ",", {}))
            percents.add (size.getIntValue());
        return murok::host::writeEditorScreenshots (*loaded.instance, options.outDir, percents, options.settleMs);
    }

    if (options.command == "play")
    {
        if (! applySettings (*loaded.instance, options.settings))
            return 2;

        juce::AudioBuffer<float> audio;
        double rate = 0.0;
        // Here error is filled only by readInput; a refused channel layout prints the message with
        // no reason after it.
        if (! readInput (options, 4.0, audio, rate, error) || audio.getNumChannels() > 2
            || ! murok::host::setChannels (*loaded.instance, audio.getNumChannels()))
            return (std::cerr << "cannot play the input " << error << "\n", 1);

        return murok::host::playWithEditor (*loaded.instance, audio, rate, options.block, options.seconds);
    }

    // parse accepts only four commands, so this line serves process.
    return process (*loaded.instance, options);
}

} // namespace

// The application calls run from initialise and quits with its return value as the exit code.
START_JUCE_APPLICATION (murok::host::CommandLineApplication<run>)
