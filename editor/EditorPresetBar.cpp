// The preset bar: the display's text, stepping with "<" and ">", and loadPreset, the one way the
// editor loads a preset (menu choice, step, reload after a save, fallback after a delete).
#include "editor/MuROKAudioProcessorEditor.h"

#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetStore.h"

namespace
{
// The fallback key: it replaces an empty key and an unlisted key with no file, and loadPreset
// compares keys against it without regard to letter case.
const juce::String defaultPresetKey ("Factory/Default");

// "  " becomes "Factory/Default", while " User/X " becomes "User/X".
juce::String trimmedOrDefault (const juce::String& key)
{
    const auto trimmed = key.trim();
    return trimmed.isEmpty() ? defaultPresetKey : trimmed;
}

juce::String presetNameOf (const juce::String& key)
{
    juce::String folder, name;
    // When splitPresetKey accepts the key, the name is the text after its last "/", so "User/Bass"
    // gives "Bass"; otherwise the whole key is kept.
    return splitPresetKey (key, folder, name) ? key.fromLastOccurrenceOf ("/", false, false) : key;
}

void setInsideGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    // The begin and end around a single set make the host record one separate change for each
    // parameter.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}
} // namespace

void MuROKAudioProcessorEditor::refreshPresetList()
{
    if (presetStore == nullptr)
        return;

    // Shared with every instance and read from disk again only when the folders changed.
    presetListSnapshot = presetStore->getPresetList();
    presetList = presetListSnapshot->entries;
    // The ready flag lets later callers skip the reload until something asks for it again.
    presetListReady = true;
}

juce::String MuROKAudioProcessorEditor::listedPresetKey (const juce::String& key) const
{
    // Keys from a host's state or typed elsewhere may differ in letter case from the files, and
    // the disk is case-sensitive here: the listed spelling is the one that resolves.
    const auto index = indexOfPresetKey (presetList, key);
    // An empty string means the key is not in the list.
    return index >= 0 ? presetList[(size_t) index].key : juce::String();
}

juce::File MuROKAudioProcessorEditor::presetFileOfKey (const juce::String& key) const
{
    if (presetStore == nullptr)
        return {};

    const auto listed = listedPresetKey (key);
    // An unlisted key is passed to the store as it stands.
    return presetStore->getPresetFile (listed.isNotEmpty() ? listed : key);
}

void MuROKAudioProcessorEditor::refreshPresetDisplay()
{
    if (isBeingDestroyed.load())
        return;

    const int slot = processorRef.isStateA.load() ? 0 : 1;
    juce::String key;
    {
        // The slot's key is read under stateLock, the lock that loads and saves also hold.
        const juce::ScopedLock lock (processorRef.stateLock);
        key = processorRef.statePresetPath[(size_t) slot];
    }
    key = trimmedOrDefault (key);

    // Until the list is loaded or while it is empty, the stored key is shown unchecked.
    if (presetListReady && ! presetList.empty())
    {
        if (const auto listed = listedPresetKey (key); listed.isNotEmpty())
        {
            key = listed;
        }
        else
        {
            const auto file = presetStore != nullptr ? presetStore->getPresetFile (key) : juce::File();
            // An unlisted key whose file no longer exists shows as the default preset.
            if (file == juce::File() || ! file.existsAsFile())
                key = defaultPresetKey;
        }
    }

    auto name = presetNameOf (key);
    // A non-zero dirty mask for the active slot adds " *", so a changed "User/Bass" shows " Bass *
    // ".
    if (processorRef.dirtyMask[(size_t) slot].load() != 0)
        name << " *";

    presetDisplayButton.setButtonText (" " + name + " ");
    presetDisplayButton.repaint();
}

