// How the editor follows the processor (parameter listener, poller, change broadcast, callout
// listeners), its dialog stack, and its ordered teardown.
#include "editor/window/MuROKAudioProcessorEditor.h"

#include "editor/window/DialogFocus.h"

#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "uikit/dialog/EmbeddedDialogHost.h"
#include "uikit/dialog/ModalTransitionHost.h"

#include <algorithm>

// Can run on any thread, so it only records what changed: a value and a change flag for bypass and
// grit, a change flag alone for the three mode parameters, then raises updatePoller;
// handleAsyncUpdate consumes the flags. Any other ID is ignored.
void MuROKAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: atomics and the poller's flag only.
    if (isBeingDestroyed.load())
        return;

    // A value above 0.5 counts as on; exactly 0.5 counts as off.
    const bool on = newValue > 0.5f;

    if (parameterID == murok::ids::bypassOn)
    {
        // The value is stored before its change flag, both with release, so the acquiring reader
        // that sees the flag also sees this value.
        pendingBypassOn.store (on, std::memory_order_release);
        pendingBypassChange.store (true, std::memory_order_release);
        updatePoller.raise();
    }
    else if (parameterID == murok::ids::grit)
    {
        pendingGritOn.store (on, std::memory_order_release);
        pendingGritChange.store (true, std::memory_order_release);
        updatePoller.raise();
    }
    else if (parameterID == murok::ids::clampLinkMode)
    {
        // No value is kept for the mode parameters: the refresh reads the live parameter itself.
        pendingLinkModeChange.store (true, std::memory_order_release);
        updatePoller.raise();
    }
    else if (parameterID == murok::ids::mode)
    {
        pendingModeChange.store (true, std::memory_order_release);
        updatePoller.raise();
    }
    else if (parameterID == murok::ids::safeLimiterMode)
    {
        pendingSafeModeChange.store (true, std::memory_order_release);
        updatePoller.raise();
    }
}

// Runs on the message thread. Changes coalesce: two bypass flips before a pass show only the last
// stored value.
void MuROKAudioProcessorEditor::handleAsyncUpdate()
{
    if (isBeingDestroyed.load())
        return;

    // Each flag is cleared before it is acted on, so a change arriving during this pass raises its
    // flag again and is handled on the next pass rather than lost.
    const bool bypassChanged = pendingBypassChange.exchange (false, std::memory_order_acq_rel);
    const bool gritChanged = pendingGritChange.exchange (false, std::memory_order_acq_rel);
    const bool linkChanged = pendingLinkModeChange.exchange (false, std::memory_order_acq_rel);
    const bool modeChanged = pendingModeChange.exchange (false, std::memory_order_acq_rel);
    const bool safeModeChanged = pendingSafeModeChange.exchange (false, std::memory_order_acq_rel);

    if (bypassChanged)
    {
        const bool on = pendingBypassOn.load (std::memory_order_acquire);

        // bypassShown filters repeats: an on-then-off burst that ends where the display already is
        // changes nothing.
        if (on != bypassShown)
        {
            bypassShown = on;

            if (on)
            {
                // The overlay goes in front of the controls, then any visible side or info panel
                // is lifted above it.
                bypassOverlay.toFront (false);
                bypassOverlay.fadeIn (0.8f);

                // Forward only: taking focus here would throw away a value being typed in the panel.
                if (sidePanel.isVisible())
                    sidePanel.toFront (false);
                if (infoPanel.isVisible())
                    infoPanel.toFront (false);
            }
            else
            {
                bypassOverlay.fadeOut();
            }

            // An open dialog is lifted back above the overlay, keeping focus if it already holds
            // it.
            if (openDialogCount.load() > 0)
                if (auto* dialog = currentDialog.getComponent())
                    bringDialogForward (*dialog);
        }
    }

    if (gritChanged)
    {
        const bool on = pendingGritOn.load (std::memory_order_acquire);
        showGritBackground (on, true);
        applyGritTextColours (on);
    }

    // The mode buttons read the values themselves: A/B switches, pastes, resets and host restores
    // all arrive here as parameter changes.
    if (linkChanged)
        refreshLinkModeButton();
    // currentChoiceIndex reads the parameter's current value rather than the one that triggered
    // the flag.
    if (modeChanged)
        refreshModeButton (currentChoiceIndex (murok::ids::mode));
    if (safeModeChanged)
        refreshSafeModeButton (currentChoiceIndex (murok::ids::safeLimiterMode));

    // Runs on every pass, even when no flag was set.
    restackOverlays();
}

