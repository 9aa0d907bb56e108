/*
 * Flattens a preset grouping into the preset menu's rows. Each folder's entries are sorted by
 * name, and folder names are sorted with any "Factory" moved to the front. Loose entries that
 * duplicate a factory preset's name are dropped. The "User" folder is taken out and shown last,
 * followed by the remaining loose entries, then the separator and the two actions.
 * countVisiblePresetBrowserRows walks those rows, tracking the open state of the latest header,
 * and presetBrowserHeight turns the count into pixels.
 */
#include "editor/PresetBrowserRows.h"

#include <algorithm>

namespace
{
using VrkDialog::PresetCalloutItem;

PresetCalloutItem headerRow (const juce::String& folder)
{
    PresetCalloutItem item;
    item.kind = PresetCalloutItem::folderHeader;
    item.key = folder;
    // The label is upper-cased for display, while key keeps the folder name as stored so it can be
    // looked up later.
    item.label = folder.toUpperCase();
    return item;
}

PresetCalloutItem presetRow (const PresetListEntry& entry, const juce::String& activeKey)
{
    PresetCalloutItem item;
    item.kind = PresetCalloutItem::preset;
    item.key = entry.key;
    item.label = entry.displayName;
    // Exact comparison, case included.
    item.isCurrent = entry.key == activeKey;
    item.isFactory = isFactoryPresetKey (entry.key);
    return item;
}

PresetCalloutItem actionRow (int kind)
{
    PresetCalloutItem item;
    item.kind = kind;
    return item;
}

// A factory preset's name as loose duplicates of it are recognised: the key after its first "/".
juce::String nameAfterFirstFolder (const juce::String& key)
{
    const int slash = key.indexOfChar ('/');
    // Example: "Factory/Drums/Kick" gives "Drums/Kick"; "Factory/" has its slash last and "Kick"
    // has none, so both come back unchanged.
    return slash >= 0 && slash < key.length() - 1 ? key.substring (slash + 1) : key;
}
} // namespace

std::vector<PresetCalloutItem> buildPresetBrowserRows (const std::vector<PresetListEntry>& presetList,
                                                       const juce::String& activeKey)
{
    return buildPresetBrowserRows (groupPresetsByFolder (presetList), activeKey);
}

std::vector<PresetCalloutItem> buildPresetBrowserRows (const PresetGrouping& grouping, const juce::String& activeKey)
{
    // Works on a copy, so the caller's grouping is left unsorted.
    auto folders = grouping.folders;

    for (auto& [name, entries] : folders)
    {
        // A folder named Factory in any case passes pinDefault to presetEntryLessByName;
        // stable_sort keeps the input order of entries that compare equal.
        const bool pinDefault = name.equalsIgnoreCase ("Factory");
        std::stable_sort (entries.begin(), entries.end(), [pinDefault] (const auto& a, const auto& b) {
            return presetEntryLessByName (pinDefault, a, b);
        });
    }

    std::vector<juce::String> names;
    for (const auto& [name, entries] : folders)
        names.push_back (name);
    std::stable_sort (names.begin(), names.end(), folderNameLess);

    const auto factory =
        std::find_if (names.begin(), names.end(), [] (const auto& n) { return n.equalsIgnoreCase ("Factory"); });
    // rotate moves only the first case-insensitive match to the front and keeps every other name
    // in its sorted order.
    if (factory != names.end())
        std::rotate (names.begin(), factory, factory + 1);

    auto loose = grouping.looseEntries;
    // Duplicates are matched only against a folder spelled exactly "Factory"; any remaining entry
    // whose key is in factoryNames is removed.
    if (const auto exactFactory = folders.find ("Factory"); exactFactory != folders.end())
    {
        juce::StringArray factoryNames;
        for (const auto& entry : exactFactory->second)
            factoryNames.add (nameAfterFirstFolder (entry.key)); // repeats are harmless

        loose.erase (removePresetEntriesNamed (loose.begin(), loose.end(), factoryNames), loose.end());
    }
    std::stable_sort (loose.begin(), loose.end(), presetEntryLessByKey);

    std::vector<PresetListEntry> user;
    // Only the folder spelled exactly "User" supplies entries, but headers matching "User" in any
    // case are erased, so the single USER header added below is the only one.
    if (const auto exactUser = folders.find ("User"); exactUser != folders.end())
    {
        user = exactUser->second;
        folders.erase (exactUser);
    }
    names.erase (
        std::remove_if (names.begin(), names.end(), [] (const auto& n) { return n.equalsIgnoreCase ("User"); }),
        names.end());

    std::vector<PresetCalloutItem> rows;
    // Only a capacity hint; more rows simply grow the vector.
    rows.reserve (256);

    for (const auto& name : names)
    {
        rows.push_back (headerRow (name));
        if (const auto folder = folders.find (name); folder != folders.end())
            for (const auto& entry : folder->second)
                rows.push_back (presetRow (entry, activeKey));
    }

    // The USER header is always added, even when it has no presets and there are no loose entries.
    rows.push_back (headerRow ("User"));
    for (const auto& entry : user)
        rows.push_back (presetRow (entry, activeKey));
    for (const auto& entry : loose)
        rows.push_back (presetRow (entry, activeKey));

    // Separator and actions come last, whatever the folders hold.
    rows.push_back (actionRow (PresetCalloutItem::separator));
    rows.push_back (actionRow (PresetCalloutItem::savePreset));
    rows.push_back (actionRow (PresetCalloutItem::deleteCurrentPreset));
    return rows;
}

int countVisiblePresetBrowserRows (const std::vector<PresetCalloutItem>& rows,
                                   const std::map<juce::String, bool>& folderOpenStates)
{
    int count = 0;
    // Rows before the first header count as open.
    bool open = true;

    for (const auto& row : rows)
    {
        if (row.kind == PresetCalloutItem::folderHeader)
        {
            const auto state = folderOpenStates.find (row.folderName());
            // A folder missing from folderOpenStates counts as open.
            open = state == folderOpenStates.end() || state->second;
            ++count;
        }
        else if (row.kind != PresetCalloutItem::preset || open)
        {
            // Non-preset rows such as the separator and the actions always count, even under a
            // closed folder.
            ++count;
        }
    }

    // Example: two headers, both closed, plus three action rows give 5; a list counting 3 is
    // raised to 4.
    return juce::jmax (4, count);
}

// Example: 10 rows give 280 + 8 = 288; 20 rows reach the cap, giving 392 + 8 = 400.
int presetBrowserHeight (int visibleRows) { return juce::jmin (28 * visibleRows, 392) + 8; }
