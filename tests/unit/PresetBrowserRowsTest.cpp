// The preset menu's rows for a given preset list, how many of them show at first, and the menu's
// height: pure functions of the list, the active key and the folders' open states.

#include "editor/presetbar/PresetBrowserRows.h"

#include <gtest/gtest.h>

namespace
{
using VrkDialog::PresetCalloutItem;

// One line per row: "[FOLDER]" headers, presets by label with "*" when current and "f" when
// factory, "--" for the separator, "SAVE" and "DELETE".
juce::StringArray describe (const std::vector<PresetCalloutItem>& rows)
{
    // Turns the rows into text so that a failure prints a readable list of what the menu would
    // show.
    juce::StringArray lines;
    for (const auto& row : rows)
    {
        switch (row.kind)
        {
            case PresetCalloutItem::folderHeader:
                lines.add ("[" + row.label + "]");
                break;
            case PresetCalloutItem::preset:
                // The key is printed in angle brackets, so a row whose label is right but which
                // would open another file still fails.
                lines.add (row.label + (row.isCurrent ? " *" : "") + (row.isFactory ? " f" : "") + " <" + row.key
                           + ">");
                break;
            case PresetCalloutItem::separator:
                lines.add ("--");
                break;
            case PresetCalloutItem::savePreset:
                lines.add ("SAVE");
                break;
            case PresetCalloutItem::deleteCurrentPreset:
                lines.add ("DELETE");
                break;
            default:
                // A kind missing from this switch shows as "?" rather than vanishing, so it still
                // shows up in the comparison.
                lines.add ("?");
                break;
        }
    }
    return lines;
}

struct RowsCase
{
    const char* name;
    juce::StringArray keys;
    juce::String activeKey;
    juce::StringArray expected;
};

TEST (PresetBrowserRows, ListFoldersThenUserThenLoosePresetsThenTheActions)
{
    // The expected orders are: Factory first, then other folders by name with numbers in numeric
    // order ("Kick 9" before "Kick 10"), then User, then loose presets under the User header.
    // Loose names matching a factory preset are dropped ignoring case. The current mark uses exact
    // key comparison, so "user/mine" marks nothing.
    const RowsCase cases[] = {
        { "no presets on disk",
          {},
          "Factory/Default",
          { "[FACTORY]", "Default * f <Factory/Default>", "[USER]", "--", "SAVE", "DELETE" } },

        { "factory first, other folders by name, loose duplicates of factory names dropped",
          { "Zeta/Z1", "Drums/Kick 10", "Drums/Kick 9", "Factory/Warm Hug", "Factory/808 Texture", "Factory/Default",
            "User/Mine", "User/Alpha", "Warm Hug", "WARM HUG", "Loose One" },
          "User/Mine",
          { "[FACTORY]", "Default f <Factory/Default>", "808 Texture f <Factory/808 Texture>",
            "Warm Hug f <Factory/Warm Hug>", "[DRUMS]", "Kick 9 f <Drums/Kick 9>", "Kick 10 f <Drums/Kick 10>",
            "[ZETA]", "Z1 f <Zeta/Z1>", "[USER]", "Alpha <User/Alpha>", "Mine * <User/Mine>", "Loose One <Loose One>",
            "--", "SAVE", "DELETE" } },

        { "folders that match Factory or User only ignoring case",
          { "Drums/Kick", "factory/A", "user/B", "A" },
          "A",
          { "[FACTORY]", "A f <factory/A>", "[DRUMS]", "Kick f <Drums/Kick>", "[USER]", "A * <A>", "--", "SAVE",
            "DELETE" } },

        { "the current mark compares the stored key exactly",
          { "Factory/Default", "User/Mine" },
          "user/mine",
          { "[FACTORY]", "Default f <Factory/Default>", "[USER]", "Mine <User/Mine>", "--", "SAVE", "DELETE" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto rows = buildPresetBrowserRows (makePresetList (c.keys), c.activeKey);
        // Both sides are joined with newlines so that a mismatch shows the whole menu in one
        // message, not an index-by-index failure.
        EXPECT_EQ (describe (rows).joinIntoString ("\n"), c.expected.joinIntoString ("\n"));
    }
}

TEST (PresetBrowserRows, HeadersCarryTheirFolderForTheOpenStates)
{
    const auto rows = buildPresetBrowserRows (makePresetList ({ "Drums/Kick", "User/Mine" }), {});
    std::vector<juce::String> folders;
    for (const auto& row : rows)
        if (row.kind == PresetCalloutItem::folderHeader)
            folders.push_back (row.folderName());
    // The header text is upper case, but folderName keeps the folder's own spelling. That spelling
    // is the key the open-state map uses.
    EXPECT_EQ (folders, (std::vector<juce::String> { "Drums", "User" }));
}

TEST (PresetBrowserRows, VisibleRowsAndHeight)
{
    juce::StringArray twenty;
    for (int i = 1; i <= 17; ++i)
        twenty.add ("Factory/P" + juce::String (i));
    // The 17 Factory presets alone overflow the 400-pixel cap.
    const auto many = buildPresetBrowserRows (makePresetList (twenty), {}); // 17 + 2 headers + 3 actions

    struct Case
    {
        const char* name;
        std::vector<PresetCalloutItem> rows;
        std::map<juce::String, bool> openStates;
        int visible;
        int height;
    };
    // The expected heights fit 28 pixels per visible row over an 8-pixel base: 6 rows give 176, 5
    // give 148 and 4 give 120. For 22 rows that would be 624, so the 400-pixel cap applies.
    // Closing Factory leaves its header, User's header and the three actions: 5 rows.
    const Case cases[] = {
        { "no presets on disk", buildPresetBrowserRows (makePresetList ({}), {}), {}, 6, 176 },
        { "a closed folder hides its presets",
          buildPresetBrowserRows (makePresetList ({}), {}),
          { { "Factory", false } },
          5,
          148 },
        { "never fewer than four",
          buildPresetBrowserRows (makePresetList ({ "User/A" }), {}),
          { { "Factory", false }, { "User", false } },
          4,
          120 },
        { "an open state for another folder changes nothing",
          buildPresetBrowserRows (makePresetList ({}), {}),
          { { "Drums", false } },
          6,
          176 },
        { "more rows than fit scroll inside 400 pixels", many, {}, 22, 400 },
        { "closing the long folder brings it back to size", many, { { "Factory", false } }, 5, 148 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The visible count feeds the height, so the two functions are checked together, in the
        // order the editor would call them.
        const int visible = countVisiblePresetBrowserRows (c.rows, c.openStates);
        EXPECT_EQ (visible, c.visible);
        EXPECT_EQ (presetBrowserHeight (visible), c.height);
    }
}
} // namespace
