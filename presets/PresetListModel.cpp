/*
 * Builds the preset lists from the store's keys. makePresetList makes a flat list sorted by key,
 * groupPresetsByFolder splits a list into first-folder groups plus loose entries, and
 * buildPresetCycleOrder turns that grouping into the stepping sequence. The comparators share one
 * case-folded natural order, and "Factory/Default" is pinned first inside a folder named Factory
 * in any case. Each builder falls back to the single default entry when it has nothing to list,
 * and indexOfPresetKey tries the exact spelling before a case-insensitive match.
 */
#include "presets/PresetListModel.h"

#include <algorithm>
#include <set>

namespace
{
const juce::String defaultPresetKey ("Factory/Default");

bool naturalLess (const juce::String& a, const juce::String& b) { return a.compareNatural (b, false) < 0; }

bool naturalLessLowerCased (const juce::String& a, const juce::String& b)
{
    return naturalLess (a.toLowerCase(), b.toLowerCase());
}

bool isFolderNamed (const juce::String& folder, const char* name) { return folder.equalsIgnoreCase (name); }

// Lets indexOfKey read the key from both plain strings and entries.
const juce::String& keyOf (const juce::String& key) { return key; }
const juce::String& keyOf (const PresetListEntry& entry) { return entry.key; }

template <typename Item>
int indexOfKey (const std::vector<Item>& items, const juce::String& key)
{
    // The first case-insensitive hit is kept but returned only when no exact match exists: in
    // ["User/kick", "User/Kick"], "User/Kick" gives 1 and "User/KICK" gives 0.
    int caseInsensitive = -1;

    for (size_t i = 0; i < items.size(); ++i)
    {
        if (keyOf (items[i]) == key)
            return (int) i;

        if (caseInsensitive < 0 && keyOf (items[i]).equalsIgnoreCase (key))
            caseInsensitive = (int) i;
    }

    return caseInsensitive;
}

void sortFolder (const juce::String& folderName, std::vector<PresetListEntry>& entries)
{
    // Only a folder named Factory, in any case, pins its Default entry; other folders sort purely
    // by name.
    const bool pin = isFolderNamed (folderName, "Factory");
    std::sort (entries.begin(), entries.end(),
               [pin] (const auto& a, const auto& b) { return presetEntryLessByName (pin, a, b); });
}
} // namespace

PresetListEntry makeDefaultPresetEntry() { return { defaultPresetKey, "Default", true }; }

bool isFactoryPresetKey (const juce::String& key)
{
    const auto text = key.trim().replaceCharacter ('\\', '/');
    // A backslash counts as a separator, so "Bass\Sub" is a factory key, while "user/Kick" is not.
    return text.containsChar ('/') && ! text.startsWithIgnoreCase ("User/");
}

bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& name)
{
    const auto slash = key.indexOfChar ('/');

    // Rejects keys with no slash or with a leading or trailing slash. "A/B/C" gives folder "A" and
    // name "C"; "A//" passes this test, but its name after the last slash is empty, so it still
    // fails.
    if (slash <= 0 || slash == key.length() - 1)
        return false;

    folder = key.substring (0, slash);
    name = key.fromLastOccurrenceOf ("/", false, false);
    return folder.isNotEmpty() && name.isNotEmpty();
}

bool presetEntryLessByName (bool pinDefault, const PresetListEntry& a, const PresetListEntry& b)
{
    if (pinDefault)
    {
        const bool aIsDefault = a.key.equalsIgnoreCase (defaultPresetKey);
        const bool bIsDefault = b.key.equalsIgnoreCase (defaultPresetKey);

        // The pin decides only when exactly one side is the default; two defaults differing in
        // case fall through to their names.
        if (aIsDefault != bIsDefault)
            return aIsDefault;
    }

    return naturalLessLowerCased (a.displayName, b.displayName);
}

bool folderNameLess (const juce::String& a, const juce::String& b) { return naturalLessLowerCased (a, b); }

bool presetEntryLessByKey (const PresetListEntry& a, const PresetListEntry& b)
{
    return naturalLessLowerCased (a.key, b.key);
}

bool presetEntryLessByKeyNatural (const PresetListEntry& a, const PresetListEntry& b)
{
    return naturalLess (a.key, b.key);
}

