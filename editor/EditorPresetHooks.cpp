// The editor's preset display and the entry points of the preset bar, the preset browser and the
// A/B state menu. The display shows the active slot's preset; stepping, the browser and the state
// menu do nothing yet.
#include "editor/MuROKAudioProcessorEditor.h"

#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetStore.h"

void MuROKAudioProcessorEditor::refreshPresetList()
{
    if (presetStore == nullptr)
        return;

    presetList = makePresetList (presetStore->getPresetKeys());
    presetListReady = true;
}

void MuROKAudioProcessorEditor::refreshPresetDisplay()
{
    if (isBeingDestroyed.load())
        return;

    const int slot = processorRef.isStateA.load() ? 0 : 1;
    const auto key = processorRef.getStatePresetPath (slot);
    auto name = key.fromLastOccurrenceOf ("/", false, false);
    if (name.isEmpty())
        name = "Default";

    presetDisplayButton.setButtonText (name);
    presetDisplayButton.repaint();
}

void MuROKAudioProcessorEditor::stepPreset (int) {}

void MuROKAudioProcessorEditor::togglePresetBrowser() {}

void MuROKAudioProcessorEditor::closePresetBrowser()
{
    if (auto* box = presetBrowser.getComponent())
        box->dismiss();
    presetBrowser = nullptr;
}

void MuROKAudioProcessorEditor::dismissStateMenu()
{
    if (auto* box = stateMenuCallout.getComponent())
        box->dismiss();
    stateMenuCallout = nullptr;
}

void MuROKAudioProcessorEditor::showStateMenu (int, BarButton&) {}

void MuROKAudioProcessorEditor::releaseMenuHoverLock()
{
    if (isBeingDestroyed.load())
        return;

    presetDisplayButton.getProperties().remove ("menuHoverLock");
    presetDisplayButton.repaint();
}

void MuROKAudioProcessorEditor::flashSlotButton (int) {}

void MuROKAudioProcessorEditor::loadPreset (const juce::String&) {}
