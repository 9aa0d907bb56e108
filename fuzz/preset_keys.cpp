// Preset key resolution: a key comes from a host's saved state or the editor. Whatever its text,
// PresetStore::getPresetFile names a ".vrk" file inside the preset root, or nothing.

#include "FuzzSupport.h"

#include "engine/MuROKAudioProcessor.h"
#include "presets/PresetStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
[[noreturn]] void fail (const char* what, const juce::String& key, const juce::File& file)
{
    std::fprintf (stderr, "%s\nkey: '%s'\nfile: '%s'\n", what, key.toRawUTF8(), file.getFullPathName().toRawUTF8());
    std::abort();
}

// Lexically, without asking the file system: "a/b/../../.." climbs even where no folder exists.
bool liesInside (const juce::File& file, const juce::File& folder)
{
    const auto path = std::filesystem::u8path (file.getFullPathName().toRawUTF8()).lexically_normal();
    const auto base = std::filesystem::u8path (folder.getFullPathName().toRawUTF8()).lexically_normal();
    const auto relative = path.lexically_relative (base);
    return ! relative.empty() && *relative.begin() != ".." && *relative.begin() != "." && relative.is_relative();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    murok::fuzz::initialiseOnce();
    static auto* processor = new MuROKAudioProcessor();
    const auto& store = *processor->presetStore;

    // Raw bytes on purpose: a key may come from a host's saved state, whatever it holds.
    const auto key = juce::String (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (data)),
                                   juce::CharPointer_UTF8 (reinterpret_cast<const char*> (data) + size));
    const auto file = store.getPresetFile (key);

    if (file == juce::File())
        return 0;

    if (! file.isAChildOf (store.presetRoot) || ! liesInside (file, store.presetRoot))
        fail ("a key resolved outside the preset root", key, file);

    if (! file.getFileName().endsWith (".vrk"))
        fail ("a key resolved to something other than a preset file", key, file);

    return 0;
}
