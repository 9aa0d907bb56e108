// How the open editor follows the processor: host automation from another thread, change
// broadcasts after compare-state changes, the dialog stack over the bypass overlay, and teardown.

#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorAtRest.h"
#include "support/ProcessorDriving.h"
#include "uikit/dialog/ModalTransitionHost.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace murok::test;
namespace ids = murok::ids;

// One processor with an open editor. The editor is a unique_ptr, like the state menu fixture's.
struct EditorUpdatePathsTest : testing::Test
{
    MuROKAudioProcessor processor;
    std::unique_ptr<MuROKAudioProcessorEditor> editor = std::make_unique<MuROKAudioProcessorEditor> (processor);

    // The thread is joined before returning, so the change has reached the listeners off the
    // message thread by the time the caller pumps.
    void automateFromAnotherThread (const char* id, float value)
    {
        std::thread host ([this, id, value] { setParameter (processor, id, value); });
        host.join();
    }
};

TEST_F (EditorUpdatePathsTest, AListenerCallOffTheMessageThreadOnlyRaisesFlags)
{
    // Calling the listener directly on a thread other than the message thread must only set
    // atomics. The overlay and bypassShown are left to the poller.
    std::thread audio ([this] { editor->parameterChanged (ids::bypassOn, 1.0f); });
    audio.join();

    EXPECT_TRUE (editor->pendingBypassChange.load());
    EXPECT_TRUE (editor->pendingBypassOn.load());
    EXPECT_TRUE (editor->updatePoller.pending.load());
    EXPECT_FALSE (editor->bypassOverlay.isVisible()); // nothing drawn until the poller runs
    EXPECT_FALSE (editor->bypassShown);

    // Tracked parameters without a display of their own cause no editor work.
    editor->updatePoller.pending = false;
    editor->parameterChanged (ids::warm, 1.0f);
    EXPECT_FALSE (editor->updatePoller.pending.load());
}

TEST_F (EditorUpdatePathsTest, BypassAutomationFadesTheOverlayInAndOut)
{
    automateFromAnotherThread (ids::bypassOn, 1.0f);
    // Waits for the overlay to show and for its alpha to pass 0.79 as it fades in.
    ASSERT_TRUE (
        pumpUntil ([this] { return editor->bypassOverlay.isVisible() && editor->bypassOverlay.getAlpha() > 0.79f; }));
    EXPECT_TRUE (editor->bypassShown);

    automateFromAnotherThread (ids::bypassOn, 0.0f);
    ASSERT_TRUE (pumpUntil ([this] { return ! editor->bypassOverlay.isVisible(); }));
    EXPECT_FALSE (editor->bypassShown);
}

TEST_F (EditorUpdatePathsTest, ABypassFlickBetweenTwoTicksShowsNothing)
{
    // Both changes happen on the message thread before any tick. The poller acts on the final
    // value, off, so the overlay never appears.
    setParameter (processor, ids::bypassOn, 1.0f);
    setParameter (processor, ids::bypassOn, 0.0f);
    ASSERT_TRUE (settleEditor (processor, *editor)); // the poller has taken both changes
    EXPECT_FALSE (editor->bypassOverlay.isVisible());
    EXPECT_FALSE (editor->bypassShown);
}

TEST_F (EditorUpdatePathsTest, TurningBypassOnKeepsAnOpenSidePanelInFrontOfTheOverlay)
{
    editor->sidePanelButton.triggerClick();
    ASSERT_TRUE (settleEditor (processor, *editor));
    ASSERT_TRUE (editor->sidePanel.isVisible());

    setParameter (processor, ids::bypassOn, 1.0f);
    ASSERT_TRUE (pumpUntil ([this] { return editor->bypassShown; }));
    // The panel must end up above the overlay in child order after bypass turns on.
    EXPECT_GT (editor->getIndexOfChildComponent (&editor->sidePanel),
               editor->getIndexOfChildComponent (&editor->bypassOverlay));
}

