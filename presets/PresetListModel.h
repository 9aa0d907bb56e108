#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// The model behind the preset bar, the preset browser and stepping with "<" and ">": entries, their
// grouping by folder, and the orders. Free functions over vectors, so that they work without an editor.

struct PresetListEntry
{
    juce::String key;
    juce::String displayName; // the key in a flat list; the part after the last "/" in a grouping
    bool isFactory = false;
};

struct PresetGrouping
{
    std::map<juce::String, std::vector<PresetListEntry>> folders; // case-sensitive name order
    std::vector<PresetListEntry> looseEntries; // keys without a usable folder
};

// Stands in for an empty list: "Factory/Default", shown as "Default".
PresetListEntry makeDefaultPresetEntry();

// True for a key in any folder but "User" (case ignored); a bare name is not a factory key.
bool isFactoryPresetKey (const juce::String& key);

// Splits "Folder/.../Name" into the first folder and the last name; false when either is empty.
bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& name);

// Comparators: natural order (digit runs by value), letter case ignored. With pinDefault,
// "Factory/Default" sorts before every other entry.
bool presetEntryLessByName (bool pinDefault, const PresetListEntry& a, const PresetListEntry& b);
bool folderNameLess (const juce::String& a, const juce::String& b);
bool presetEntryLessByKey (const PresetListEntry& a, const PresetListEntry& b);
bool presetEntryLessByKeyNatural (const PresetListEntry& a, const PresetListEntry& b);

// Removes the entries whose name (the key after its first "/") is in names, case ignored, keeping
// the others' order; returns the new end (the caller erases the rest).
std::vector<PresetListEntry>::iterator removePresetEntriesNamed (std::vector<PresetListEntry>::iterator first,
                                                                 std::vector<PresetListEntry>::iterator last,
                                                                 const juce::StringArray& names);

// A key looked up among listed ones: the exact spelling first, and only when no key is written
// exactly so, the first that differs in letter case alone (keys from a host's state may be written
// in another case). "User/Kick" and "User/kick" are two files on a case-sensitive disk.
// Returns the position, or -1.
int indexOfPresetKey (const std::vector<juce::String>& keys, const juce::String& key);
int indexOfPresetKey (const std::vector<PresetListEntry>& presetList, const juce::String& key);

// The flat list from the store's keys, sorted by key; the default entry when there are none.
std::vector<PresetListEntry> makePresetList (const juce::StringArray& keys);

// The list split by folder, each folder sorted by name ("Factory/Default" first in "Factory").
PresetGrouping groupPresetsByFolder (const std::vector<PresetListEntry>& presetList);

// The keys in stepping order: "Factory" (Default first, then by name), the other folders by name,
// "User", then the presets directly in the root.
std::vector<juce::String> buildPresetCycleOrder (const std::vector<PresetListEntry>& presetList);
