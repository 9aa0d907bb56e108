#pragma once

// When the product editor has settled: every change handed to it has arrived and nothing on it
// still fades or flashes. Tests wait for this (pumpUntil) before they look at the editor.

#include "editor/MuROKAudioProcessorEditor.h" // and the headers of the animated parts it is made of
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/MessageLoopWaits.h"

namespace murok::test
{
// True while c or one of its children (at any depth) runs a fade or flash of its own.
inline bool anyPartAnimates (juce::Component& c)
{
    if (auto* overlay = dynamic_cast<const EphemeralOverlay*> (&c); overlay != nullptr && overlay->isAnimating())
        return true;
    if (auto* button = dynamic_cast<const BarButton*> (&c); button != nullptr && button->isFadingHover())
        return true;
    if (auto* toggle = dynamic_cast<const AnimatedMuRokTextButton*> (&c); toggle != nullptr && toggle->isAnimating())
        return true;
    if (auto* info = dynamic_cast<const InfoPanelToggleButton*> (&c); info != nullptr && info->isFading())
        return true;
    if (auto* grit = dynamic_cast<const GritBackgroundLayer*> (&c); grit != nullptr && grit->isFading())
        return true;
    if (juce::Desktop::getInstance().getAnimator().isAnimating (&c))
        return true;

    for (auto* child : c.getChildren())
        if (anyPartAnimates (*child))
            return true;

    return false;
}

inline bool editorAtRest (MuROKAudioProcessor& processor, MuROKAudioProcessorEditor& editor)
{
    return ! processor.messagePoller.pending.load() && ! editor.updatePoller.pending.load()
           && ! editor.panelAnimator.isAnimating() && ! (editor.gritLayer != nullptr && editor.gritLayer->isFading())
           && ! anyPartAnimates (editor);
}

// Delivers what was posted (a click, say), then waits for the editor to settle.
inline bool settleEditor (MuROKAudioProcessor& processor, MuROKAudioProcessorEditor& editor)
{
    return pumpPostedMessages() && pumpUntil ([&] { return editorAtRest (processor, editor); });
}
} // namespace murok::test