TEST_F (EditorUpdatePathsTest, GritAndChannelModeAutomationReachTheirDisplays)
{
    automateFromAnotherThread (ids::grit, 1.0f);
    // Grit at 1 drives the grit layer to full opacity and turns the input label's text opaque
    // white.
    ASSERT_TRUE (pumpUntil ([this] { return editor->gritLayer->getGritOpacity() > 0.999f; }));
    EXPECT_EQ (editor->inLabel.findColour (juce::Label::textColourId).getARGB(), 0xFFFFFFFFu);

    automateFromAnotherThread (ids::clampLinkMode, 1.0f);
    // Link mode 1 is displayed as "DUAL MONO".
    ASSERT_TRUE (pumpUntil ([this] { return editor->linkModeButton.getButtonText() == "DUAL MONO"; }));
}

TEST_F (EditorUpdatePathsTest, ABFollowTheActiveSlotAfterAHostStateRestore)
{
    // A state saved with B active, restored behind the editor's back.
    MuROKAudioProcessor other;
    // The saved state is taken with B active, so restoring it switches the slot without the editor
    // asking.
    other.switchToStateB();
    juce::MemoryBlock state;
    other.getStateInformation (state);

    processor.setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_FALSE (processor.isStateA.load());
    // The slot buttons only follow after the message loop runs.
    ASSERT_TRUE (pumpUntil ([this] { return editor->slotBButton.isSelected(); }));
    EXPECT_FALSE (editor->slotAButton.isSelected());

    // The editor's own switch still sets them.
    editor->buttonClicked (&editor->slotAButton);
    EXPECT_TRUE (editor->slotAButton.isSelected());
    EXPECT_FALSE (editor->slotBButton.isSelected());
}

// What the character-mode and limiter-mode buttons must read for the parameters' current values.
juce::String modeCaption (MuROKAudioProcessor& p)
{
    // The float is cast to int, so a mode of 0 reads as MODERN and any other whole value reads as
    // VINTAGE.
    return (int) p.apvts.getRawParameterValue (ids::mode)->load() == 0 ? "MODERN" : "VINTAGE";
}

juce::String limiterCaption (MuROKAudioProcessor& p)
{
    static const char* captions[] { "OFF", "SAFE", "AGGRO" };
    // The limiter index is clamped to 0 to 2 before it is looked up. For example, 2.0 reads as
    // AGGRO and 5.0 also reads as AGGRO.
    return captions[juce::jlimit (0, 2, (int) p.apvts.getRawParameterValue (ids::safeLimiterMode)->load())];
}

void setModes (MuROKAudioProcessor& p, float mode, float limiter)
{
    setParameter (p, ids::mode, mode);
    setParameter (p, ids::safeLimiterMode, limiter);
}

