// The audio thread never allocates: every allocation and release of this test program goes through
// the counting replacements of malloc and friends below, and processBlock must leave the count at
// zero through bypass changes, toggles, mode switches and declicks, and so must the parameter
// changes themselves, which a host applies on the audio thread, also while an editor listens.
//
// Sanitizer builds bring their own malloc, so there the replacements are left out and the test skips.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"

#include "support/ProcessorDriving.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <pthread.h>
#include <thread>

// g++ says so with __SANITIZE_*__, clang only through __has_feature: miss one and malloc would go
// to glibc while ASan's free takes it back (glibc then aborts in free with an invalid pointer).
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define MUROK_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define MUROK_UNDER_SANITIZER 1
#endif

#if defined(MUROK_UNDER_SANITIZER)
#define MUROK_COUNTS_ALLOCATIONS 0
#else
#define MUROK_COUNTS_ALLOCATIONS 1
#endif

namespace
{
// Only the thread that asked is counted, so that JUCE's timer and message threads do not interfere.
std::atomic<bool> countingEnabled { false };
pthread_t countingThread {};
std::atomic<long> allocationCount { 0 };

// Unused under a sanitizer, which owns malloc.
[[maybe_unused]] void noteAllocatorCall() noexcept
{
    // pthread_self is only asked once a test has switched counting on, long after start-up.
    if (countingEnabled.load (std::memory_order_relaxed) && pthread_equal (pthread_self(), countingThread))
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}

class AllocationCounter
{
public:
    AllocationCounter()
    {
        countingThread = pthread_self();
        allocationCount = 0;
        countingEnabled = true;
    }

    ~AllocationCounter() { countingEnabled = false; }

    long count() const { return allocationCount.load(); }
};
} // namespace

#if MUROK_COUNTS_ALLOCATIONS
// glibc's own allocator under its internal names.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    void* malloc (size_t size)
    {
        noteAllocatorCall();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocatorCall();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        noteAllocatorCall();
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocatorCall();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocatorCall();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocatorCall();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr || size == 0 ? 0 : ENOMEM;
    }

    void free (void* pointer)
    {
        if (pointer != nullptr)
            noteAllocatorCall();

        __libc_free (pointer);
    }
}
#endif

