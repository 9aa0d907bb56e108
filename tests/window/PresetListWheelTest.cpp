// One wheel notch over the preset menu's rows scrolls the list once, under JUCE's real mouse
// dispatch (the rows' own listener must not scroll it a second time), and the hover highlight
// follows the pointer over the rows.

#include "support/ComponentSnapshots.h"
#include "uikit/dialog/PresetCalloutContent.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;
using VrkDialog::PresetCalloutContent;
using VrkDialog::PresetCalloutItem;

// One folder header followed by 30 presets, 31 rows in all, the same count RowCountModel reports.
std::vector<PresetCalloutItem> manyPresets()
{
    std::vector<PresetCalloutItem> rows { { PresetCalloutItem::folderHeader, "Factory", "FACTORY", false, true } };

    for (int i = 1; i <= 30; ++i)
        rows.push_back ({ PresetCalloutItem::preset, "Factory/Preset " + juce::String (i), "Preset " + juce::String (i),
                          false, true });

    return rows;
}

// Draws nothing; lets a plain list box show the same rows.
struct RowCountModel : juce::ListBoxModel
{
    // 31 matches manyPresets, so with the same row height and a similar viewport both lists can
    // scroll the same distance.
    int getNumRows() override { return 31; }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
};

class PresetListInAWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        menu.fixedWidth = 392;
        menu.setBounds (0, 0, 392, menu.getHeight());

        plainList.setRowHeight (PresetCalloutContent::rowHeight);
        // The plain list sits to the right of the menu, starting at x 400; the wheel test sends
        // its second event at x 550 to reach it.
        plainList.setBounds (400, 4, 384, 392);

        window.setSize (800, 420);
        window.addAndMakeVisible (menu);
        window.addAndMakeVisible (plainList);
        window.addToDesktop (0);
        window.setTopLeftPosition (50, 50);
        window.setVisible (true);

        peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (pumpUntil ([this] { return window.isShowing(); }));
    }

    void wheel (juce::Point<float> at, float deltaY, bool smooth)
    {
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = smooth;
        details.isInertial = false;

        // Events are stamped 100 ms apart so successive wheel events are not merged with one
        // another.
        time += 100;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, time, details);
        ASSERT_TRUE (pumpPostedMessages());
    }

    void moveTo (juce::Point<float> at)
    {
        // The X pointer goes there too: JUCE checks it now and then, and where an earlier test left it
        // the list would see the pointer leave.
        juce::Desktop::setMousePosition (peer->localToGlobal (at).roundToInt());
        time += 20;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
        ASSERT_TRUE (pumpPostedMessages());
    }

    int menuViewY() { return menu.getList().getViewport()->getViewPositionY(); }
    int plainViewY() { return plainList.getViewport()->getViewPositionY(); }

    juce::Component window;
    PresetCalloutContent::FolderStates folders;
    // `folders` is declared before `menu`, so the pointer the menu is given stays valid for the
    // menu's whole life.
    PresetCalloutContent menu { manyPresets(), {}, {}, {}, true, &folders, {} };
    RowCountModel model;
    juce::ListBox plainList { "plain", &model };
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F (PresetListInAWindow, OneNotchOverTheRowsScrollsOnceAsAPlainListDoes)
{
    ASSERT_EQ (menuViewY(), 0);

    struct Case
    {
        const char* what;
        float deltaY;
        bool smooth;
    };
    const Case cases[] {
        { "one ordinary notch", -50.0f / 256.0f, false },
        { "a smooth wheel step", -0.1f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both views start at the top in each case, so each measures the scroll of a single notch.
        menu.getList().getViewport()->setViewPosition (0, 0);
        plainList.getViewport()->setViewPosition (0, 0);

        // The same notch at the same height, once over the menu (x 150) and once over the plain
        // list (x 550).
        wheel ({ 150.0f, 60.0f }, c.deltaY, c.smooth);
        wheel ({ 550.0f, 60.0f }, c.deltaY, c.smooth);

        EXPECT_GT (plainViewY(), 0);
        // Equal positions mean the menu scrolled exactly as far as a plain list does for one
        // notch; a second scroll would put it further down.
        EXPECT_EQ (menuViewY(), plainViewY());
    }
}

TEST_F (PresetListInAWindow, TheHoverFollowsThePointerAcrossRows)
{
    // The y values assume rows that begin 4 px down and are 28 px tall: 4 + 28 × 2 + 10 = 70 is 10
    // px into row 2.
    moveTo ({ 150.0f, 4.0f + 28.0f * 2 + 10.0f });
    EXPECT_EQ (menu.getList().getHoverRow(), 2);

    moveTo ({ 150.0f, 4.0f + 28.0f * 3 + 10.0f });
    EXPECT_EQ (menu.getList().getHoverRow(), 3);

    // (600, 410) is right of the menu and below the plain list's bottom edge at y 396, so no menu
    // row is under the pointer.
    moveTo ({ 600.0f, 410.0f });
    EXPECT_EQ (menu.getList().getHoverRow(), -1);
}
} // namespace
