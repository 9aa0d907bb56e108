// The A/B slots' state menu (copy to the other slot, copy and paste through the process-wide
// clipboard, reset), the slot flash, and how the editor closes its callouts from any thread.
#include "editor/window/MuROKAudioProcessorEditor.h"

#include "editor/looks/ProductColours.h"
#include "editor/presetbar/StateClipboard.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "uikit/dialog/VrkStateMenu.h"

#include <algorithm>

namespace
{
using EditorRef = juce::Component::SafePointer<MuROKAudioProcessorEditor>;

// Used as the preset path wherever a slot's path is empty.
const juce::String defaultPresetKey ("Factory/Default");

// True only when the blob parses as XML whose value tree has the given type; an empty blob or bad
// XML gives false.
bool readsAsStateOfType (const juce::MemoryBlock& blob, const juce::Identifier& type)
{
    if (blob.isEmpty())
        return false;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    if (xml == nullptr)
        return false;

    const auto tree = juce::ValueTree::fromXml (*xml);
    return tree.isValid() && tree.getType() == type;
}

// The host may replace the parameter state on its own thread, under the state lock.
juce::Identifier stateTypeOf (MuROKAudioProcessor& processor)
{
    const juce::ScopedLock lock (processor.stateLock);
    return processor.apvts.state.getType();
}

// Holds a safe pointer, so a message delivered after the editor is gone does nothing.
struct DismissStateMenuMessage : juce::CallbackMessage
{
    explicit DismissStateMenuMessage (EditorRef e) : editor (std::move (e)) {}

    void messageCallback() override
    {
        if (auto* e = editor.getComponent())
            e->dismissStateMenu();
    }

    EditorRef editor;
};

struct ClosePresetBrowserMessage : juce::CallbackMessage
{
    explicit ClosePresetBrowserMessage (EditorRef e) : editor (std::move (e)) {}

    void messageCallback() override
    {
        if (auto* e = editor.getComponent())
            e->closePresetBrowser();
    }

    EditorRef editor;
};
} // namespace

//==============================================================================
bool MuROKAudioProcessorEditor::clipboardHoldsPasteableState() const
{
    // The blob is copied under the clipboard lock and parsed after it is released, so that lock is
    // not held when stateTypeOf takes the state lock.
    juce::MemoryBlock copy;
    {
        auto& clipboard = StateClipboard::instance();
        const juce::ScopedLock lock (clipboard.lock);
        copy = clipboard.blob;
    }

    return readsAsStateOfType (copy, stateTypeOf (processorRef));
}

bool MuROKAudioProcessorEditor::copySlotState (int slot)
{
    // A slot out of range is clamped: -1 copies A and 5 copies B.
    const int s = juce::jlimit (0, 1, slot);
    auto& clipboard = StateClipboard::instance();

    // Clipboard first, then the state lock: never the other way round.
    const juce::ScopedLock clipboardLock (clipboard.lock);
    const juce::ScopedLock stateLock (processorRef.stateLock);

    juce::MemoryBlock blob;
    // When the slot gives no blob, the clipboard keeps what it held.
    if (! processorRef.getStateBlob (s, blob))
        return false;

    const auto key = processorRef.statePresetPath[(size_t) s].trim();
    std::vector<float> baseline;
    processorRef.getStateBaseline (s, baseline);

    clipboard.blob = std::move (blob);
    clipboard.presetPath = key.isEmpty() ? defaultPresetKey : key;
    // Dirtiness and the baseline are taken with the blob, so a paste can give the target slot the
    // same modified state.
    clipboard.dirty = processorRef.dirtyMask[(size_t) s].load() != 0;
    clipboard.baselineValid = processorRef.stateBaselineValid[(size_t) s].load();
    clipboard.baseline = std::move (baseline);
    return true;
}

bool MuROKAudioProcessorEditor::pasteStateIntoSlot (int slot)
{
    const int s = juce::jlimit (0, 1, slot);

    juce::MemoryBlock blob;
    juce::String key;
    bool dirty = false, baselineValid = false;
    std::vector<float> baseline;
    {
        auto& clipboard = StateClipboard::instance();
        const juce::ScopedLock lock (clipboard.lock);
        // All fields are copied in one locked block, so they come from the same copy.
        blob = clipboard.blob;
        key = clipboard.presetPath;
        dirty = clipboard.dirty;
        baselineValid = clipboard.baselineValid;
        baseline = clipboard.baseline;
    }

    // A blob whose state type differs from the current one is refused before anything is loaded.
    if (! readsAsStateOfType (blob, stateTypeOf (processorRef)))
        return false;
    if (! processorRef.loadStateBlob (s, blob))
        return false;

    // Metadata is set only after the blob has loaded, so a failed load leaves the slot as it was.
    processorRef.setStateMetadata (s, key.isEmpty() ? defaultPresetKey : key, dirty, baselineValid, baseline);
    refreshPresetDisplay();
    repaint();
    return true;
}

