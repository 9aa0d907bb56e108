// The A/B compare states: switching, copying, resetting, and the dirty tracking that drives the
// editor's modified marker.

#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/state/StateTrees.h"
#include "support/MessageLoopWaits.h"

#include <gtest/gtest.h>

namespace
{
// Once SetUp installs fakeClock, the processor reads time only from here, so the tests move time
// by storing into fakeNow.
std::atomic<juce::uint32> fakeNow { 1000000 };
juce::uint32 fakeClock() { return fakeNow.load(); }

class CompareStates : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is installed before the suppression deadline is cleared, so every later window
        // is measured on the fake clock.
        processor.millisecondClock = fakeClock;
        fakeNow = 1000000;
        processor.dirtySuppressUntilMs = 0; // the start-up load's window ran on the real clock
    }

    void setReal (const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        // The real value is mapped into the parameter's 0-to-1 range and sent through the
        // host-notifying setter, so the processor's parameter listeners run as they would for a
        // host edit.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float real (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }
    // The bitmask of modified parameters for a slot: 0 is A, 1 is B.
    int maskOf (int slot) { return processor.dirtyMask[(size_t) slot].load(); }

    MuROKAudioProcessor processor;
};

//==============================================================================
TEST (DirtyQuantisation, ValuesCountAsEqualWhenTheyShowTheSame)
{
    const struct
    {
        const char* id;
        double a, b;
        bool equal;
    } cases[] {
        { "releaseMs", 150.0, 150.004, true },  { "releaseMs", 150.0, 150.006, false },
        { "inGainDb", 0.0, -0.004, true },      { "inGainDb", 1.234, 1.226, true },
        { "clampCeilDb", -3.0, -3.01, false },  { "inputHpf", 0.0, 9.4, true }, // both "Off"
        { "inputHpf", 9.4, 9.6, false }, // "Off" against 10 Hz
        { "inputHpf", 120.2, 119.8, true },     { "inputLpf", 20000.6, 20001.0, true }, // both "Off"
        { "inputLpf", 2000.4, 2000.0, true },   { "mode", 0.0, 0.4, true },
        { "safeLimiterMode", 1.0, 2.0, false },
    };

    // Two values count as equal when their quantised forms match. The cases put releaseMs and
    // inGainDb on a 0.01 grid (1.226 and 1.234 both land on 1.23), and inputLpf on whole hertz.
    for (const auto& c : cases)
        EXPECT_EQ (murok::quantiseForDirtyCompare (c.id, c.a) == murok::quantiseForDirtyCompare (c.id, c.b), c.equal)
            << c.id << " " << c.a << " vs " << c.b;
}

TEST_F (CompareStates, ValuesMatchThroughTheParameterRanges)
{
    auto& apvts = processor.apvts;
    auto* release = apvts.getParameter ("releaseMs");
    const auto at150 = release->convertTo0to1 (150.0f);

    // valuesMatchForDirty takes normalised values and maps them back through the parameter's
    // range, so the same 0.01 grid holds.
    EXPECT_TRUE (murok::valuesMatchForDirty (apvts, "releaseMs", at150, release->convertTo0to1 (150.004f)));
    EXPECT_FALSE (murok::valuesMatchForDirty (apvts, "releaseMs", at150, release->convertTo0to1 (150.006f)));
    EXPECT_TRUE (murok::valuesMatchForDirty (apvts, "inputHpf", 0.0f, 0.015f)); // two "Off" positions
    // NaN never matches, not even against a valid value.
    EXPECT_FALSE (murok::valuesMatchForDirty (apvts, "inGainDb", 0.5f, std::numeric_limits<float>::quiet_NaN()));
    // An id it does not know falls back to a plain tolerance on the normalised values: 5e-7 apart
    // matches, 1e-3 does not.
    EXPECT_TRUE (murok::valuesMatchForDirty (apvts, "unknown", 0.3f, 0.3000005f));
    EXPECT_FALSE (murok::valuesMatchForDirty (apvts, "unknown", 0.3f, 0.301f));
}

