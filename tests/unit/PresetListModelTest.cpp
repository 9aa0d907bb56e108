// The preset list model: flat list, grouping by folder, stepping order and the key helpers.

#include "presets/PresetListModel.h"

#include <gtest/gtest.h>

namespace
{
// Collects the keys in list order, so a whole list is checked with one EXPECT_EQ and a failure
// prints every key instead of only the first index that differs.
std::vector<juce::String> keysOf (const std::vector<PresetListEntry>& entries)
{
    std::vector<juce::String> keys;

    for (const auto& entry : entries)
        keys.push_back (entry.key);

    return keys;
}

// Builds the entries with makePresetList first, so the stepping order sees the same sorted entries
// as the model, including the default entry that an empty key list gets.
std::vector<juce::String> cycleOrderOf (const juce::StringArray& keys)
{
    return buildPresetCycleOrder (makePresetList (keys));
}

TEST (PresetCycleOrder, StepsThroughFactoryThenOtherFoldersThenUserThenLoosePresets)
{
    // Traced expectation: the Factory folder comes first with "Default" at its front, then "808
    // Texture" and "Warm Hug" by name. Other folders follow ordered ignoring case ("alpha" before
    // "Zeta"), then User ("A" before "b"), and loose keys come last.
    const auto order = cycleOrderOf ({ "Factory/Warm Hug", "Factory/Default", "Factory/808 Texture", "User/b", "User/A",
                                       "Zeta/x", "alpha/y", "Loose" });

    EXPECT_EQ (order, (std::vector<juce::String> { "Factory/Default", "Factory/808 Texture", "Factory/Warm Hug",
                                                   "alpha/y", "Zeta/x", "User/A", "User/b", "Loose" }));
}

TEST (PresetCycleOrder, WithoutPresetsHoldsOnlyTheDefault)
{
    // An empty key list still yields one step, because makePresetList supplies "Factory/Default"
    // when nothing is given (see the grouping test of an empty list).
    EXPECT_EQ (cycleOrderOf ({}), (std::vector<juce::String> { "Factory/Default" }));
}

TEST (PresetCycleOrder, SortsNamesNaturallyAndLooseKeysIgnoringCase)
{
    // Digit runs compare as numbers, so "Preset 1" < "preset 2" < "Preset 10" even though plain
    // text order would put "10" before "2". Case is ignored both inside User and among the loose
    // keys "A", "b", "C".
    const auto order = cycleOrderOf ({ "User/Preset 10", "User/preset 2", "User/Preset 1", "b", "A", "C" });

    EXPECT_EQ (order,
               (std::vector<juce::String> { "User/Preset 1", "User/preset 2", "User/Preset 10", "A", "b", "C" }));
}

TEST (PresetCycleOrder, PinsTheDefaultOnlyInTheFactoryFolder)
{
    // In "Other", "Default" sorts after "Alpha" by name, so the default is not pulled to the front
    // outside the factory folder.
    const auto order =
        cycleOrderOf ({ "Other/Default", "Other/Alpha", "factory/Zed", "factory/default", "Factory/Beta" });

    // "factory" and "Factory" are different folders; the first of them in folder order leads.
    EXPECT_EQ (order, (std::vector<juce::String> { "Factory/Beta", "factory/default", "factory/Zed", "Other/Alpha",
                                                   "Other/Default" }));
}

TEST (PresetCycleOrder, LeavesOutAUserFolderSpelledInAnotherCase)
{
    // "USER/x" is missing from the expected order, so only the exact spelling "User" is stepped
    // through as the user folder. "Sub" still comes before it like any other folder.
    const auto order = cycleOrderOf ({ "USER/x", "User/y", "Sub/z" });

    EXPECT_EQ (order, (std::vector<juce::String> { "Sub/z", "User/y" }));
}

TEST (PresetList, IsMadeFromTheKeysSortedNaturally)
{
    // Keys are sorted naturally ("b 9" before "b 10"). The whole key becomes the display text, and
    // only the entry in Factory is flagged as factory. "Loose" has no folder, and "User/b 9" sits
    // in User.
    const auto list = makePresetList ({ "User/b 10", "User/b 9", "Factory/Default", "Loose" });

    EXPECT_EQ (keysOf (list), (std::vector<juce::String> { "Factory/Default", "Loose", "User/b 9", "User/b 10" }));
    EXPECT_EQ (list[0].displayName, "Factory/Default");
    EXPECT_TRUE (list[0].isFactory);
    EXPECT_FALSE (list[1].isFactory);
    EXPECT_FALSE (list[2].isFactory);
}

TEST (PresetGrouping, SplitsByFolderWithNamesAsDisplayText)
{
    // Only "Factory" and "User" become folders. "Factory/Sub/A" goes under its first folder and
    // shows its last name "A". "/odd" (empty folder) and "Trailing/" (empty name) go loose,
    // matching the keys that splitPresetKey refuses.
    const auto grouping = groupPresetsByFolder (makePresetList (
        { "Factory/Warm Hug", "Factory/Default", "Factory/Sub/A", "User/x", "Loose", "/odd", "Trailing/" }));

    ASSERT_EQ (grouping.folders.size(), 2u);
    const auto& factory = grouping.folders.at ("Factory");
    EXPECT_EQ (keysOf (factory),
               (std::vector<juce::String> { "Factory/Default", "Factory/Sub/A", "Factory/Warm Hug" }));
    EXPECT_EQ (factory[0].displayName, "Default");
    EXPECT_EQ (factory[1].displayName, "A");
    EXPECT_EQ (grouping.folders.at ("User")[0].displayName, "x");
    EXPECT_EQ (keysOf (grouping.looseEntries), (std::vector<juce::String> { "/odd", "Loose", "Trailing/" }));
}

TEST (PresetGrouping, OfAnEmptyListHoldsTheDefaultInTheFactoryFolder)
{
    // Going through makePresetList, the supplied default lands in the Factory folder, showing
    // "Default", and nothing is left loose.
    const auto grouping = groupPresetsByFolder (makePresetList ({}));

    ASSERT_EQ (grouping.folders.size(), 1u);
    EXPECT_EQ (keysOf (grouping.folders.at ("Factory")), (std::vector<juce::String> { "Factory/Default" }));
    EXPECT_EQ (grouping.folders.at ("Factory")[0].displayName, "Default");
    EXPECT_TRUE (grouping.looseEntries.empty());
}

TEST (PresetGrouping, OfNothingAtAllFallsBackToTheDefaultEntry)
{
    // An empty entry vector, not made by makePresetList, gives no folders and puts the fallback
    // default among the loose entries instead.
    const auto grouping = groupPresetsByFolder ({});

    EXPECT_TRUE (grouping.folders.empty());
    EXPECT_EQ (keysOf (grouping.looseEntries), (std::vector<juce::String> { "Factory/Default" }));
}

TEST (PresetComparators, OrderTextsNaturallyIgnoringCase)
{
    // The display names differ from the keys on purpose ("zzz" for the default), so each
    // comparator shows whether it reads the key or the display text.
    const PresetListEntry preset2 { "User/Preset 2", "Preset 2", false };
    const PresetListEntry preset10 { "User/preset 10", "preset 10", false };
    const PresetListEntry defaultEntry { "FACTORY/default", "zzz", true };

    EXPECT_TRUE (presetEntryLessByName (false, preset2, preset10));
    EXPECT_FALSE (presetEntryLessByName (false, preset10, preset2));
    // With the flag true, "FACTORY/default" comes first despite its display name "zzz", so the
    // default is recognised ignoring case. With the flag false it sorts by "zzz" and comes after
    // "Preset 2".
    EXPECT_TRUE (presetEntryLessByName (true, defaultEntry, preset2));
    EXPECT_FALSE (presetEntryLessByName (false, defaultEntry, preset2));
    EXPECT_TRUE (presetEntryLessByKey (preset2, preset10));
    EXPECT_TRUE (presetEntryLessByKeyNatural (preset2, preset10));
    EXPECT_TRUE (folderNameLess ("alpha", "Zeta"));
    EXPECT_TRUE (folderNameLess ("Folder 9", "folder 10"));
    // "User" and "user" are not ordered one before the other by this comparator.
    EXPECT_FALSE (folderNameLess ("User", "user"));
}

TEST (PresetKeys, FactoryKeysAreKeysInAnyFolderButUser)
{
    // Any key whose folder is not the user folder counts as factory; " /User/x" has a space as its
    // folder, so it does.
    for (const auto* key : { "Factory/Default", "Sub/x", " /User/x", "Factory\\x" })
        EXPECT_TRUE (isFactoryPresetKey (key)) << key;

    // A User folder in any case is not factory, and neither is a key without a folder such as
    // "Default" or the empty key.
    for (const auto* key : { "User/x", "user/x", "User\\x", " User/x ", "Default", "" })
        EXPECT_FALSE (isFactoryPresetKey (key)) << key;
}

TEST (PresetKeys, SplitIntoFirstFolderAndLastName)
{
    // Each row gives the key, whether the split succeeds, and the expected first folder and last
    // name. Folder and name are checked only on success. "A/B/" fails because its last name is
    // empty, even though it has a folder.
    const std::tuple<const char*, bool, const char*, const char*> cases[] = {
        { "Factory/Default", true, "Factory", "Default" },
        { "Factory/Sub/X", true, "Factory", "X" },
        { "Default", false, "", "" },
        { "/x", false, "", "" },
        { "Factory/", false, "", "" },
        { "A/B/", false, "A", "" },
    };

    // Every row uses fresh output strings, so a split cannot pass on values left over from another
    // row.
    for (const auto& [key, ok, folder, name] : cases)
    {
        juce::String f, n;
        EXPECT_EQ (splitPresetKey (key, f, n), ok) << key;

        if (ok)
        {
            EXPECT_EQ (f, juce::String (folder)) << key;
            EXPECT_EQ (n, juce::String (name)) << key;
        }
    }
}

TEST (PresetKeys, EntriesNamedLikeOthersAreRemovedKeepingTheRestInOrder)
{
    std::vector<PresetListEntry> entries { { "default", "default", false },
                                           { "Other", "Other", false },
                                           { "x/Warm Hug", "x/Warm Hug", true },
                                           { "Keep/Me", "Keep/Me", true } };

    // Used like std::remove_if: the returned iterator is the new end, to be erased by the caller.
    // Matching ignores case and looks at the part after the folder, as "default" and "x/Warm Hug"
    // show. "Keep/Me" and "Other" keep their order.
    entries.erase (removePresetEntriesNamed (entries.begin(), entries.end(), { "Default", "Warm Hug" }), entries.end());

    EXPECT_EQ (keysOf (entries), (std::vector<juce::String> { "Other", "Keep/Me" }));
}

TEST (PresetKeys, AreLookedUpExactlyFirstAndIgnoringCaseOnlyWithoutAnExactMatch)
{
    // Found by probing: "User/Kick" and "User/kick" are two files here, and the first one that
    // matched ignoring case was taken for either.
    const std::vector<juce::String> keys { "User/Kick", "User/kick", "Factory/Default", "User/KICK 2" };
    // Pairs a lookup key with its expected index in keys, or -1 when none matches. "user/KICK" has
    // no exact match and falls back to the first case-insensitive one, "User/Kick" at 0.
    // "User/kick 2" matches "User/KICK 2" at 3.
    const std::pair<const char*, int> cases[] = {
        { "User/Kick", 0 }, { "User/kick", 1 },   { "Factory/Default", 2 }, { "factory/default", 2 },
        { "user/KICK", 0 }, { "User/kick 2", 3 }, { "User/Snare", -1 },     { "", -1 },
    };

    for (const auto& [key, index] : cases)
    {
        EXPECT_EQ (indexOfPresetKey (keys, key), index) << key;

        // The entry overload is checked on the list reversed: [KICK 2, Default, kick, Kick]. An
        // exact match lands at size − 1 − index, for example "User/kick" 1 → 2. "user/KICK" now
        // first meets "User/kick" at 2, which shows that the fallback takes the first
        // case-insensitive match in list order.
        std::vector<PresetListEntry> reversed;
        for (auto k = keys.rbegin(); k != keys.rend(); ++k)
            reversed.push_back ({ *k, *k, false });

        EXPECT_EQ (indexOfPresetKey (reversed, key), index < 0 ? -1
                                                     : juce::String (key) == "user/KICK"
                                                         ? 2
                                                         : (int) keys.size() - 1 - index)
            << key;
    }
}
} // namespace
