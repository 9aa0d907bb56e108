// processBlock at 48 kHz in 512-sample blocks, stereo and mono, for the settings that matter:
// transparent, the "Factory/Default" values, every stage on, and bypassed. Prints nanoseconds per
// sample frame and the real-time factor, from the fastest of five repetitions.
//
// With --profile CASE [--blocks N] it only runs N blocks of one case (for example
// "EveryStageOn/Stereo"), for valgrind's callgrind or perf; --write FILE also writes every output
// sample there (raw floats), so that two builds can be compared bit for bit.

#include "engine/MuROKAudioProcessor.h"
#include "engine/ParameterIds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int sourceLength = 1 << 17;  // about 2.7 s of source signal, cycled through

void set (MuROKAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Gains 0 dB, ceiling 0 dB, filters off, switches off, Modern, limiter Off, Stereo.
void transparent (MuROKAudioProcessor& p)
{
    set (p, murok::ids::safeLimiterMode, 0.0f);
}

// The parameter defaults, which are what "Factory/Default" holds.
void factoryDefault (MuROKAudioProcessor&) {}

void everyStageOn (MuROKAudioProcessor& p)
{
    using namespace murok::ids;

    for (auto* id : { warm, clara, trafo, tube, grit, fx })
        set (p, id, 1.0f);

    set (p, mode, 1.0f);             // Vintage
    set (p, safeLimiterMode, 2.0f);  // Aggro
    set (p, clampLinkMode, 1.0f);    // Dual Mono
    set (p, inputHpf, 80.0f);
    set (p, inputLpf, 12000.0f);
    set (p, inGainDb, 6.0f);
    set (p, clampCeilDb, -6.0f);
    set (p, releaseMs, 80.0f);
}

void bypassed (MuROKAudioProcessor& p)
{
    set (p, murok::ids::bypassOn, 1.0f);
}

struct Setting
{
    const char* name;
    void (*configure) (MuROKAudioProcessor&);
};

constexpr Setting settings[] {
    { "Transparent", transparent },
    { "FactoryDefault", factoryDefault },
    { "EveryStageOn", everyStageOn },
    { "Bypassed", bypassed },
};

// Programme-like material: a few partials with a slow level movement and some noise, peaking
// around -3 dBFS, so that the clamp and the limiter have work to do.
juce::AudioBuffer<float> makeSource (int numChannels)
{
    juce::AudioBuffer<float> source (numChannels, sourceLength);
    juce::Random random (42);

    for (int i = 0; i < sourceLength; ++i)
    {
        const double t = i / sampleRate;
        const double envelope = 0.55 + 0.35 * std::sin (juce::MathConstants<double>::twoPi * 1.7 * t);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const double partials = std::sin (juce::MathConstants<double>::twoPi * (110.0 + 3.0 * ch) * t)
                                  + 0.5 * std::sin (juce::MathConstants<double>::twoPi * 1234.0 * t)
                                  + 0.25 * std::sin (juce::MathConstants<double>::twoPi * 5021.0 * t);
            const double noise = 0.2 * (random.nextDouble() * 2.0 - 1.0);
            source.setSample (ch, i, static_cast<float> (0.4 * envelope * partials + noise * envelope));
        }
    }

    return source;
}

// A prepared processor fed block after block from the source, as a host would feed it.
class Session
{
public:
    Session (const Setting& setting, int channels)
        : numChannels (channels), source (makeSource (channels)), block (channels, blockSize)
    {
        const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor.setBusesLayout (layout);

        setting.configure (processor);
        processor.prepareToPlay (sampleRate, blockSize);

        // Let every ramp settle first.
        for (int i = 0; i < 200; ++i)
            processNextBlock();
    }

    void processNextBlock (std::FILE* output = nullptr)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            block.copyFrom (ch, 0, source, ch, position, blockSize);

        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        position = (position + blockSize) % sourceLength;

        if (output != nullptr)
            for (int ch = 0; ch < numChannels; ++ch)
                std::fwrite (block.getReadPointer (ch), sizeof (float), blockSize, output);
    }

private:
    MuROKAudioProcessor processor;
    int numChannels;
    juce::AudioBuffer<float> source, block;
    juce::MidiBuffer midi;
    int position = 0;
};

std::string caseName (const Setting& setting, int channels)
{
    return std::string (setting.name) + (channels == 2 ? "/Stereo" : "/Mono");
}

void registerAll()
{
    for (const auto& setting : settings)
        for (int channels : { 2, 1 })
            benchmark::RegisterBenchmark (("ProcessBlock/" + caseName (setting, channels)).c_str(),
                                          [&setting, channels] (benchmark::State& state)
                                          {
                                              Session session (setting, channels);

                                              for (auto _ : state)
                                                  session.processNextBlock();

                                              state.SetItemsProcessed (state.iterations() * blockSize);
                                          })
                ->MinTime (0.5)
                ->Repetitions (5)
                ->ReportAggregatesOnly (true)
                ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
}

// Google Benchmark's table, then the figures that matter here: time per sample frame and how many
// times faster than real time.
class FrameReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        // This machine is shared: the fastest of the repetitions is the one least disturbed.
        for (const auto& run : runs)
        {
            if (run.aggregate_name != "min")
                continue;

            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier (run.time_unit);
            const double nsPerFrame = seconds * 1.0e9 / blockSize;
            summary.push_back ({ run.run_name.function_name, nsPerFrame, (blockSize / sampleRate) / seconds });
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf ("\n%-40s %12s %14s\n", "case (48 kHz, 512-sample blocks)", "ns/frame", "x real time");

        for (const auto& line : summary)
            std::printf ("%-40s %12.2f %14.0f\n", line.name.c_str(), line.nsPerFrame, line.realTimeFactor);
    }

private:
    struct Line
    {
        std::string name;
        double nsPerFrame, realTimeFactor;
    };

    std::vector<Line> summary;
};

int runProfile (const std::string& name, int blocks, const char* outputPath)
{
    for (const auto& setting : settings)
        for (int channels : { 2, 1 })
            if (caseName (setting, channels) == name)
            {
                Session session (setting, channels);
                std::FILE* output = outputPath != nullptr ? std::fopen (outputPath, "wb") : nullptr;

                if (outputPath != nullptr && output == nullptr)
                    return 1;

                for (int i = 0; i < blocks; ++i)
                    session.processNextBlock (output);

                return output != nullptr && std::fclose (output) != 0 ? 1 : 0;
            }

    std::fprintf (stderr, "unknown case %s\n", name.c_str());
    return 1;
}

int run (int argc, char** argv)
{
    const char* profile = nullptr;
    const char* outputPath = nullptr;
    int blocks = 1000;

    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp (argv[i], "--profile") == 0)
            profile = argv[i + 1];
        else if (std::strcmp (argv[i], "--blocks") == 0)
            blocks = std::atoi (argv[i + 1]);
        else if (std::strcmp (argv[i], "--write") == 0)
            outputPath = argv[i + 1];
    }

    if (profile != nullptr)
        return runProfile (profile, blocks, outputPath);

    registerAll();
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    FrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Building a processor installs the factory presets: keep them out of the user's own folders.
    std::string home = "/tmp/murok-benchmark-home-XXXXXX";

    if (mkdtemp (home.data()) == nullptr)
        return 1;

    setenv ("HOME", home.c_str(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = run (argc, argv);
    }

    juce::File (home).deleteRecursively();
    return result;
}