//==============================================================================
void MuROKAudioProcessorEditor::listenToCallout (juce::CallOutBox& callout)
{
    // Entries whose callouts were deleted are dropped before adding, so the list does not grow
    // with each menu.
    launchedCallouts.erase (
        std::remove_if (launchedCallouts.begin(), launchedCallouts.end(), [] (const auto& c) { return c == nullptr; }),
        launchedCallouts.end());
    launchedCallouts.emplace_back (&callout);
    callout.addComponentListener (this);
}

void MuROKAudioProcessorEditor::stopListeningToCallouts()
{
    // Hidden or fading callouts live on for a while after this editor may be gone.
    for (auto& c : launchedCallouts)
        if (auto* callout = c.getComponent())
        {
            callout->removeComponentListener (this);
            // The look is cleared only when it is this editor's own, which goes with the editor
            // while the callout may live on.
            if (&callout->getLookAndFeel() == calloutLookAndFeel.get())
                callout->setLookAndFeel (nullptr);
        }

    launchedCallouts.clear();
}

void MuROKAudioProcessorEditor::showStateMenu (int slot, BarButton& button)
{
    if (isBeingDestroyed.load())
        return;

    const int s = juce::jlimit (0, 1, slot);

    // One state menu at a time: an open one fades out, one that closed itself is only unlinked.
    if (auto* previous = stateMenuCallout.getComponent())
    {
        if (previous->isVisible())
        {
            dismissStateMenu();
        }
        else
        {
            // It closed itself (a click outside) and waits to be deleted: it must not call back
            // into this editor, which may be gone by then.
            previous->removeComponentListener (this);
            stateMenuCallout = nullptr;
        }
    }

    // The preset browser and the state menu are never open together.
    if (presetBrowser != nullptr)
    {
        closePresetBrowser();
        presetBrowser = nullptr;
    }

    const bool pasteEnabled = clipboardHoldsPasteableState();
    const int other = 1 - s;
    // Each action captures a safe pointer to the editor and checks it when it runs, as the menu
    // may outlive the editor.
    const auto editor = weakThis;

    auto menu = std::make_unique<VrkDialog::VrkStateMenu> (
        s == 0 ? "Copy A to B" : "Copy B to A", pasteEnabled,
        [editor, s, other] {
            if (auto* e = editor.getComponent(); e != nullptr && e->processorRef.copyState (s, other))
            {
                e->refreshPresetDisplay();
                e->repaint();
                // Flashes the slot that received the copy, not the one copied from.
                e->flashSlotButton (other);
            }
        },
        [editor, s] {
            if (auto* e = editor.getComponent(); e != nullptr && e->copySlotState (s))
                e->flashSlotButton (s);
        },
        [editor, s] {
            if (auto* e = editor.getComponent(); e != nullptr && e->pasteStateIntoSlot (s))
                e->flashSlotButton (s);
        },
        [editor, s] {
            if (auto* e = editor.getComponent(); e != nullptr && e->processorRef.resetStateToDefaults (s))
            {
                e->refreshPresetDisplay();
                e->repaint();
                e->flashSlotButton (s);
            }
        },
        [editor] {
            if (auto* e = editor.getComponent())
                e->dismissStateMenu();
        });

    menu->setSize (160, 128);

    // The button's bounds in editor coordinates, raised 12 pixels.
    const auto target = getLocalArea (button.getParentComponent(), button.getBounds()).translated (0, -12);
    auto& callout = juce::CallOutBox::launchAsynchronously (std::move (menu), target, this);

    callout.setLookAndFeel (calloutLookAndFeel.get());
    callout.setArrowSize (0.0f);
    // The box sized itself with the parent's border before it had its own look.
    callout.updatePosition (target, getLocalBounds());
    listenToCallout (callout);

    // Starts transparent and fades to full alpha over 250 ms; the animator keeps its bounds.
    callout.setAlpha (0.0f);
    callout.toFront (callout.isShowing());
    juce::Desktop::getInstance().getAnimator().animateComponent (&callout, callout.getBounds(), 1.0f, 250, false, 1.0,
                                                                 1.0);

    stateMenuCallout = &callout;
    restackOverlays();
}