TEST (EditorModeButtons, FollowEveryRouteThatChangesTheirParameters)
{
    // Each route changes both modes of the active slot while the editor is open; prepare sets
    // the scene before the editor opens.
    struct Route
    {
        const char* name;
        std::function<void (MuROKAudioProcessor&)> prepare;
        std::function<void (MuROKAudioProcessor&, MuROKAudioProcessorEditor&)> change;
    };

    // Leaves A on MODERN OFF and B on VINTAGE AGGRO, with A active. Any route that brings B's
    // state into the active slot therefore changes both captions.
    const auto vintageAggroInB = [] (MuROKAudioProcessor& p) {
        setModes (p, 0.0f, 0.0f);
        p.switchToStateB();
        setModes (p, 1.0f, 2.0f);
        p.switchToStateA();
    };

    const Route routes[] {
        { "the B button", vintageAggroInB,
          [] (MuROKAudioProcessor&, MuROKAudioProcessorEditor& e) { e.buttonClicked (&e.slotBButton); } },
        { "the A key", vintageAggroInB,
          [] (MuROKAudioProcessor&, MuROKAudioProcessorEditor& e) { e.keyPressed (juce::KeyPress ('A', {}, 'a')); } },
        { "Copy B to A", vintageAggroInB,
          [] (MuROKAudioProcessor& p, MuROKAudioProcessorEditor&) { ASSERT_TRUE (p.copyState (1, 0)); } },
        { "paste into the active slot", vintageAggroInB,
          [] (MuROKAudioProcessor&, MuROKAudioProcessorEditor& e) {
              ASSERT_TRUE (e.copySlotState (1));
              ASSERT_TRUE (e.pasteStateIntoSlot (0));
          } },
        { "reset of the active slot", [] (MuROKAudioProcessor& p) { setModes (p, 1.0f, 0.0f); },
          [] (MuROKAudioProcessor& p, MuROKAudioProcessorEditor&) { ASSERT_TRUE (p.resetStateToDefaults (0)); } },
        { "host state restore", [] (MuROKAudioProcessor& p) { setModes (p, 0.0f, 0.0f); },
          [] (MuROKAudioProcessor& p, MuROKAudioProcessorEditor&) {
              MuROKAudioProcessor other;
              // The restored state comes from a processor set to VINTAGE AGGRO, while the prepared
              // one is on MODERN OFF.
              setModes (other, 1.0f, 2.0f);
              juce::MemoryBlock state;
              other.getStateInformation (state);
              p.setStateInformation (state.getData(), (int) state.getSize());
          } },
        { "host automation", [] (MuROKAudioProcessor& p) { setModes (p, 0.0f, 0.0f); },
          [] (MuROKAudioProcessor& p, MuROKAudioProcessorEditor&) {
              std::thread host ([&p] { setModes (p, 1.0f, 2.0f); });
              host.join();
          } },
    };

    for (const auto& route : routes)
    {
        SCOPED_TRACE (route.name);
        // Each route gets a new processor and editor. The editor is built after prepare, so its
        // first captions must already match the parameters.
        MuROKAudioProcessor processor;
        route.prepare (processor);
        MuROKAudioProcessorEditor editor (processor);
        const auto before = modeCaption (processor) + " " + limiterCaption (processor);
        ASSERT_EQ (editor.modeButton.getButtonText() + " " + editor.safeModeButton.getButtonText(), before);

        route.change (processor, editor);
        const auto after = modeCaption (processor) + " " + limiterCaption (processor);
        // Guards the test itself: a route that changed nothing would let a stale editor pass.
        ASSERT_NE (after, before) << "the route changed nothing";
        EXPECT_TRUE (pumpUntil ([&] {
            return editor.modeButton.getButtonText() + " " + editor.safeModeButton.getButtonText() == after;
        })) << editor.modeButton.getButtonText()
            << " " << editor.safeModeButton.getButtonText() << ", expected " << after;

        // A click goes on from what the button shows.
        const auto shownMode = editor.modeButton.getButtonText();
        // The click must step from the shown caption. Afterwards the parameter differs from that
        // caption and the button matches the parameter.
        editor.buttonClicked (&editor.modeButton);
        EXPECT_NE (modeCaption (processor), shownMode);
        EXPECT_EQ (editor.modeButton.getButtonText(), modeCaption (processor));
    }
}

// An empty component used as dialog content, so only the host's stacking behaviour is exercised.
struct BlankDialog : juce::Component
{};

std::unique_ptr<Varnok::ui::ModalTransitionHost> makeHost()
{
    return std::make_unique<Varnok::ui::ModalTransitionHost> (std::make_unique<BlankDialog>());
}