// Acts only on broadcasts from this processor, and only when stateRevision differs from the last
// one seen, so repeated broadcasts for one revision refresh once.
void MuROKAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &processorRef || isBeingDestroyed.load())
        return;

    const int revision = processorRef.stateRevision.load();
    if (revision == lastStateRevision)
        return;

    lastStateRevision = revision;

    // A host state restore may have switched the active slot behind the editor's back.
    const bool stateA = processorRef.isStateA.load();
    slotAButton.setSelected (stateA);
    slotBButton.setSelected (! stateA);

    refreshPresetDisplay();
    restackOverlays();
    repaint();
}

void MuROKAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    // Only CallOutBox visibility matters; the hover lock is released one millisecond later,
    // through a SafePointer so the call is skipped if the editor has gone by then.
    if (isBeingDestroyed.load() || dynamic_cast<juce::CallOutBox*> (&component) == nullptr)
        return;

    juce::Component::SafePointer<MuROKAudioProcessorEditor> weak (this);
    juce::Timer::callAfterDelay (1, [weak] {
        if (auto* editor = weak.getComponent())
            editor->releaseMenuHoverLock();
    });
}

void MuROKAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (isBeingDestroyed.load())
        return;

    // Drops the editor's handle to a callout that is being deleted, so it is not used afterwards.
    if (&component == presetBrowser.getComponent())
        presetBrowser = nullptr;
    if (&component == stateMenuCallout.getComponent())
        stateMenuCallout = nullptr;

    releaseMenuHoverLock();
}

// Walks up the parents of the focused component, so focus inside a TextEditor's child also counts;
// with nothing focused the loop never runs and the result is false.
bool MuROKAudioProcessorEditor::isTextEditorFocused() const
{
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
            return true;

    return false;
}

//==============================================================================
Varnok::ui::ModalTransitionHost*
    MuROKAudioProcessorEditor::pushEmbeddedDialog (std::unique_ptr<Varnok::ui::ModalTransitionHost> host)
{
    // On this early return the unique_ptr still owns the host, so the host is destroyed here.
    if (host == nullptr || isBeingDestroyed.load())
        return nullptr;

    // Opening a dialog closes the preset browser.
    if (presetBrowser != nullptr)
        closePresetBrowser();

    // The raw pointer is taken before the move: dialogStack owns the host, while the editor's
    // child list only refers to it.
    auto* raw = host.get();
    dialogStack.push_back (std::move (host));
    addAndMakeVisible (raw);
    raw->toFront (false);
    raw->setBounds (getLocalBounds());
    currentDialog = raw;
    // A non-zero count makes handleCommandMessage ignore the slot and preset commands.
    openDialogCount += 1;

    restackOverlays();
    if (raw->isShowing())
        raw->grabKeyboardFocus();
    return raw;
}

void MuROKAudioProcessorEditor::closeEmbeddedDialog (Varnok::ui::ModalTransitionHost* host)
{
    if (host == nullptr || isBeingDestroyed.load())
        return;

    // A host not in the stack, including one already closed, is ignored, so a second close of the
    // same host does nothing.
    auto it = std::find_if (dialogStack.begin(), dialogStack.end(), [host] (auto& h) { return h.get() == host; });
    if (it == dialogStack.end())
        return;

    // The look and, for an embedded host, the finish callback are cleared before the host is
    // removed and destroyed.
    host->setLookAndFeel (nullptr);
    if (auto* embedded = dynamic_cast<VrkDialog::EmbeddedDialogHost*> (host))
        embedded->setFinishCallback ({});

    removeChildComponent (host);
    // The owner is moved out and the entry erased first, so the stack no longer lists the host
    // when it is destroyed.
    auto owned = std::move (*it);
    dialogStack.erase (it);
    owned.reset();

    // Clamped so the count never goes below zero.
    openDialogCount = juce::jmax (0, openDialogCount.load() - 1);
    // The topmost remaining dialog, if any, becomes current.
    currentDialog = dialogStack.empty() ? nullptr : dialogStack.back().get();

    // The overlay was hidden while dialogs were up; bring it back if bypass is still on.
    if (openDialogCount.load() == 0 && bypassShown)
        bypassOverlay.fadeIn (0.8f);

    restackOverlays();
}

//==============================================================================
void MuROKAudioProcessorEditor::cancelOwnAnimations()
{
    // Only what this editor animates: the desktop animator also runs other editors' callout fades.
    auto& shared = juce::Desktop::getInstance().getAnimator();
    for (auto* callout : { presetBrowser.getComponent(), stateMenuCallout.getComponent() })
        if (callout != nullptr)
            shared.cancelAnimation (callout, false);
    // Children are visited from last to first.
    for (int i = getNumChildComponents(); --i >= 0;)
        shared.cancelAnimation (getChildComponent (i), false);

    panelAnimator.cancelAllAnimations (false);
}

