// Shipped-presets manifest lines: the manifest sits in the user's preset root and may be edited by
// hand. Whatever it holds, an installation pass neither crashes nor deletes or writes anything
// outside the preset root's own folders, nor touches the user's presets.

#include "FuzzSupport.h"

#include "presets/FactoryPresetInstaller.h"
#include "presets/ShippedPresetManifest.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace
{
[[noreturn]] void fail (const char* what, const juce::String& detail)
{
    std::fprintf (stderr, "%s\n%s\n", what, detail.toRawUTF8());
    std::abort();
}

juce::File home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }
juce::File presetRoot() { return home().getChildFile (".config/Varnok/muROK/Presets"); }

// Every file below HOME, with its content, except those the installer may write or remove: the
// ".vrk" files in the root's "Factory" folder, and the manifest.
std::map<juce::String, juce::String> protectedFiles()
{
    const auto root = presetRoot();
    std::map<juce::String, juce::String> files;

    for (const auto& entry : juce::RangedDirectoryIterator (home(), true, "*", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        const bool inOwnFolder =
            file.isAChildOf (root.getChildFile ("Factory")) && file.getFileName().endsWith (".vrk");

        if (! inOwnFolder && file != root.getChildFile (ShippedPresetManifest::fileName()))
            files[file.getFullPathName()] = file.loadFileAsString();
    }

    return files;
}

void createFile (const juce::File& file, const juce::String& text)
{
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithText (text))
        fail ("could not prepare", file.getFullPathName());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    murok::fuzz::initialiseOnce();

    static const bool prepared = [] {
        const auto root = presetRoot();
        createFile (root.getChildFile ("User/Sentinel.vrk"), "the user's own preset");
        createFile (root.getChildFile ("Loose.vrk"), "directly in the root");
        createFile (root.getChildFile ("Other/Old.vrk"), "in a folder of the root other than Factory");
        createFile (root.getChildFile ("Factory/notes.txt"), "not a preset");
        createFile (root.getParentDirectory().getChildFile ("Outside.vrk"), "next to the root");
        createFile (home().getChildFile ("x.vrk"), "in the home folder");
        return true;
    }();
    (void) prepared;

    const auto root = presetRoot();
    const auto manifest = root.getChildFile (ShippedPresetManifest::fileName());

    if (! manifest.replaceWithData (data, size))
        fail ("could not write the manifest", manifest.getFullPathName());

    const auto before = protectedFiles();
    installShippedPresets (root, makeShippedPresetList());
    const auto after = protectedFiles();

    if (before != after)
    {
        juce::String changed;

        for (const auto& [path, text] : before)
            if (after.count (path) == 0 || after.at (path) != text)
                changed << "changed or removed: " << path << "\n";

        for (const auto& [path, text] : after)
            if (before.count (path) == 0)
                changed << "added: " << path << "\n";

        fail ("an installation pass touched a file outside its folders",
              changed + "manifest: " + juce::String::fromUTF8 ((const char*) data, (int) size));
    }

    return 0;
}
