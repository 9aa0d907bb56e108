// The preset menu under the preset bar: opening it with its rows, the reopen guard after a close
// by the display, and the bar's hover lock while it is open.
#include "editor/MuROKAudioProcessorEditor.h"

#include "editor/PresetBrowserRows.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/FactoryPresetInstaller.h"
#include "uikit/dialog/PresetCalloutContent.h"

namespace
{
// A click on the display that has just closed the menu must not open it again at once.
constexpr juce::uint32 reopenGuardLengthMs = 220;

// True while now lies in the guard window before guardEnd. Wrap-safe: the millisecond counter
// starts again from 0 every 49.7 days, and a guard set long ago never blocks.
bool isWithinReopenGuard (juce::uint32 guardEnd, juce::uint32 now)
{
    const auto remaining = guardEnd - now;
    return remaining != 0 && remaining <= reopenGuardLengthMs;
}
} // namespace

void MuROKAudioProcessorEditor::togglePresetBrowser()
{
    if (isBeingDestroyed.load())
        return;

    if (presetBrowser != nullptr)
    {
        closePresetBrowser();
        browserReopenGuardMs = browserClock() + reopenGuardLengthMs;
        return;
    }

    if (! isWithinReopenGuard (browserReopenGuardMs, browserClock()))
        showPresetBrowser();
}

void MuROKAudioProcessorEditor::showPresetBrowser()
{
    if (isBeingDestroyed.load())
        return;

    dismissStateMenu();
    if (! presetListReady)
        refreshPresetList();

    juce::String activeKey;
    {
        const juce::ScopedLock lock (processorRef.stateLock);
        activeKey = processorRef.statePresetPath[processorRef.isStateA.load() ? 0u : 1u];
    }

    auto rows = presetListSnapshot != nullptr ? buildPresetBrowserRows (presetListSnapshot->grouping(), activeKey)
                                              : buildPresetBrowserRows (presetList, activeKey);
    const bool canDelete = ! isFactoryPresetKey (activeKey);
    const int height = presetBrowserHeight (countVisiblePresetBrowserRows (rows, folderOpenStates));
    const int width = nextPresetButton.getRight() - prevPresetButton.getX();
    const juce::Point<int> anchorInEditor (prevPresetButton.getX(), presetDisplayButton.getBottom() + 6);

    const auto editor = weakThis;
    auto content = std::make_unique<VrkDialog::PresetCalloutContent> (
        std::move (rows),
        [editor] (const juce::String& key) {
            if (auto* e = editor.getComponent())
                e->loadPreset (key);
        },
        [editor] {
            if (auto* e = editor.getComponent())
            {
                if (e->presetBrowser != nullptr)
                    e->closePresetBrowser();
                e->showSavePresetDialog();
            }
        },
        [editor] {
            if (auto* e = editor.getComponent())
            {
                if (e->presetBrowser != nullptr)
                    e->closePresetBrowser();
                e->deleteCurrentPreset();
            }
        },
        canDelete, &folderOpenStates,
        [editor] {
            if (auto* e = editor.getComponent())
                e->closePresetBrowser();
        },
        [] { return factoryInstallFailed.load (std::memory_order_relaxed); });
    auto* menu = content.get();

    // The whole bar stays lit while its menu is open.
    for (auto* b : { &prevPresetButton, &presetDisplayButton, &nextPresetButton })
    {
        b->getProperties().set ("menuHoverLock", true);
        b->animateHighlightTo (1.0f);
    }

    menu->setSize (width, height);
    auto& callout = juce::CallOutBox::launchAsynchronously (std::move (content),
                                                            { anchorInEditor.x, anchorInEditor.y, width, 1 }, this);

    if (&callout.getLookAndFeel() != calloutLookAndFeel.get())
        callout.setLookAndFeel (calloutLookAndFeel.get());
    callout.setArrowSize (0.0f);
    menu->fixedWidth = juce::jmax (1, width);

    listenToCallout (callout);
    callout.setSize (width, height);
    const auto topLeft = callout.getParentComponent() != nullptr
                             ? callout.getParentComponent()->getLocalPoint (this, anchorInEditor)
                             : anchorInEditor;
    callout.setTopLeftPosition (topLeft);
    menu->anchor = topLeft;
    menu->hasAnchor = true;

    // The box re-centres itself on its target once its content settles: put it back.
    juce::Timer::callAfterDelay (1, [box = juce::Component::SafePointer<juce::CallOutBox> (&callout), topLeft] {
        if (auto* b = box.getComponent())
            b->setTopLeftPosition (topLeft);
    });

    callout.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().animateComponent (&callout, callout.getBounds(), 1.0f, 250, false, 1.0,
                                                                 1.0);

    presetBrowser = &callout;
    restackOverlays();
}

void MuROKAudioProcessorEditor::releaseMenuHoverLock()
{
    if (isBeingDestroyed.load())
        return;

    if (auto* callout = presetBrowser.getComponent(); callout != nullptr && callout->isVisible())
        return;

    for (auto* b : { &prevPresetButton, &presetDisplayButton, &nextPresetButton })
    {
        b->getProperties().set ("menuHoverLock", false);
        if (! b->isMouseOver())
            b->fadeOutHighlight();
    }
}
