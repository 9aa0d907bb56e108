// The editor's keyboard shortcuts: single keys become EditorCommand codes, which
// handleCommandMessage carries out. Message thread only.
#include "editor/window/DialogFocus.h"
#include "editor/window/EditorCommand.h"
#include "editor/window/MuROKAudioProcessorEditor.h"

#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"

namespace
{
int commandForLetter (juce::juce_wchar upperCase)
{
    switch (upperCase)
    {
        case 'I':
            return EditorCommand::toggleSidePanel;
        case 'A':
            return EditorCommand::switchSlot;
        case 'B':
            return EditorCommand::toggleBypass;
        case 'C':
            return EditorCommand::copySlot;
        case 'P':
            return EditorCommand::togglePresetBrowser;
        case 'M':
            return EditorCommand::toggleGrit;
        default:
            return 0;
    }
}

// Arrow codes differ between platforms, so only JUCE's own constants are compared.
int commandForArrow (const juce::KeyPress& key)
{
    if (! key.getModifiers().isShiftDown())
        return 0;

    if (key.getKeyCode() == juce::KeyPress::rightKey)
        return EditorCommand::nextPreset;

    if (key.getKeyCode() == juce::KeyPress::leftKey)
        return EditorCommand::previousPreset;

    return 0;
}

// The commands that change the preset or a compare slot. An open dialog answers for the state it
// was opened on (OVERWRITE writes the current values into the named file), so these do nothing
// while one is open; the panel, bypass and grit keys go on working.
bool changesPresetOrSlot (int commandId)
{
    switch (commandId)
    {
        case EditorCommand::switchSlot:
        case EditorCommand::copySlot:
        case EditorCommand::togglePresetBrowser:
        case EditorCommand::nextPreset:
        case EditorCommand::previousPreset:
            return true;
        default:
            return false;
    }
}

void flipInsideGesture (juce::RangedAudioParameter& parameter, float newValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (newValue);
    parameter.endChangeGesture();
}
} // namespace

bool MuROKAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    if (isBeingDestroyed.load() || isTextEditorFocused())
        return false;

    // The host keeps its own uses of these (transport start and the like).
    const int keyCode = key.getKeyCode();
    if (keyCode == juce::KeyPress::spaceKey || keyCode == juce::KeyPress::returnKey)
        return false;

    const auto letter = juce::CharacterFunctions::toUpperCase (key.getTextCharacter());

    // The developer panel answers even with shortcuts switched off.
    if (letter == 'G')
    {
        developerPanelVisible = ! developerPanelVisible;
        updateDeveloperPanelVisibility();
        return true;
    }

    if ((processorRef.uiShortcutsEnabled.load() & 1) == 0)
        return false;

    int command = commandForLetter (letter);
    if (command == 0)
        command = commandForArrow (key);
    if (command == 0)
        return false;

    handleCommandMessage (command);
    return true;
}

void MuROKAudioProcessorEditor::handleCommandMessage (int commandId)
{
    if (isBeingDestroyed.load() || isTextEditorFocused())
        return;

    if (openDialogCount.load() > 0 && changesPresetOrSlot (commandId))
        return;

    namespace ids = murok::ids;
    auto& state = processorRef.apvts;

    switch (commandId)
    {
        case EditorCommand::toggleSidePanel:
        {
            // A synchronous click, so the press flash and the panel's own click handling both run.
            sidePanelButton.setToggleState (! sidePanelButton.getToggleState(), juce::sendNotificationSync);

            if (openDialogCount.load() > 0)
                if (auto* dialog = currentDialog.getComponent())
                    bringDialogForward (*dialog);
            break;
        }

        case EditorCommand::switchSlot:
        {
            if (processorRef.isStateA.load())
                processorRef.switchToStateB();
            else
                processorRef.switchToStateA();

            const bool stateA = processorRef.isStateA.load();
            slotAButton.setSelected (stateA);
            slotBButton.setSelected (! stateA);
            refreshPresetDisplay();
            break;
        }

        case EditorCommand::toggleBypass:
            if (auto* bypass = state.getParameter (ids::bypassOn))
                flipInsideGesture (*bypass, bypass->getValue() < 0.5f ? 1.0f : 0.0f);
            break;

        case EditorCommand::copySlot:
        {
            bool copied = false;
            {
                const juce::ScopedLock lock (processorRef.stateLock);
                const int active = processorRef.isStateA.load() ? 0 : 1;
                copied = processorRef.copyState (active, 1 - active);
            }

            if (copied)
            {
                refreshPresetDisplay();
                repaint();
            }

            flashSlotButton (processorRef.isStateA.load() ? 1 : 0);
            break;
        }

        case EditorCommand::togglePresetBrowser:
            togglePresetBrowser();
            break;

        case EditorCommand::nextPreset:
            buttonClicked (&nextPresetButton);
            break;

        case EditorCommand::previousPreset:
            buttonClicked (&prevPresetButton);
            break;

        case EditorCommand::toggleGrit:
        {
            auto* raw = state.getRawParameterValue (ids::grit);
            auto* grit = state.getParameter (ids::grit);
            if (raw == nullptr || grit == nullptr)
                break;

            flipInsideGesture (*grit, raw->load() > 0.5f ? 0.0f : 1.0f);

            gritFlash.setBounds (gritButton.getBounds());
            gritFlash.toFront (false);
            gritFlash.pulse (60, 260, 0.6f, 1);
            break;
        }

        default:
            break;
    }
}
