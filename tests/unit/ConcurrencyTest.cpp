// The threads a host runs at once: automation and audio on an audio thread, state save and
// restore on a host thread, A/B switches and poller ticks on the message thread, and values written
// on one thread while another runs blocks. Built with ThreadSanitizer (scripts/tsan.sh) this reports
// any data race; in every build it finds deadlocks and values that never reach the chain.

#include "engine/parameters/ParameterTable.h"
#include "engine/processor/MuROKAudioProcessor.h"

#include "support/MessageLoopWaits.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace
{
using namespace murok;
using namespace murok::test;

TEST (Concurrency, AutomationStateCallsAndSwitchesRunTogetherWithoutRacesOrDeadlocks)
{
    MuROKAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    const auto deadline = juce::Time::getMillisecondCounter() + 1500;

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        auto* gain = processor.apvts.getParameter ("inGainDb");
        auto* grit = processor.apvts.getParameter ("grit");
        float phase = 0.0f;

        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, std::sin (phase += 0.05f));

            gain->setValueNotifyingHost (0.5f + 0.4f * std::sin (phase));
            grit->setValueNotifyingHost (phase > 100.0f ? 1.0f : 0.0f);
            processor.processBlock (buffer, midi);
        }
    });

    std::thread host ([&] {
        while (running)
        {
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
        }
    });

    for (int round = 0; juce::Time::getMillisecondCounter() < deadline; ++round)
    {
        if (round % 2 == 0)
            processor.switchToStateB();
        else
            processor.switchToStateA();

        processor.copyState (round % 2, 1 - round % 2);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    running = false;
    audio.join();
    host.join();
    processor.releaseResources();

    EXPECT_GT (processor.stateRevision.load(), 0);
}

//==============================================================================
constexpr double rate = 48000.0;
constexpr int blockSize = 64;

using Targets = std::array<double, 2>;

Targets gainOf (double db) { return { std::pow (10.0, db / 20.0) }; }
Targets amountOf (double value) { return { value }; }
Targets processingAmountOf (double bypassOn) { return { 1.0 - bypassOn }; }
double releaseCoefficientOf (double seconds) { return std::exp (-1.0 / (seconds * rate)); }
Targets releaseOf (double ms) { return { releaseCoefficientOf (ms / 1000.0) }; }

// A cutoff and the filter fully on.
Targets filterOnAt (double hz) { return { hz, 1.0 }; }

// The limiter on or off, and its release: 10 ms in Aggro, else 150 ms.
Targets limiterIn (double mode) { return { mode > 0.5 ? 1.0 : 0.0, releaseCoefficientOf (mode > 1.5 ? 0.01 : 0.15) }; }

// A parameter, the two values the writer takes it to in turn, and the targets its smoothed values
// take for a value (in the order of its row in the parameter table), worked out from what the
// value means.
struct WrittenParameter
{
    const char* id;
    std::array<float, 2> values;
    Targets (*targets) (double value);
};

const WrittenParameter writtenParameters[] {
    { "inGainDb", { -12.0f, 6.0f }, gainOf },
    { "outGainDb", { -6.0f, 9.0f }, gainOf },
    { "bypassOn", { 1.0f, 0.0f }, processingAmountOf },
    { "clampCeilDb", { -3.0f, -20.0f }, gainOf },
    { "releaseMs", { 5.0f, 800.0f }, releaseOf },
    // Cutoffs that keep the filters on: an off filter's cutoff keeps whatever target it had.
    { "inputHpf", { 2000.0f, 40.0f }, filterOnAt },
    { "inputLpf", { 3000.0f, 15000.0f }, filterOnAt },
    { "safeLimiterMode", { 2.0f, 0.0f }, limiterIn }, // Aggro, Off
    { "clampLinkMode", { 1.0f, 0.0f }, amountOf },
    { "warm", { 1.0f, 0.0f }, amountOf },
    { "clara", { 1.0f, 0.0f }, amountOf },
    { "mode", { 1.0f, 0.0f }, amountOf },
    { "trafo", { 1.0f, 0.0f }, amountOf },
    { "tube", { 1.0f, 0.0f }, amountOf },
    { "grit", { 1.0f, 0.0f }, amountOf },
    { "fx", { 1.0f, 0.0f }, amountOf },
};

constexpr size_t numWritten = std::size (writtenParameters);
using WrittenValues = std::array<float, numWritten>;

const ParameterFacts* factsOf (const char* id)
{
    for (const auto& facts : parameterTable)
        if (std::strcmp (facts.id, id) == 0)
            return &facts;

    return nullptr;
}

struct Mismatch
{
    int round = 0;
    const char* id = nullptr;
    double target = 0.0, expected = 0.0;
};

// The first smoothed value whose target is not what the values last written ask for.
std::optional<Mismatch> firstMismatch (SignalChain& chain, const WrittenValues& written)
{
    std::optional<Mismatch> found;

    for (size_t i = 0; i < numWritten && ! found; ++i)
    {
        const auto& row = writtenParameters[i];
        const auto expected = row.targets (written[i]);
        const auto& smoothing = factsOf (row.id)->smoothing;

        for (size_t j = 0; j < smoothing.size() && ! found; ++j)
            chain.ramps.visit (smoothing[j].buffer, [&] (const auto& value) {
                const double target = value.getTargetValue();

                if (std::abs (target - expected[j]) > 1.0e-5 * std::max (1.0, std::abs (expected[j])))
                    found = Mismatch { 0, row.id, target, expected[j] };
            });
    }

    return found;
}