//==============================================================================
TEST_F (CompareStates, EditsSetAndClearTheirBitsAndTheBypassNeverCounts)
{
    const auto revision = processor.stateRevision.load();

    setReal ("inGainDb", 3.0f); // bit 0
    setReal ("releaseMs", 300.0f); // bit 3
    EXPECT_EQ (maskOf (0), 0b1001);
    // Any counted edit also moves the state revision forward.
    EXPECT_GT (processor.stateRevision.load(), revision);

    setReal ("inGainDb", 0.0f);
    EXPECT_EQ (maskOf (0), 0b1000);

    setReal ("bypassOn", 1.0f);
    // The bypass leaves the mask as it was.
    EXPECT_EQ (maskOf (0), 0b1000);

    // 150.004 quantises with the baseline release of 150, so bit 3 clears and the mask empties.
    setReal ("releaseMs", 150.004f);
    EXPECT_EQ (maskOf (0), 0);
    EXPECT_FALSE (processor.isStateDirty (0));
}

TEST_F (CompareStates, SuppressionWindowsSurviveTheClockWrapping)
{
    const struct
    {
        juce::uint32 start;
        int window;
        juce::uint32 probe;
        bool suppressed;
    } cases[] {
        { 1000, 250, 1000, true },
        { 1000, 250, 1249, true },
        { 1000, 250, 1250, false },
        { 0xFFFFFFF0u, 250, 0xFFFFFFF8u, true }, // before the wrap
        { 0xFFFFFFF0u, 250, 0x00000010u, true }, // after it
        { 0xFFFFFFF0u, 250, 0x000000EAu, false }, // window over
        { 0xFFFFFFF0u, 250, 0x80000000u, false }, // weeks later: no longer a window
        { 5000, 0, 5000, false },
        { 5000, -20, 5000, false },
    };

    for (const auto& c : cases)
    {
        // The old deadline is put a quarter of the 32-bit range in the past, so it can neither
        // extend nor cut short the window under test.
        processor.dirtySuppressUntilMs = c.start - 0x40000000u; // a long-stale deadline
        fakeNow = c.start;
        // The window has to survive the wrap: 0xFFFFFFF0 + 250 wraps to 0xEA, so 0x10 is inside
        // and 0xEA is already outside. A probe half the range away is not treated as inside, and
        // windows of zero or negative length never suppress.
        processor.suppressDirtyTrackingFor (c.window);
        fakeNow = c.probe;
        EXPECT_EQ (processor.isDirtyTrackingSuppressed(), c.suppressed)
            << std::hex << c.start << " +" << std::dec << c.window << " at " << std::hex << c.probe;
    }
}

TEST_F (CompareStates, AShorterWindowNeverCutsALongerOneShort)
{
    fakeNow = 10;
    processor.suppressDirtyTracking(); // until 260
    // The 80 ms call would end at 90, before the 260 already set, so it must leave the later
    // deadline in place.
    processor.suppressDirtyTrackingFor (80);
    fakeNow = 200;
    EXPECT_TRUE (processor.isDirtyTrackingSuppressed());
}

TEST_F (CompareStates, EditsInsideAWindowLeaveTheBitsForTheNextRecompute)
{
    processor.suppressDirtyTracking();
    // Inside the window the edit sets no bit but marks a recompute and wakes the message poller.
    setReal ("outGainDb", -4.0f);
    EXPECT_EQ (maskOf (0), 0);
    EXPECT_TRUE (processor.dirtyRecomputePending.load());
    EXPECT_TRUE (processor.messagePoller.pending.load());

    processor.handleAsyncUpdate(); // what the poller's next tick runs
    // The recompute compares against the baseline, and finds outGainDb, bit 2.
    EXPECT_EQ (maskOf (0), 1 << 2);
    EXPECT_FALSE (processor.dirtyRecomputePending.load());
}

