/*
 * Lists the factory presets this build installs, and reads, checks and writes the manifest of
 * installed paths. A path goes through normalisePath before isValidRelativePath judges it;
 * readLines gives the raw lines and format turns a path list into file content.
 */
#include "presets/ShippedPresetManifest.h"

#include "presets/PresetStore.h"
#include "presets/StrictUtf8.h"
#include "userfiles/RegularFileReading.h"

juce::Array<ShippedPreset> makeShippedPresetList()
{
    static const char* const names[] {
        "808 Texture",     "All Lights On",          "Colourful Master Bus", "Default",       "Drum Bus",
        "Guitar Push",     "Instrument Bus Is Safe", "Kick Drum Helper",     "Loop Goodness", "Lots Of Excitement",
        "Mix Bus Rounder", "PreMaster Warmth",       "Smash N Grab",         "Vintage Bass",  "Warm Hug",
    };

    juce::Array<ShippedPreset> list;

    // Each name gives "Name.vrk" as the embedded source and "Factory/Name.vrk" as its place below
    // the root.
    for (const auto* name : names)
        list.add ({ juce::String (name) + ".vrk", "Factory/" + juce::String (name) + ".vrk" });

    return list;
}

namespace ShippedPresetManifest
{
const juce::String& fileName()
{
    // A function-local static, so the returned reference stays valid for the program's whole life.
    static const juce::String name (".Varnok-shipped-presets-v1.txt");
    return name;
}

juce::String normalisePath (const juce::String& path)
{
    auto segments = juce::StringArray::fromTokens (normalisePresetRelativePath (path), "/", {});
    segments.removeString (".");
    return segments.joinIntoString ("/");
}

bool isValidRelativePath (const juce::String& normalisedPath)
{
    // "Factory/A.vrk" passes; "A.vrk" (no folder), "Factory/", "User/A.vrk" in any letter case,
    // and any name merely containing "..", such as "Factory/a..b.vrk", all fail.
    return isPlainRelativePresetPath (normalisedPath) && normalisedPath.containsChar ('/')
           && ! normalisedPath.endsWithChar ('/') && ! normalisedPath.contains ("..")
           && ! normalisedPath.startsWithIgnoreCase ("User/");
}

juce::StringArray readLines (const juce::File& manifest)
{
    juce::StringArray lines;
    const auto bytes = vrkUserFiles::readRegularFile (manifest, maxManifestBytes);

    // A manifest edited into malformed UTF-8 lists nothing: JUCE would keep an overlong NUL as it
    // is, and no String holding one is safe to work on.
    if (bytes.has_value() && isStrictUtf8 (static_cast<const char*> (bytes->getData()), bytes->getSize()))
        lines.addLines (juce::String::createStringFromData (bytes->getData(), (int) bytes->getSize()));

    return lines;
}

juce::String format (juce::StringArray paths)
{
    paths.sortNatural();
    // An empty list gives an empty string rather than a lone newline.
    return paths.isEmpty() ? juce::String() : paths.joinIntoString ("\n") + "\n";
}
} // namespace ShippedPresetManifest
