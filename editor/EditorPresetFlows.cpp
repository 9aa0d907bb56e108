// The preset menu's save and delete flows: the name prompt, the name rules, the overwrite question,
// the save with the reload of what it wrote, the delete question, the removal of the user preset
// file and the fall back to the default preset, with every notice they put up. Message thread only.
#include "editor/MuROKAudioProcessorEditor.h"

#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetListModel.h"
#include "presets/PresetNameRules.h"
#include "presets/PresetStore.h"

namespace
{
const juce::String defaultPresetKey ("Factory/Default");
const juce::String unusableNameText ("This preset name can't be used. Please choose another name.");
const juce::String saveFailedText ("We couldn't save your preset. Please try again.");
const juce::String deleteFailedText ("We couldn't delete this preset. Please try again.");

using WeakEditor = juce::Component::SafePointer<MuROKAudioProcessorEditor>;

// The name a key shows: the part after its last "/", or the whole key when it has no folder.
juce::String presetNameOfKey (const juce::String& key)
{
    juce::String folder, name;
    return splitPresetKey (key, folder, name) ? name : key;
}

// The file a key names under the preset root. The store resolves a bare name to the user folder
// first (so a loose preset still loads when a user preset shares its name); removing a file must
// not do that, or deleting the loose "X" would take "User/X" with it.
juce::File fileNamedByKey (const PresetStore& store, const juce::String& key)
{
    const auto file = store.getPresetFile (key);

    if (file == juce::File() || normalisePresetRelativePath (key).containsChar ('/'))
        return file;

    return store.presetRoot.getChildFile (file.getFileName());
}
} // namespace

//==============================================================================
void MuROKAudioProcessorEditor::showSavePresetDialog()
{
    if (isBeingDestroyed.load())
        return;

    if (! presetListReady)
        refreshPresetList();

    const auto key = processorRef.getStatePresetPath (processorRef.isStateA.load() ? 0 : 1).trim();

    juce::String initialText ("My Preset");
    if (key.isNotEmpty() && ! key.equalsIgnoreCase (defaultPresetKey))
        initialText = presetNameOfKey (key);

    WeakEditor weak (this);
    showPresetNameDialog ("Save Preset", "Enter a name for the new preset", initialText,
                          [weak] (int code, const juce::String& text) {
                              if (auto* editor = weak.getComponent())
                                  editor->onPresetNameEntered (code, text);
                          });
}

void MuROKAudioProcessorEditor::onPresetNameEntered (int code, const juce::String& text)
{
    if (isBeingDestroyed.load())
        return;

    if (code != 1)
    {
        repaint();
        return;
    }

    auto notice = [this] (const juce::String& message) {
        showConfirmDialog ("Invalid Name", message, "OK", {}, [] (int) {});
        repaint();
    };

    if (presetStore == nullptr)
        return notice (unusableNameText);

    juce::String cleanName, refusal;
    if (! sanitisePresetName (text, cleanName, refusal))
        return notice (refusal.isNotEmpty() ? refusal : unusableNameText);

    // The store cleans the name once more; only a clean name that still ends in ".vrk" changes, and
    // the question must name the file the save will really write.
    juce::String storedName, ignored;
    const bool storable = sanitisePresetName (cleanName, storedName, ignored);
    const auto target = presetStore->userFolder.getChildFile (storedName + ".vrk");

    if (storable && target.existsAsFile())
    {
        WeakEditor weak (this);
        showConfirmDialog ("Overwrite Preset", "\"" + storedName + "\" already exists. Overwrite it?", "OVERWRITE",
                           "CANCEL", [weak, cleanName] (int answer) {
                               auto* editor = weak.getComponent();
                               if (editor == nullptr || answer != 1)
                                   return;

                               editor->saveUserPreset (cleanName);
                               editor->repaint();
                           });
        return;
    }

    saveUserPreset (cleanName);
    repaint();
}

void MuROKAudioProcessorEditor::saveUserPreset (const juce::String& name)
{
    if (isBeingDestroyed.load())
        return;

    // Held through the reload, so the file, the list and the slot's key and baseline change together.
    const juce::ScopedLock lock (processorRef.stateLock);

    if (presetStore == nullptr)
        return;

    juce::String savedKey;
    const auto result = presetStore->saveUserPreset (name, savedKey);

    if (result.wasSaved())
    {
        refreshPresetList();
        loadPreset (savedKey);
        return;
    }

    // The store's own message says which step failed; the user gets plain words.
    const juce::String title = result.code == 1                         ? "Invalid Name"
                               : (result.code >= 2 && result.code <= 6) ? "Preset not saved"
                                                                        : "Save Failed";
    showConfirmDialog (title, result.code == 1 ? unusableNameText : saveFailedText, "OK", {}, [] (int) {});
}

//==============================================================================
void MuROKAudioProcessorEditor::deleteCurrentPreset()
{
    if (isBeingDestroyed.load())
        return;

    if (! presetListReady)
        refreshPresetList();

    const auto key = processorRef.getStatePresetPath (processorRef.isStateA.load() ? 0 : 1).trim();

    if (key.isEmpty())
        return showConfirmDialog ("Delete Preset", "No preset selected. Select a preset to delete.", "OK", {},
                                  [] (int) {});

    if (isFactoryPresetKey (key))
        return showConfirmDialog ("Delete Preset", "Factory presets cannot be deleted.", "OK", {}, [] (int) {});

    WeakEditor weak (this);
    showConfirmDialog ("Delete Preset",
                       "Are you sure you want to permanently delete\n\"" + presetNameOfKey (key) + "\"?", "Delete",
                       "Cancel", [weak] (int code) {
                           if (auto* editor = weak.getComponent())
                               editor->onDeleteConfirmed (code);
                       });
}

void MuROKAudioProcessorEditor::onDeleteConfirmed (int code)
{
    if (isBeingDestroyed.load())
        return;

    if (code != 1)
    {
        repaint();
        return;
    }

    // The slot may have moved on while the question was open.
    const auto key = processorRef.getStatePresetPath (processorRef.isStateA.load() ? 0 : 1).trim();

    if (key.isEmpty() || isFactoryPresetKey (key))
    {
        repaint();
        return;
    }

    auto failed = [this] { showConfirmDialog ("Delete Preset", deleteFailedText, "OK", {}, [] (int) {}); };

    if (presetStore == nullptr)
        return failed();

    const auto file = fileNamedByKey (*presetStore, key);

    if (file.existsAsFile())
    {
        const bool removable =
            ! file.isAChildOf (presetStore->factoryFolder) && file.isAChildOf (presetStore->userFolder);

        const bool removed = removable && file.deleteFile();
        presetStore->presetFilesChanged();

        if (! removed)
            return failed();
    }
    else
    {
        // The key's own file has gone. When the slot still shows and loads another file through it
        // (a bare "X" that resolves to "User/X", a key in another letter case), nothing of the
        // preset was removed: say so rather than fall back as if it had been. A key that names no
        // file at all is not an error: the slot simply falls back to the default.
        refreshPresetList();

        if (presetFileOfKey (key).existsAsFile())
            return failed();
    }

    refreshPresetList();
    loadPreset (defaultPresetKey);
    repaint();
}
