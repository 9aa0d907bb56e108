// The preset list that editors open with: kept between opens and shared by every instance, read from
// disk again only when the preset folders changed, and never stale once they did, whoever changed
// them (this instance, another one, or a user's file manager).

#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetFolderStamp.h"
#include "presets/PresetListCache.h"
#include "presets/PresetStore.h"
#include "support/ComponentSnapshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using namespace murok::test;
using Editor = MuROKAudioProcessorEditor;

bool listed (const Editor& editor, const juce::String& key)
{
    return std::any_of (editor.presetList.begin(), editor.presetList.end(),
                        [&key] (const auto& entry) { return entry.key == key; });
}

bool before (const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// File times move in clock ticks: a change in the tick of the last scan could keep a folder's times,
// so the list is read again until the clock has left the tick of the folders' last change. Waits
// until it has, for the folders below root.
void waitUntilTheFoldersSettled (const juce::File& root)
{
    std::vector<juce::File> folders { root };
    for (const auto& folder : root.findChildFiles (juce::File::findDirectories, true))
        folders.push_back (folder);

    ASSERT_TRUE (pumpUntil ([&folders] {
        const auto now = fileClockNow();
        return std::all_of (folders.begin(), folders.end(), [&now] (const auto& folder) {
            const auto stamp = PresetFolderStamp::of (folder.getFullPathName().toStdString());
            return before (stamp.modified, now) && before (stamp.changed, now);
        });
    }));
}

struct PresetListBetweenOpens : testing::Test
{
    MuROKAudioProcessor processor, other;
    PresetStore& store = *processor.presetStore;

    // A user's own preset file, as a file manager would put it there.
    void addByHand (const juce::String& relativePath)
    {
        const auto file = store.presetRoot.getChildFile (relativePath + ".vrk");
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (store.factoryFolder.getChildFile ("Warm Hug.vrk").copyFileTo (file));
    }

    bool listedInANewEditor (MuROKAudioProcessor& p, const juce::String& key)
    {
        Editor editor (p);
        return listed (editor, key);
    }
};

TEST_F (PresetListBetweenOpens, IsNotReadAgainWhenNothingChanged)
{
    {
        Editor first (processor);
    }
    waitUntilTheFoldersSettled (store.presetRoot);
    {
        Editor settled (processor);
    }

    const auto scans = PresetListCache::scanCount();
    {
        Editor again (processor);
        Editor ofAnotherInstance (other);
        EXPECT_TRUE (listed (again, "Factory/Warm Hug"));
    }
    EXPECT_EQ (PresetListCache::scanCount(), scans);
}

// Each change lands behind the list's back, after it was read and the folders settled.
TEST_F (PresetListBetweenOpens, ShowsPresetsAddedOrRemovedByHandAtTheNextOpen)
{
    const struct
    {
        const char* name;
        std::function<void (PresetListBetweenOpens&)> change;
        const char* key;
        bool shown;
    } cases[] = {
        { "a file added to the user folder", [] (auto& t) { t.addByHand ("User/By Hand"); }, "User/By Hand", true },
        { "a file removed from the user folder",
          [] (auto& t) { EXPECT_TRUE (t.store.userFolder.getChildFile ("By Hand.vrk").deleteFile()); }, "User/By Hand",
          false },
        { "a file added to the factory folder", [] (auto& t) { t.addByHand ("Factory/Extra"); }, "Factory/Extra",
          true },
        { "a folder added deep down with a file", [] (auto& t) { t.addByHand ("User/Deep/Deeper/Deepest/One"); },
          "User/Deep/Deeper/Deepest/One", true },
        { "a file added beside it, in a folder the list was read from",
          [] (auto& t) { t.addByHand ("User/Deep/Deeper/Deepest/Two"); }, "User/Deep/Deeper/Deepest/Two", true },
        { "a file added straight into the preset root", [] (auto& t) { t.addByHand ("Loose"); }, "Loose", true },
        { "a folder of presets removed",
          [] (auto& t) { EXPECT_TRUE (t.store.userFolder.getChildFile ("Deep").deleteRecursively()); },
          "User/Deep/Deeper/Deepest/Two", false },
    };

    for (const auto& c : cases)
    {
        {
            Editor seenBefore (processor);
        }
        waitUntilTheFoldersSettled (store.presetRoot);
        {
            Editor settled (processor);
            EXPECT_NE (listed (settled, c.key), c.shown) << c.name << ": before the change";
        }

        c.change (*this);
        EXPECT_EQ (listedInANewEditor (processor, c.key), c.shown) << c.name;
        EXPECT_EQ (listedInANewEditor (other, c.key), c.shown) << c.name << ", in another instance";
    }
}

TEST_F (PresetListBetweenOpens, ASaveOrDeleteInOneInstanceShowsInAnothersNextOpen)
{
    Editor saving (processor);
    EXPECT_FALSE (listedInANewEditor (other, "User/Mine"));

    saving.saveUserPreset ("Mine");
    ASSERT_EQ (processor.getStatePresetPath (processor.isStateA.load() ? 0 : 1), "User/Mine");
    EXPECT_TRUE (listed (saving, "User/Mine"));
    EXPECT_TRUE (listedInANewEditor (other, "User/Mine")) << "after the save";

    saving.onDeleteConfirmed (1);
    ASSERT_FALSE (store.userFolder.getChildFile ("Mine.vrk").exists());
    EXPECT_FALSE (listed (saving, "User/Mine"));
    EXPECT_FALSE (listedInANewEditor (other, "User/Mine")) << "after the delete";
}
} // namespace