bool spinUntil (const std::function<bool()>& done, juce::uint32 deadline)
{
    while (! done())
    {
        if ((juce::int32) (juce::Time::getMillisecondCounter() - deadline) >= 0)
            return done();

        std::this_thread::yield();
    }

    return true;
}

// A block reads the raw values only after the value-tree state's listener flags a change, and
// the audio thread clears that flag before it reads. A host thread writes runs of parameters while
// the audio thread runs blocks; once a run is written, the next whole block must leave every
// target at what the values now ask for. A value stored while a block reads, whose flag that same
// block consumes, would stay unread until some other value changes.
TEST (Concurrency, EveryValueWrittenWhileBlocksRunReachesTheRampTargets)
{
    ASSERT_EQ (numWritten, (size_t) numParameterFacts);

    for (const auto& row : writtenParameters)
    {
        ASSERT_NE (factsOf (row.id), nullptr) << row.id;
        ASSERT_NE (row.targets (row.values[0]), row.targets (row.values[1])) << row.id;
    }

    MuROKAudioProcessor processor;
    WrittenValues written; // handed between the threads by the two round counters

    // Every parameter starts at its second value, where the writer's first write moves it from.
    for (size_t i = 0; i < numWritten; ++i)
    {
        setParameter (processor, writtenParameters[i].id, writtenParameters[i].values[1]);
        written[i] = processor.apvts.getRawParameterValue (writtenParameters[i].id)->load();
    }

    processor.prepareToPlay (rate, blockSize);

    // Runs from every start and of every length, eight times over: a value lost while a block reads
    // shows in only a few rounds in a thousand.
    constexpr int rounds = (int) (numWritten * numWritten * 8);
    std::atomic<int> loopsBegun { 0 }, blocksBegun { 0 }, published { 0 }, checked { 0 };
    std::atomic<bool> stop { false }, timedOut { false };

    std::optional<Mismatch> mismatch;
    int mismatchedRounds = 0;

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        float phase = 0.0f;

        while (! stop.load())
        {
            const int round = published.load (std::memory_order_acquire);
            loopsBegun.fetch_add (1);

            for (int i = 0; i < blockSize; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.5f * std::sin (phase += 0.05f));

            blocksBegun.fetch_add (1);
            processor.processBlock (buffer, midi);

            // Between callbacks a real audio thread waits; on a single core the writer runs then.
            if (round == checked.load (std::memory_order_relaxed))
            {
                std::this_thread::yield();
                continue;
            }

            if (auto found = firstMismatch (processor.chain, written))
            {
                ++mismatchedRounds;

                if (! mismatch)
                {
                    mismatch = found;
                    mismatch->round = round;
                }
            }

            checked.store (round, std::memory_order_release);
        }
    });

    std::thread host ([&] {
        std::array<int, numWritten> writes {};
        const auto waitFor = [&] (const std::function<bool()>& done) {
            if (spinUntil (done, juce::Time::getMillisecondCounter() + (juce::uint32) defaultDeadlineMs))
                return true;

            timedOut = true;
            return false;
        };

        for (int round = 1; round <= rounds; ++round)
        {
            // Every other sweep starts its runs as the audio thread calls processBlock, the rest a little
            // before, as it fills the buffer: a run's last value lands before, during or after the
            // block's read, depending on the run's length.
            auto& begun = ((size_t) round / numWritten / numWritten) % 2 == 0 ? loopsBegun : blocksBegun;
            const int before = begun.load();

            if (! waitFor ([&] { return begun.load() != before; }))
                return;

            const auto start = (size_t) round % numWritten;
            const auto length = 1 + ((size_t) round / numWritten) % numWritten;

            for (size_t k = 0; k < length; ++k)
            {
                const auto i = (start + k) % numWritten;
                const auto& row = writtenParameters[i];
                const float value = row.values[(size_t) (writes[i]++ % 2)];

                // Both ways a host's value arrives: through setValueNotifyingHost, and as JUCE's
                // VST3 wrapper does it.
                if (round % 2 == 0)
                    setParameter (processor, row.id, value);
                else
                    setAsTheHostDoes (processor, row.id, value);

                const auto* parameter = processor.apvts.getParameter (row.id);
                written[i] = parameter->convertFrom0to1 (parameter->convertTo0to1 (value));
            }

            published.store (round, std::memory_order_release);

            if (! waitFor ([&] { return checked.load (std::memory_order_acquire) == round; }))
                return;
        }
    });

    host.join();
    stop = true;
    audio.join();
    processor.releaseResources();

    ASSERT_FALSE (timedOut.load()) << "the audio thread stopped running blocks at round " << checked.load();
    EXPECT_EQ (checked.load(), rounds);
    EXPECT_EQ (mismatchedRounds, 0) << "first at round " << mismatch->round << ": " << mismatch->id << "'s target is "
                                    << mismatch->target << ", the values written ask for " << mismatch->expected;
}
} // namespace