void MuROKAudioProcessorEditor::stepPreset (int direction)
{
    if (isBeingDestroyed.load())
        return;

    if (! presetListReady)
        refreshPresetList();
    if (presetStore == nullptr || presetList.empty())
        return;

    const auto order =
        presetListSnapshot != nullptr ? presetListSnapshot->cycleOrder() : buildPresetCycleOrder (presetList);
    if (order.empty())
        return;

    const int slot = processorRef.isStateA.load() ? 0 : 1;
    const auto current = trimmedOrDefault (processorRef.getStatePresetPath (slot));

    const int index = indexOfPresetKey (order, current);
    const int n = (int) order.size();
    // A current key missing from the order counts as index 0. With n = 5, index 0 and direction
    // -1, ((-1) % 5 + 5) % 5 gives 4; index 4 with +1 wraps to 0.
    const int next = ((juce::jmax (index, 0) + direction) % n + n) % n;
    loadPreset (order[(size_t) next]);
}

void MuROKAudioProcessorEditor::loadPreset (const juce::String& key)
{
    if (isBeingDestroyed.load())
        return;

    // Held to the end, so no host-state save, compare-state operation or clipboard copy lands
    // between the parameter changes, the baseline capture and the display update.
    const juce::ScopedLock lock (processorRef.stateLock);

    if (presetStore == nullptr)
        return;

    if (! presetListReady)
        refreshPresetList();

    auto k = trimmedOrDefault (key);
    if (const auto listed = listedPresetKey (k); listed.isNotEmpty())
        k = listed;
    const auto file = presetFileOfKey (k);

    // The browser is closed before anything changes, so its rows never show a state halfway
    // through a load.
    if (presetBrowser != nullptr)
        closePresetBrowser();

    auto& state = processorRef.apvts;
    auto* bypass = state.getParameter (murok::ids::bypassOn);
    // Bypass is recorded before the load and put back after it, so loading a preset never changes
    // bypass.
    const bool wasBypassed = bypass != nullptr && bypass->getValue() > 0.5f;
    const int slot = processorRef.isStateA.load() ? 0 : 1;

    // Dirty tracking is suppressed before the first parameter change of the load.
    processorRef.suppressDirtyTracking();

    if (! presetStore->loadPresetFile (file))
    {
        showConfirmDialog ("Preset not loaded", "We couldn't load this preset. Please try again.", "OK", {},
                           [] (int) {});
        // On failure the dialog is shown, and returning releases the lock with nothing else
        // updated.
        return;
    }

    if (k.equalsIgnoreCase (defaultPresetKey))
    {
        // For the default preset the six stage parameters go to normalised 0, each in its own
        // gesture. The link mode gets the legal value nearest 0.
        for (auto* id : { murok::ids::warm, murok::ids::trafo, murok::ids::tube, murok::ids::clara, murok::ids::grit,
                          murok::ids::fx })
            if (auto* parameter = state.getParameter (id))
                setInsideGesture (*parameter, 0.0f);

        if (auto* link = state.getParameter (murok::ids::clampLinkMode))
            setInsideGesture (*link, link->convertTo0to1 (link->getNormalisableRange().snapToLegalValue (0.0f)));
    }

    if (bypass != nullptr)
    {
        const float wanted = wasBypassed ? 1.0f : 0.0f;
        if (bypass->getValue() != wanted)
            bypass->setValueNotifyingHost (wanted);
    }

    presetDisplayFlash.setBounds (presetDisplayButton.getBounds());
    presetDisplayFlash.toFront (false);
    presetDisplayFlash.pulse (50, 300, 0.4f, 1);

    restackOverlays();
    // The slot's key is recorded only after every parameter change and the flash.
    processorRef.notePresetLoaded (slot, k);

    // The mode and limiter buttons are redrawn from the loaded values, clamped to their choice
    // ranges.
    if (auto* modeValue = state.getRawParameterValue (murok::ids::mode))
        refreshModeButton (juce::jlimit (0, 1, (int) modeValue->load()));
    if (auto* safeValue = state.getRawParameterValue (murok::ids::safeLimiterMode))
        refreshSafeModeButton (juce::jlimit (0, 2, (int) safeValue->load()));
    refreshLinkModeButton();

    presetDisplayButton.fadeOutHighlight();
    refreshPresetDisplay();
}