TEST_F (EditorUpdatePathsTest, TheBypassOverlayComesBackWhenTheLastDialogCloses)
{
    setParameter (processor, ids::bypassOn, 1.0f);
    ASSERT_TRUE (pumpUntil ([this] { return editor->bypassShown; }));

    // Each dialog pushed hides the bypass overlay and goes on top as the current dialog. Closing
    // one makes the dialog beneath it current again.
    auto* first = editor->pushEmbeddedDialog (makeHost());
    auto* second = editor->pushEmbeddedDialog (makeHost());
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (editor->openDialogCount.load(), 2);
    EXPECT_FALSE (editor->bypassOverlay.isVisible());
    EXPECT_EQ (editor->currentDialog.getComponent(), second);
    EXPECT_EQ (editor->getIndexOfChildComponent (second), editor->getNumChildComponents() - 1);

    editor->closeEmbeddedDialog (second);
    EXPECT_FALSE (editor->bypassOverlay.isVisible());
    EXPECT_EQ (editor->currentDialog.getComponent(), first);

    editor->closeEmbeddedDialog (first);
    // Only when the count reaches 0 does the overlay fade back in, and only while bypass is on.
    EXPECT_EQ (editor->openDialogCount.load(), 0);
    ASSERT_TRUE (
        pumpUntil ([this] { return editor->bypassOverlay.isVisible() && editor->bypassOverlay.getAlpha() > 0.79f; }));

    // Without bypass the overlay stays away.
    setParameter (processor, ids::bypassOn, 0.0f);
    ASSERT_TRUE (pumpUntil ([this] { return ! editor->bypassShown && ! editor->bypassOverlay.isVisible(); }));
    // With bypass off, opening and closing a dialog must not bring the overlay back, even after
    // the editor settles.
    editor->closeEmbeddedDialog (editor->pushEmbeddedDialog (makeHost()));
    ASSERT_TRUE (settleEditor (processor, *editor));
    EXPECT_FALSE (editor->bypassOverlay.isVisible());
}

TEST (EditorTeardown, ClosingAnEditorLeavesOtherComponentsAnimationsRunning)
{
    MuROKAudioProcessor processor;
    juce::Component elsewhere; // stands in for another editor's fading callout
    elsewhere.setBounds (0, 0, 10, 10);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // A 2000 ms animation on an unrelated component, still running when the editor below closes.
    animator.animateComponent (&elsewhere, { 0, 0, 10, 10 }, 0.0f, 2000, false, 1.0, 1.0);
    ASSERT_TRUE (animator.isAnimating (&elsewhere));

    {
        MuROKAudioProcessorEditor editor (processor);
        editor.sidePanelButton.triggerClick();
        // The side panel's fade is still running when the editor is destroyed. Ending it must not
        // cancel the other component's animation.
        ASSERT_TRUE (pumpPostedMessages()); // the click: the panel's fade runs as the editor closes
    }

    EXPECT_TRUE (animator.isAnimating (&elsewhere));
    // Cancelled here so the animator holds no reference to the component once it goes out of
    // scope.
    animator.cancelAnimation (&elsewhere, false);
}

TEST (EditorTeardown, ClosingWithADialogOpenDeliversNoResultAndLeavesNothingBehind)
{
    MuROKAudioProcessor processor;
    juce::Component::SafePointer<juce::Component> host;
    {
        MuROKAudioProcessorEditor editor (processor);
        host = editor.pushEmbeddedDialog (makeHost());
        ASSERT_NE (host.getComponent(), nullptr);
    }
    // Destroying the editor also deletes the dialog host it holds, and the SafePointer clears.
    EXPECT_EQ (host.getComponent(), nullptr);

    // The processor no longer calls a listener that has gone.
    setParameter (processor, ids::bypassOn, 1.0f);
    setParameter (processor, ids::grit, 1.0f);
    // Waits until the processor's own poller has handled both changes with no editor listening,
    // then drains whatever its tick posted.
    EXPECT_TRUE (pumpUntil ([&processor] { return ! processor.messagePoller.pending.load(); }));
    EXPECT_TRUE (pumpPostedMessages()); // and what its tick posted
}
} // namespace
