// The A/B state menu: its four rows and their looks, the disabled "Paste state", and the order in
// which a row's action and the dismissal run, also when an action deletes the menu.

#include "support/ComponentSnapshots.h"
#include "uikit/dialog/VrkStateMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace murok::test;
using VrkDialog::VrkStateMenu;

// Records every callback, in the order it runs, in log.
class StateMenu : public testing::Test
{
protected:
    std::unique_ptr<VrkStateMenu> makeMenu (bool pasteEnabled)
    {
        // Builds one callback per name, each appending that name to the shared log.
        auto logger = [this] (const char* what) { return [this, what] { log.add (what); }; };
        auto m = std::make_unique<VrkStateMenu> ("Copy A to B", pasteEnabled, logger ("header"), logger ("copy"),
                                                 logger ("paste"), logger ("reset"), logger ("dismiss"));
        // 160 x 128 leaves room for four 32-pixel rows.
        m->setSize (160, 128);
        return m;
    }

    juce::StringArray log;
};

TEST_F (StateMenu, StacksItsFourRowsAt32Pixels)
{
    auto menu = makeMenu (true);

    EXPECT_EQ (menu->headerRow.getButtonText(), "Copy A to B");
    EXPECT_EQ (menu->copyRow.getButtonText(), "Copy state");
    EXPECT_EQ (menu->pasteRow.getButtonText(), "Paste state");
    EXPECT_EQ (menu->resetRow.getButtonText(), "Reset to default");

    EXPECT_EQ (menu->headerRow.getBounds(), juce::Rectangle<int> (0, 0, 160, 32));
    EXPECT_EQ (menu->copyRow.getBounds(), juce::Rectangle<int> (0, 32, 160, 32));
    EXPECT_EQ (menu->pasteRow.getBounds(), juce::Rectangle<int> (0, 64, 160, 32));
    EXPECT_EQ (menu->resetRow.getBounds(), juce::Rectangle<int> (0, 96, 160, 32));
    EXPECT_FALSE (menu->isOpaque());

    // A short menu gives the rows that don't fit what is left, then nothing.
    menu->setSize (160, 50);
    // At height 50 the header keeps 0 to 32, the copy row gets the remaining 18 pixels and the
    // rows below get zero height.
    EXPECT_EQ (menu->copyRow.getBounds(), juce::Rectangle<int> (0, 32, 160, 18));
    EXPECT_EQ (menu->pasteRow.getBounds(), juce::Rectangle<int> (0, 50, 160, 0));
}

TEST_F (StateMenu, RunsEachRowsActionThenTheDismissal)
{
    auto menu = makeMenu (true);

    for (auto* row : { &menu->headerRow, &menu->copyRow, &menu->pasteRow, &menu->resetRow })
        row->triggerClick();

    // Clicks are delivered through posted messages, so the loop is pumped until all four action
    // and dismissal pairs have been logged.
    pumpUntil ([this] { return log.size() >= 8; });
    // Each row runs its own action first and the dismissal after it.
    EXPECT_EQ (log.joinIntoString (","), "header,dismiss,copy,dismiss,paste,dismiss,reset,dismiss");
}

TEST_F (StateMenu, ADisabledPasteIgnoresClicks)
{
    auto menu = makeMenu (false);

    EXPECT_FALSE (menu->pasteRow.isEnabled());
    EXPECT_TRUE (menu->copyRow.isEnabled());

    menu->pasteRow.triggerClick();
    // Running posted messages gives any queued click its chance to act; the log must stay empty.
    pumpPostedMessages(); // the click, ignored
    EXPECT_TRUE (log.isEmpty());
}

TEST_F (StateMenu, AnActionThatDeletesTheMenuEndsWithoutTheDismissal)
{
    std::unique_ptr<VrkStateMenu> menu;
    // The header's action deletes the menu while its click is being handled; the other rows have
    // no action.
    menu = std::make_unique<VrkStateMenu> (
        "Copy B to A", true,
        [&] {
            log.add ("header");
            menu.reset();
        },
        nullptr, nullptr, nullptr, [this] { log.add ("dismiss"); });

    menu->headerRow.triggerClick();
    pumpUntil ([&] { return menu == nullptr; });
    // Pumping once more lets any dismissal still queued run, so the log check below would catch
    // it.
    pumpPostedMessages();

    EXPECT_EQ (menu, nullptr);
    // Only the action ran; the dismissal did not follow the menu's deletion.
    EXPECT_EQ (log.joinIntoString (","), "header");
}

TEST_F (StateMenu, ADismissalThatDeletesTheMenuIsFine)
{
    std::unique_ptr<VrkStateMenu> menu;
    menu = std::make_unique<VrkStateMenu> (
        "Copy A to B", true, nullptr, [this] { log.add ("copy"); }, nullptr, nullptr,
        [&] {
            log.add ("dismiss");
            menu.reset();
        });

    // A row without an action only dismisses.
    menu->headerRow.triggerClick();
    pumpUntil ([&] { return menu == nullptr; });
    // The header has no action, so the dismissal alone is logged, and deleting the menu there ends
    // the test without trouble.
    EXPECT_EQ (log.joinIntoString (","), "dismiss");
}

TEST_F (StateMenu, LooksLikeAMenu)
{
    auto menu = makeMenu (false);
    // Painted at scale 2 over a dark background, with a looser tolerance than the other
    // comparisons.
    EXPECT_TRUE (matchesReference (paintComponent (*menu, 2.0f, juce::Colour (0xFF2D2D2D)), "StateMenu", { 2, 40 }));
}
} // namespace
