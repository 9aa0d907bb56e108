// User preset names: whatever the user types, a name the rules accept saves as itself, directly in
// the user folder, lists and loads under its key, and never writes another preset's file.

#include "FuzzSupport.h"

#include "presets/StrictUtf8.h"

#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetNameRules.h"
#include "presets/PresetStore.h"

#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void fail (const char* what, const juce::String& name, const juce::String& detail)
{
    std::fprintf (stderr, "%s\nname: '%s'\n%s\n", what, name.toRawUTF8(), detail.toRawUTF8());
    std::abort();
}

// Text written into Sentinel.vrk before each save; if it has changed afterwards, the save wrote
// over a preset that is not its own.
const char* const sentinelText = "the user's own preset";
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    murok::fuzz::initialiseOnce();
    static auto* processor = new MuROKAudioProcessor();
    auto& store = *processor->presetStore;

    // Typed text is always valid UTF-8 by the time it reaches the store.
    if (! isStrictUtf8 (reinterpret_cast<const char*> (data), size))
        return 0;

    const auto name = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    const auto sentinel = store.userFolder.getChildFile ("Sentinel.vrk");

    // The sentinel is rewritten on every run, because a run whose cleaned name is "Sentinel"
    // legitimately saved preset data over it.
    if (! sentinel.replaceWithText (sentinelText))
        fail ("could not prepare the sentinel preset", name, sentinel.getFullPathName());

    juce::String cleaned, error;
    // The rules judge the name on their own while the store gets the raw name, so the checks below
    // catch any case where the two disagree.
    const bool accepted = sanitisePresetName (name, cleaned, error);

    juce::String key;
    const auto result = store.saveUserPreset (name, key);

    if (! accepted)
    {
        // A refused name must come back as code 1 with no key.
        if (result.code != 1 || key.isNotEmpty())
            fail ("a refused name was saved", name, result.message);

        // Exactly one entry means only the sentinel is there; the deletion at the end of each
        // accepted run keeps it that way.
        if (store.userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) != 1)
            fail ("a refused name left a file behind", name, {});

        return 0;
    }

    // Each promised rule is checked on the cleaned text: for example "a:b" would stop here, and so
    // would " x", which still carries a space outside trim.
    if (cleaned.isEmpty() || cleaned.length() > maxPresetNameLength || cleaned.endsWithIgnoreCase (".vrk")
        || cleaned.containsAnyOf ("\"*/:<>?\\|") || cleaned != cleaned.trim() || cleaned.endsWithChar ('.')
        || cleaned.contains ("  ") || cleaned == "..")
        fail ("the name rules let through a name they promise to clean", name, cleaned);

    // Walks the name one code point at a time, so a multi-byte character is never split into bytes
    // below 32.
    for (auto p = cleaned.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 32 || *p == 127)
            fail ("the name rules let through a control character", name, cleaned);

    if (result.code != 0)
        fail ("an accepted name did not save", name, result.message);

    // Not getChildFile: that reads a leading "~" as a home folder.
    const juce::File expected (store.userFolder.getFullPathName() + "/" + cleaned + ".vrk");

    // The key is "User/" plus the cleaned name: a cleaned "Warm" must give key "User/Warm" and the
    // file Warm.vrk directly in the user folder.
    if (key != "User/" + cleaned || store.getPresetFile (key) != expected
        || expected.getParentDirectory() != store.userFolder || ! expected.existsAsFile())
        fail ("the preset was not saved as itself", name, key + " -> " + store.getPresetFile (key).getFullPathName());

    // A cleaned "Sentinel" saved over the sentinel on purpose, so only other names are checked.
    if (cleaned != "Sentinel" && sentinel.loadFileAsString() != sentinelText)
        fail ("saving overwrote another preset", name, cleaned);

    if (! store.getPresetKeys().contains (key))
        fail ("the saved preset is not listed under its key", name, key);

    if (! store.loadPresetFile (store.getPresetFile (key)))
        fail ("the saved preset does not load", name, key);

    // Two entries are the sentinel plus the new preset; it is one when the preset is the sentinel
    // itself.
    if (store.userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) != (cleaned == "Sentinel" ? 1 : 2))
        fail ("saving left something else in the user folder", name, {});

    // The sentinel is kept because the next run rewrites it anyway.
    if (cleaned != "Sentinel")
        expected.deleteFile();

    return 0;
}