namespace
{
using namespace murok;
using namespace murok::test;

TEST (AudioThreadAllocations, TheCounterSeesEveryKindOfAllocation)
{
    if (! MUROK_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "a sanitizer owns malloc in this build";

    // Through a volatile pointer, so that the optimiser cannot drop the pairs.
    static void* volatile sink = nullptr;
    long seen = 0;
    {
        AllocationCounter counter;
        sink = new int (1);
        delete static_cast<int*> (sink);
        sink = std::malloc (16);
        std::free (sink);
        juce::HeapBlock<float> block (64);
        sink = block.get();
        seen = counter.count();
    }

    EXPECT_GE (seen, 5);
}

struct Change
{
    const char* what;
    std::function<void (MuROKAudioProcessor&)> apply;
};

TEST (AudioThreadAllocations, ProcessBlockNeverAllocatesOrFrees)
{
    if (! MUROK_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "a sanitizer owns malloc in this build";

    const auto set = [] (const char* id, float value) {
        return [id, value] (MuROKAudioProcessor& p) { setParameter (p, id, value); };
    };

    const Change changes[] {
        { "bypass on", set (ids::bypassOn, 1.0f) },
        { "bypass off", set (ids::bypassOn, 0.0f) },
        { "every stage on",
          [] (MuROKAudioProcessor& p) {
              for (auto* id : { ids::warm, ids::clara, ids::trafo, ids::tube, ids::grit, ids::fx })
                  setParameter (p, id, 1.0f);
          } },
        { "Vintage", set (ids::mode, 1.0f) },
        { "Aggro", set (ids::safeLimiterMode, 2.0f) },
        { "Dual Mono", set (ids::clampLinkMode, 1.0f) },
        { "filters in",
          [] (MuROKAudioProcessor& p) {
              setParameter (p, ids::inputHpf, 150.0f);
              setParameter (p, ids::inputLpf, 5000.0f);
          } },
        { "gains and ceiling",
          [] (MuROKAudioProcessor& p) {
              setParameter (p, ids::inGainDb, 18.0f);
              setParameter (p, ids::outGainDb, 6.0f);
              setParameter (p, ids::clampCeilDb, -9.0f);
              setParameter (p, ids::releaseMs, 900.0f);
          } },
        { "declick", [] (MuROKAudioProcessor& p) { p.requestDeclick(); } },
        { "developer values",
          [] (MuROKAudioProcessor& p) {
              p.devStageOne = 2;
              p.devSvfOff = 1;
          } },
        { "grit and fx off and on again",
          [] (MuROKAudioProcessor& p) {
              setParameter (p, ids::grit, 0.0f);
              setParameter (p, ids::fx, 0.0f);
          } },
        { "back on",
          [] (MuROKAudioProcessor& p) {
              setParameter (p, ids::grit, 1.0f);
              setParameter (p, ids::fx, 1.0f);
              p.devSvfOff = 0;
          } },
        { "Stereo, Safe, Modern",
          [] (MuROKAudioProcessor& p) {
              setParameter (p, ids::clampLinkMode, 0.0f);
              setParameter (p, ids::safeLimiterMode, 1.0f);
              setParameter (p, ids::mode, 0.0f);
          } },
        { "bypass on again", set (ids::bypassOn, 1.0f) },
    };

    for (int channels : { 2, 1 })
    {
        MuROKAudioProcessor processor;
        ASSERT_TRUE (setChannels (processor, channels));
        processor.prepareToPlay (48000.0, 512);

        const auto signal = fullScaleNoise (512);
        juce::AudioBuffer<float> block (channels, 512);
        juce::MidiBuffer midi;

        // Blocks of every length a host may send; one longer than the capacity with each bypass change.
        juce::AudioBuffer<float> longBlock (channels, 33000);

        // Past the start-up load's suppression window, so that every change runs the whole dirty
        // tracking, as host automation does.
        processor.dirtySuppressUntilMs.store (0);

        for (const auto& change : changes)
        {
            const bool bypassChange = juce::String (change.what).startsWith ("bypass");

            long allocations = 0;
            {
                AllocationCounter counter;

                // The VST3 wrapper applies the host's parameter changes from process(), on the audio thread.
                change.apply (processor);

                for (int length : { 512, 1, 37, 512, bypassChange ? 33000 : 0 })
                {
                    if (length == 0)
                        continue;

                    auto& buffer = length > 512 ? longBlock : block;

                    for (int ch = 0; ch < channels; ++ch)
                        for (int i = 0; i < length; i += 512)
                            buffer.copyFrom (ch, i, signal.data(), juce::jmin (512, length - i));

                    juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, 0, length);
                    processor.processBlock (view, midi);
                }

                allocations = counter.count();
            }

            EXPECT_EQ (allocations, 0) << change.what << ", " << channels << " channel(s)";
        }
    }
}

TEST (AudioThreadAllocations, AnOpenEditorsParameterListenerNeverAllocates)
{
    if (! MUROK_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "a sanitizer owns malloc in this build";

    MuROKAudioProcessor processor;
    MuROKAudioProcessorEditor editor (processor);

    // Every parameter the editor listens to, with the identifier strings made beforehand, as the
    // value-tree state holds them.
    std::vector<juce::RangedAudioParameter*> parameters;
    std::vector<juce::String> identifiers;
    for (auto* id : ids::trackedParamOrder)
        parameters.push_back (processor.apvts.getParameter (id));
    parameters.push_back (processor.apvts.getParameter (ids::bypassOn));
    for (auto* p : parameters)
    {
        ASSERT_NE (p, nullptr);
        identifiers.push_back (p->paramID);
    }

    long allocations = -1;
    std::thread audio ([&] {
        AllocationCounter counter;

        // Straight into the listener, and through the host's automation path that ends in it.
        for (float value : { 1.0f, 0.0f, 0.7f })
        {
            for (const auto& id : identifiers)
                editor.parameterChanged (id, value);
            for (auto* p : parameters)
                p->setValueNotifyingHost (value);
        }

        allocations = counter.count();
    });
    audio.join();

    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (editor.updatePoller.pending.load()) << "the changes reached the editor";
}
} // namespace