//==============================================================================
TEST_F (CompareStates, SwitchingToAnEmptyStateKeepsTheSoundAndStartsItClean)
{
    // Slot B has neither content nor baseline, the case where switching must adopt the live values
    // and not apply anything.
    processor.stateBlob[1].reset();
    processor.stateBaselineValid[1] = false;
    setReal ("inGainDb", 7.0f);
    processor.chain.declickRequested = false;

    processor.switchToStateB();

    EXPECT_FALSE (processor.isStateA.load());
    EXPECT_EQ (processor.activeStateIndex.load(), 1);
    EXPECT_FLOAT_EQ (real ("inGainDb"), 7.0f);
    EXPECT_TRUE (processor.hasStateBaseline (1));
    EXPECT_FALSE (processor.isStateDirty (1));
    EXPECT_FALSE (processor.chain.declickRequested.load()); // nothing was applied, so nothing to declick
}

TEST_F (CompareStates, EachStateKeepsItsValuesAndItsModificationsAcrossSwitches)
{
    setReal ("bypassOn", 1.0f);
    setReal ("inGainDb", 6.0f);
    processor.switchToStateB();
    // Steps past the suppression window the switch opened, so that the following edits are
    // counted.
    fakeNow += 1000;
    setReal ("inGainDb", -3.0f);
    setReal ("mode", 1.0f);

    processor.chain.declickRequested = false;
    processor.switchToStateA();
    // A switch that applies stored values asks the chain for a declick.
    EXPECT_TRUE (processor.chain.declickRequested.load());
    EXPECT_FLOAT_EQ (real ("inGainDb"), 6.0f);
    EXPECT_FLOAT_EQ (real ("mode"), 0.0f);
    EXPECT_EQ (maskOf (0), 1 << 0); // still modified where it was
    fakeNow += 1000;

    processor.switchToStateB();
    EXPECT_FLOAT_EQ (real ("inGainDb"), -3.0f);
    EXPECT_FLOAT_EQ (real ("mode"), 1.0f);
    // B keeps its two edits: inGainDb at bit 0 and mode at bit 12.
    EXPECT_EQ (maskOf (1), (1 << 0) | (1 << 12));
    EXPECT_FLOAT_EQ (real ("bypassOn"), 1.0f); // the bypass is global

    processor.switchToStateB(); // already there: nothing happens
    EXPECT_FLOAT_EQ (real ("inGainDb"), -3.0f);
}

TEST_F (CompareStates, CopyingCarriesValuesKeyAndADirtyFlag)
{
    // Copying a slot onto itself is accepted.
    EXPECT_TRUE (processor.copyState (0, 0));

    setReal ("clampCeilDb", -9.0f);
    processor.setStatePresetPath (0, "User/Bright");
    ASSERT_TRUE (processor.isStateDirty (0));

    EXPECT_TRUE (processor.copyState (-5, 7)); // slots clamp to A and B
    EXPECT_EQ (processor.getStatePresetPath (1), "User/Bright");
    // The copied dirty state shows only as a placeholder bit until B is active and its real bits
    // can be recomputed.
    EXPECT_EQ (maskOf (1), 1); // a flag until B is active

    fakeNow += 1000;
    processor.switchToStateB();
    EXPECT_FLOAT_EQ (real ("clampCeilDb"), -9.0f);
    // After the switch the recompute finds the actual difference, the ceiling at bit 1.
    EXPECT_EQ (maskOf (1), 1 << 1); // the real bit: the ceiling
}

TEST_F (CompareStates, ResettingTheInactiveStateMakesItCleanWhenItArrives)
{
    setReal ("outGainDb", 5.0f);
    processor.copyActiveStateToOther();
    // Resetting an inactive slot drops its baseline and points its preset path at the factory
    // default.
    ASSERT_TRUE (processor.resetStateToDefaults (1));
    EXPECT_FALSE (processor.hasStateBaseline (1));
    EXPECT_EQ (processor.getStatePresetPath (1), "Factory/Default");

    fakeNow += 1000;
    processor.switchToStateB();
    EXPECT_FLOAT_EQ (real ("outGainDb"), 0.0f);
    // On arrival the defaults are applied and a new baseline is taken from them, so B starts
    // clean.
    EXPECT_TRUE (processor.hasStateBaseline (1));
    EXPECT_FALSE (processor.isStateDirty (1));
}

