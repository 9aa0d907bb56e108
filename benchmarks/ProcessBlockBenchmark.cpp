// processBlock at 48 kHz, stereo and mono, for the settings that matter: transparent, the
// "Factory/Default" values, every stage on, and bypassed in 512- and 64-sample blocks. The input is
// a loud mix: noise at about -12 dBFS RMS with bursts to +8 dBFS every 250 ms. Prints nanoseconds
// per sample frame and the real-time factor, from the fastest of five repetitions, and, where
// valgrind is installed, callgrind's instructions per frame of processBlock.
//
// With --profile CASE [--blocks N] it only runs N blocks of one case (for example
// "EveryStageOn/Stereo"), for valgrind's callgrind or perf; --write FILE also writes every output
// sample there (raw floats), so that two builds can be compared bit for bit (the trafo's rate drift
// is seeded alike in every run).

#include "ScratchHome.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int burstPeriod = 12000; // 250 ms
constexpr int sourceLength = 16 * burstPeriod; // 4 s of source signal (a whole number of blocks), cycled through
constexpr int settleBlocks = 200;
constexpr int profileFrames = 300 * 512; // frames a callgrind count runs after settling

void set (MuROKAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Gains 0 dB, ceiling 0 dB, filters off, switches off, Modern, limiter Off, Stereo.
void transparent (MuROKAudioProcessor& p) { set (p, murok::ids::safeLimiterMode, 0.0f); }

// The parameter defaults, which are what "Factory/Default" holds.
void factoryDefault (MuROKAudioProcessor&) {}

void everyStageOn (MuROKAudioProcessor& p)
{
    using namespace murok::ids;

    for (auto* id : { warm, clara, trafo, tube, grit, fx })
        set (p, id, 1.0f);

    set (p, mode, 1.0f); // Vintage
    set (p, safeLimiterMode, 2.0f); // Aggro
    set (p, clampLinkMode, 1.0f); // Dual Mono
    set (p, inputHpf, 80.0f);
    set (p, inputLpf, 12000.0f);
    set (p, inGainDb, 6.0f);
    set (p, clampCeilDb, -6.0f);
    set (p, releaseMs, 80.0f);
}

void bypassed (MuROKAudioProcessor& p) { set (p, murok::ids::bypassOn, 1.0f); }

struct Setting
{
    const char* name;
    void (*configure) (MuROKAudioProcessor&);
    int blockSize;
};

constexpr Setting settings[] {
    { "Transparent", transparent, 512 },   { "FactoryDefault", factoryDefault, 512 },
    { "EveryStageOn", everyStageOn, 512 }, { "Bypassed", bypassed, 512 },
    { "Bypassed64", bypassed, 64 },
};

// A loud mix as the limiter meets it: uniform noise at -12 dBFS RMS, and every 250 ms a burst of
// 30 ms that peaks at +8 dBFS (5 ms rise, 20 ms hold, 5 ms fall).
juce::AudioBuffer<float> makeSource (int numChannels)
{
    juce::AudioBuffer<float> source (numChannels, sourceLength);
    juce::Random random (42);

    const double rms = std::pow (10.0, -12.0 / 20.0);
    const double noisePeak = rms * std::sqrt (3.0);
    const double burstGain = std::pow (10.0, 8.0 / 20.0) / noisePeak;
    const int rise = 240, hold = 960;

    for (int i = 0; i < sourceLength; ++i)
    {
        const int t = i % burstPeriod;
        double gain = 1.0;

        if (t < rise)
            gain += (burstGain - 1.0) * t / rise;
        else if (t < rise + hold)
            gain = burstGain;
        else if (t < 2 * rise + hold)
            gain += (burstGain - 1.0) * (2 * rise + hold - t) / rise;

        for (int ch = 0; ch < numChannels; ++ch)
            source.setSample (ch, i, static_cast<float> (gain * noisePeak * (random.nextDouble() * 2.0 - 1.0)));
    }

    return source;
}

// A prepared processor fed block after block from the source, as a host would feed it.
class Session
{
public:
    Session (const Setting& setting, int channels)
        : numChannels (channels),
          blockSize (setting.blockSize),
          source (makeSource (channels)),
          block (channels, blockSize)
    {
        const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor.setBusesLayout (layout);

        setting.configure (processor);
        processor.prepareToPlay (sampleRate, blockSize);

        // The trafo's rate drift is random; the same seed in every run keeps the output comparable.
        processor.chain.driftRandom.setSeed (19);
        processor.chain.driftCountdown = 0;

        // Let every ramp settle first.
        for (int i = 0; i < settleBlocks; ++i)
            processNextBlock();
    }

    int getBlockSize() const noexcept { return blockSize; }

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
    int numChannels, blockSize;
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
                                          [&setting, channels] (benchmark::State& state) {
                                              Session session (setting, channels);

                                              for (auto _ : state)
                                                  session.processNextBlock();

                                              state.SetItemsProcessed (state.iterations() * session.getBlockSize());
                                              state.counters["frames"] = session.getBlockSize();
                                          })
                ->MinTime (0.5)
                ->Repetitions (5)
                ->ReportAggregatesOnly (true)
                ->ComputeStatistics (
                    "min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); });
}

// Google Benchmark's table, then the figures that matter here: time per sample frame, how many
// times faster than real time and, where valgrind runs, instructions per frame.
class FrameReporter : public benchmark::ConsoleReporter
{
public:
    explicit FrameReporter (std::string self) : program (std::move (self)) {}

    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        // This machine is shared: the fastest of the repetitions is the one least disturbed.
        for (const auto& run : runs)
        {
            if (run.aggregate_name != "min")
                continue;

            const auto frames = run.counters.find ("frames");
            const double blockSize = frames != run.counters.end() ? frames->second.value : 512.0;
            const double seconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier (run.time_unit);
            const double nsPerFrame = seconds * 1.0e9 / blockSize;
            summary.push_back ({ run.run_name.function_name, nsPerFrame, (blockSize / sampleRate) / seconds, -1.0 });
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();

        if (countInstructions && valgrindAvailable())
            for (auto& line : summary)
                line.instructionsPerFrame = instructionsPerFrame (line.name);

        std::printf ("\n%-40s %12s %14s %12s\n", "case (48 kHz)", "ns/frame", "x real time", "instr/frame");

        for (const auto& line : summary)
        {
            std::printf ("%-40s %12.2f %14.0f", line.name.c_str(), line.nsPerFrame, line.realTimeFactor);

            if (line.instructionsPerFrame >= 0.0)
                std::printf (" %12.1f\n", line.instructionsPerFrame);
            else
                std::printf (" %12s\n", "-");
        }
    }

    bool countInstructions = true;

private:
    static bool valgrindAvailable() { return std::system ("valgrind --version > /dev/null 2>&1") == 0; }

    // Runs this program again under callgrind for one case, counting processBlock only; the
    // settling blocks are counted as well, so the frames are those of every block it processed.
    double instructionsPerFrame (const std::string& runName) const
    {
        const std::string prefix = "ProcessBlock/";
        const std::string name = runName.rfind (prefix, 0) == 0 ? runName.substr (prefix.size()) : runName;
        const int blockSize = blockSizeOf (name);

        if (blockSize <= 0)
            return -1.0;

        const int blocks = profileFrames / blockSize;
        const juce::File out = juce::File::createTempFile (".callgrind");
        const std::string command =
            "valgrind --tool=callgrind --callgrind-out-file='" + out.getFullPathName().toStdString()
            + "' --toggle-collect='MuROKAudioProcessor::processBlock*' '" + program + "' --profile '" + name
            + "' --blocks " + std::to_string (blocks) + " > /dev/null 2>&1";

        double result = -1.0;

        if (std::system (command.c_str()) == 0)
        {
            std::ifstream file (out.getFullPathName().toStdString());

            for (std::string line; std::getline (file, line);)
                if (line.rfind ("summary:", 0) == 0 || line.rfind ("totals:", 0) == 0)
                    result =
                        std::atof (line.c_str() + line.find (':') + 1) / (double (blocks + settleBlocks) * blockSize);
        }

        out.deleteFile();
        return result;
    }

    static int blockSizeOf (const std::string& name)
    {
        for (const auto& setting : settings)
            for (int channels : { 2, 1 })
                if (caseName (setting, channels) == name)
                    return setting.blockSize;

        return 0;
    }

    struct Line
    {
        std::string name;
        double nsPerFrame, realTimeFactor, instructionsPerFrame;
    };

    std::string program;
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
    bool countInstructions = true;

    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--no-callgrind") == 0)
            countInstructions = false;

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

    std::vector<char*> arguments;

    for (int i = 0; i < argc; ++i)
        if (std::strcmp (argv[i], "--no-callgrind") != 0)
            arguments.push_back (argv[i]);

    argc = static_cast<int> (arguments.size());
    argv = arguments.data();

    registerAll();
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    FrameReporter reporter (
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString());
    reporter.countInstructions = countInstructions;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    return murok::bench::runInScratchHome ([&] { return run (argc, argv); });
}