void MuROKAudioProcessorEditor::flashSlotButton (int slot)
{
    if (isBeingDestroyed.load())
        return;

    // Any other slot picks 1 when isStateA is set, otherwise 0.
    if (slot != 0 && slot != 1)
        slot = processorRef.isStateA.load() ? 1 : 0;

    auto& button = slot == 0 ? slotAButton : slotBButton;

    pressFlash.setFillColour (juce::Colour (murok::colours::white));
    pressFlash.setCorners (button.getCornerRadius(), button.isTopLeftRounded(), button.isTopRightRounded(),
                           button.isBottomLeftRounded(), button.isBottomRightRounded());
    // Editor coordinates, since the flash is made a child of the editor below.
    pressFlash.setBounds (getLocalArea (button.getParentComponent(), button.getBounds()));

    // A press flash on a panel button leaves the overlay inside that panel.
    if (pressFlash.getParentComponent() != this)
    {
        // Taken out of a panel it was left in, then added to the editor.
        if (auto* old = pressFlash.getParentComponent())
            old->removeChildComponent (&pressFlash);
        pressFlash.setVisible (true);
        addAndMakeVisible (pressFlash);
    }

    pressFlash.toFront (false);
    pressFlash.pulse (60, 260, 0.4f, 2);
}

//==============================================================================
void MuROKAudioProcessorEditor::dismissStateMenu()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr)
        return;

    // Off the message thread the work is posted to it instead, unless the editor is being
    // destroyed.
    if (! messageManager->isThisTheMessageThread())
    {
        if (! isBeingDestroyed.load())
            (new DismissStateMenuMessage (weakThis))->post();
        return;
    }

    if (auto* callout = stateMenuCallout.getComponent())
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();
        // Stops the fade-in where it stands; with the listener gone and clicks off, the closing
        // box neither calls back nor takes input.
        animator.cancelAnimation (callout, false);
        callout->removeComponentListener (this);
        callout->setInterceptsMouseClicks (false, false);

        // While the editor is going, the box is dismissed at once with its look cleared, and no
        // delayed call is left behind.
        if (isBeingDestroyed.load())
        {
            callout->setLookAndFeel (nullptr);
            callout->dismiss();
        }
        else
        {
            // The fading proxy needs a display to size itself for.
            if (callout->isShowing() && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
                animator.animateComponent (callout, callout->getBounds(), 0.0f, 250, true, 1.0, 1.0);
            // Hidden at once while the animator's proxy shows the fade; after 250 ms, its length,
            // the box is dismissed if it still exists.
            callout->setVisible (false);

            juce::Timer::callAfterDelay (250, [fading = juce::Component::SafePointer<juce::CallOutBox> (callout)] {
                if (auto* c = fading.getComponent())
                {
                    c->setLookAndFeel (nullptr);
                    c->dismiss();
                }
            });
        }
    }

    // Cleared in every case, so the next showStateMenu finds no menu.
    stateMenuCallout = nullptr;
}

void MuROKAudioProcessorEditor::closePresetBrowser()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr)
        return;

    if (! messageManager->isThisTheMessageThread())
    {
        if (! isBeingDestroyed.load())
            (new ClosePresetBrowserMessage (weakThis))->post();
        return;
    }

    if (auto* callout = presetBrowser.getComponent())
    {
        // Passing true moves the box to its final bounds at once; the browser is dismissed without
        // a fade.
        juce::Desktop::getInstance().getAnimator().cancelAnimation (callout, true);
        callout->removeComponentListener (this);
        callout->setLookAndFeel (nullptr);
        callout->dismiss();
    }

    presetBrowser = nullptr;

    for (auto* b : { &prevPresetButton, &presetDisplayButton, &nextPresetButton })
    {
        // Releases menuHoverLock on the three preset bar buttons; while the editor is going they
        // only repaint, otherwise those not under the mouse fade their highlight.
        b->getProperties().set ("menuHoverLock", false);

        if (isBeingDestroyed.load())
            b->repaint();
        else if (! b->isMouseOver())
            b->fadeOutHighlight();
    }
}