TEST_F (CompareStates, ForeignOrBrokenBlobsAreRefusedAndChangeNothing)
{
    // An XML state with some other tag name, eleven bytes of text, and an empty block: each must
    // be rejected by validation, by apply and by load.
    juce::MemoryBlock foreign, garbage ("not a state", 11);
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("OtherParams"), foreign);
    setReal ("inGainDb", 2.0f);

    for (const auto& blob : { foreign, garbage, juce::MemoryBlock() })
    {
        EXPECT_FALSE (processor.isValidStateBlob (blob));
        EXPECT_FALSE (processor.applyStateBlob (blob));
        EXPECT_FALSE (processor.loadStateBlob (1, blob));
    }

    // Every refusal leaves the live parameters untouched.
    EXPECT_FLOAT_EQ (real ("inGainDb"), 2.0f);
}

TEST_F (CompareStates, ApplyingAStateKeepsTheBypassAndRequestsADeclick)
{
    juce::MemoryBlock blob;
    setReal ("inGainDb", -12.0f);
    processor.captureStateBlob (blob);

    setReal ("inGainDb", 0.0f);
    setReal ("bypassOn", 1.0f);
    processor.chain.declickRequested = false;

    // The blob was captured with the bypass off, and the bypass stays on after applying it.
    ASSERT_TRUE (processor.applyStateBlob (blob));
    EXPECT_FLOAT_EQ (real ("inGainDb"), -12.0f);
    EXPECT_FLOAT_EQ (real ("bypassOn"), 1.0f);
    EXPECT_TRUE (processor.chain.declickRequested.load());
    // Applying opens a suppression window, so the values it sets are not counted as edits.
    EXPECT_TRUE (processor.isDirtyTrackingSuppressed());
}

TEST_F (CompareStates, AStateBlobNeverHoldsTheBypassOrTransientProperties)
{
    processor.apvts.state.setProperty ("presetName", "x", nullptr);
    processor.apvts.state.setProperty ("isStateA", true, nullptr);

    juce::MemoryBlock blob;
    processor.captureStateBlob (blob);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());

    ASSERT_NE (xml, nullptr);
    // The captured tree leaves out the bypass parameter and the two transient properties set
    // above.
    EXPECT_EQ (xml->getChildByAttribute ("id", "bypassOn"), nullptr);
    EXPECT_FALSE (xml->hasAttribute ("presetName"));
    EXPECT_FALSE (xml->hasAttribute ("isStateA"));
    EXPECT_EQ (xml->getNumChildElements(), 15);
}

TEST_F (CompareStates, TheFirstPrepareSeedsAStateThatHasNoContent)
{
    processor.slotsSeeded = false;
    processor.stateBlob[1].reset();
    setReal ("inGainDb", 4.0f);

    {
        // The test takes stateLock around seedInactiveState.
        const juce::ScopedLock lock (processor.stateLock);
        processor.seedInactiveState();
    }

    EXPECT_TRUE (processor.slotsSeeded);
    juce::MemoryBlock live;
    processor.captureStateBlob (live);
    // The seeded B is byte-for-byte what a capture of the live state produces.
    EXPECT_EQ (processor.stateBlob[1], live);
}

TEST_F (CompareStates, StateChangesReachChangeListenersOnTheMessageThread)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } counter;

    processor.addChangeListener (&counter);
    // The pending flags are cleared first, so the first edit below is seen as a new notification.
    processor.messagePoller.pending = false;
    processor.changeMessagePending = false;

    setReal ("grit", 1.0f); // the mask turns non-empty: one notification
    setReal ("fx", 1.0f); // still non-empty: none

    // The first call may be slow to come on a busy machine (or under ThreadSanitizer); a second one
    // would come within the poller's next ticks.
    EXPECT_TRUE (murok::test::pumpUntil ([&counter] { return counter.calls > 0; }));
    murok::test::pumpMessages (100); // no second one: six of the poller's 16 ms ticks
    processor.removeChangeListener (&counter);
    // Two edits, one change message: only the mask turning non-empty notifies.
    EXPECT_EQ (counter.calls, 1);
}
} // namespace