// Clears the button lambdas and removes the editor as listener from each button, so no click
// during teardown reaches it.
void MuROKAudioProcessorEditor::detachCallbacks()
{
    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;
    sidePanelButton.onClick = nullptr;
    infoToggleButton.onClick = nullptr;

    for (auto* b : { &prevPresetButton, &presetDisplayButton, &nextPresetButton, &slotAButton, &slotBButton,
                     &sidePanelButton, &bypassButton, &modeButton, &safeModeButton, &linkModeButton, &stageOneButton,
                     &stageTwoButton, &svButton, &manualButton, &websiteButton, &shortcutsButton })
        b->removeListener (this);
}

// Attachments are released here, before the controls' looks are cleared at the end of the
// destructor.
void MuROKAudioProcessorEditor::releaseParameterAttachments()
{
    inGainAttachment.reset();
    outGainAttachment.reset();
    clampCeilAttachment.reset();
    releaseAttachment.reset();
    inputHpfAttachment.reset();
    inputLpfAttachment.reset();
    warmAttachment.reset();
    trafoAttachment.reset();
    tubeAttachment.reset();
    claraAttachment.reset();
    gritAttachment.reset();
    fxAttachment.reset();
    bypassAttachment.reset();
}

// Order matters: the shortcut subscription and poller stop first so no new updates arrive, then
// isBeingDestroyed makes the callbacks above return early, then callouts and dialogs close,
// animations and pending updates are cancelled, callbacks and attachments are detached, and
// listeners and looks are unhooked last.
MuROKAudioProcessorEditor::~MuROKAudioProcessorEditor()
{
    shortcutSubscription.unsubscribe();

    frameTicks = {};
    processorRef.messagePoller.stopRidingFrames();
    processorRef.messagePoller.removeFollower (updatePoller);
    // Clears a flag that may have been raised before removal.
    updatePoller.pending.store (false);

    // From here every callback in this file returns at once.
    isBeingDestroyed.store (true);
    // Clears the DialogStack master reference, so JUCE weak references to it read as null from
    // here on.
    VrkDialog::DialogStack::masterReference.clear();

    closePresetBrowser();
    dismissStateMenu();
    stopListeningToCallouts();

    // Hosts get the same detachment as in closeEmbeddedDialog, which cannot be used here because
    // it returns early once isBeingDestroyed is set.
    for (auto& host : dialogStack)
    {
        host->setLookAndFeel (nullptr);
        if (auto* embedded = dynamic_cast<VrkDialog::EmbeddedDialogHost*> (host.get()))
            embedded->setFinishCallback ({});
        removeChildComponent (host.get());
    }
    // Clearing the vector destroys the hosts.
    dialogStack.clear();
    currentDialog = nullptr;
    openDialogCount = 0;

    cancelOwnAnimations();
    cancelPendingUpdate();
    detachCallbacks();
    releaseParameterAttachments();

    // Inline editors are dismissed before the three name labels are unhooked.
    for (auto* s : { &inGainSlider, &clampSlider, &outGainSlider, &releaseKnob, &hpfKnob, &lpfKnob })
        s->dismissInlineEditors();
    inGainSlider.setNameLabel (nullptr);
    outGainSlider.setNameLabel (nullptr);
    clampSlider.setNameLabel (nullptr);

    calloutLookAndFeel.reset();
    processorRef.removeChangeListener (this);

    auto& state = processorRef.apvts;
    // Listeners come off for every tracked ID, with bypassOn removed separately.
    for (auto* id : murok::ids::trackedParamOrder)
        state.removeParameterListener (id, this);
    state.removeParameterListener (murok::ids::bypassOn, this);

    // Each control's look is cleared before hitboxLookAndFeel is freed, so none still points at it
    // then.
    for (juce::Component* c :
         { (juce::Component*) &warmButton, (juce::Component*) &trafoButton, (juce::Component*) &tubeButton,
           (juce::Component*) &claraButton, (juce::Component*) &gritButton, (juce::Component*) &fxButton,
           (juce::Component*) &inGainSlider, (juce::Component*) &outGainSlider, (juce::Component*) &clampSlider,
           (juce::Component*) &releaseKnob, (juce::Component*) &hpfKnob, (juce::Component*) &lpfKnob,
           (juce::Component*) &infoToggleButton })
        c->setLookAndFeel (nullptr);
    hitboxLookAndFeel.reset();
    setLookAndFeel (nullptr);
}