std::vector<PresetListEntry>::iterator removePresetEntriesNamed (std::vector<PresetListEntry>::iterator first,
                                                                 std::vector<PresetListEntry>::iterator last,
                                                                 const juce::StringArray& names)
{
    // Upper-cased, as JUCE compares ignoring case: one look-up per entry, whatever the counts.
    std::set<juce::String> upperCased;

    for (const auto& name : names)
        upperCased.insert (name.toUpperCase());

    return std::remove_if (first, last, [&upperCased] (const PresetListEntry& entry) {
        // The name is everything after the first slash, so "A/B/C" is matched as "B/C"; a key with
        // no slash, or ending at its first slash, is matched whole.
        const auto slash = entry.key.indexOfChar ('/');
        const auto name = slash >= 0 && slash < entry.key.length() - 1 ? entry.key.substring (slash + 1) : entry.key;
        return upperCased.count (name.toUpperCase()) != 0;
    });
}

int indexOfPresetKey (const std::vector<juce::String>& keys, const juce::String& key) { return indexOfKey (keys, key); }

int indexOfPresetKey (const std::vector<PresetListEntry>& presetList, const juce::String& key)
{
    return indexOfKey (presetList, key);
}

std::vector<PresetListEntry> makePresetList (const juce::StringArray& keys)
{
    std::vector<PresetListEntry> list;
    list.reserve (static_cast<size_t> (keys.size()));

    for (const auto& key : keys)
        list.push_back ({ key, key, isFactoryPresetKey (key) });

    // Sorted before the default is added, so the default entry appears only when there are no
    // keys, and then it is the whole list.
    std::sort (list.begin(), list.end(), presetEntryLessByKeyNatural);

    if (list.empty())
        list.push_back (makeDefaultPresetEntry());

    return list;
}

PresetGrouping groupPresetsByFolder (const std::vector<PresetListEntry>& presetList)
{
    PresetGrouping grouping;

    for (const auto& entry : presetList)
    {
        juce::String folder, name;

        // Grouped entries get the text after the last slash as their display name; keys that fail
        // the split (a bare name, "/x", "x/") stay loose with their entry unchanged.
        if (splitPresetKey (entry.key, folder, name))
            grouping.folders[folder].push_back ({ entry.key, name, entry.isFactory });
        else
            grouping.looseEntries.push_back (entry);
    }

    for (auto& [folderName, entries] : grouping.folders)
        sortFolder (folderName, entries);

    std::sort (grouping.looseEntries.begin(), grouping.looseEntries.end(), presetEntryLessByKeyNatural);

    // A list from makePresetList is never empty, so this covers a caller that passes an empty
    // vector.
    if (grouping.folders.empty() && grouping.looseEntries.empty())
        grouping.looseEntries.push_back (makeDefaultPresetEntry());

    return grouping;
}

std::vector<juce::String> buildPresetCycleOrder (const std::vector<PresetListEntry>& presetList)
{
    auto grouping = groupPresetsByFolder (presetList);

    std::vector<juce::String> folderNames;

    for (auto& [folderName, entries] : grouping.folders)
    {
        sortFolder (folderName, entries);
        folderNames.push_back (folderName);
    }

    // The map's order is case-sensitive, so the folder names are sorted again with case folded.
    std::sort (folderNames.begin(), folderNames.end(), folderNameLess);

    const auto factory = std::find_if (folderNames.begin(), folderNames.end(),
                                       [] (const auto& n) { return isFolderNamed (n, "Factory"); });

    // Moves the first folder named Factory to the front and keeps the others in order: ["Bass",
    // "factory", "Pads"] becomes ["factory", "Bass", "Pads"].
    if (factory != folderNames.end())
        std::rotate (folderNames.begin(), factory, factory + 1);

    std::vector<juce::String> order;

    const auto appendKeys = [&order] (const std::vector<PresetListEntry>& entries) {
        for (const auto& entry : entries)
            order.push_back (entry.key);
    };

    // Any folder spelled "User" in another case takes no part in stepping.
    for (const auto& folderName : folderNames)
        if (! isFolderNamed (folderName, "User"))
            appendKeys (grouping.folders[folderName]);

    // The exact spelling "User" is looked up, so that folder follows all the others.
    if (const auto user = grouping.folders.find ("User"); user != grouping.folders.end())
        appendKeys (user->second);

    // Loose keys are sorted again, case folded, for stepping, unlike their order in the grouping.
    std::sort (grouping.looseEntries.begin(), grouping.looseEntries.end(), presetEntryLessByKey);
    appendKeys (grouping.looseEntries);

    return order;
}
