// The editor's two menus under JUCE's real mouse dispatch, in a window: the preset menu opens from
// the display and closes on a click outside or on the display (which then does not reopen it at
// once), the bar stays lit while it is open, and the A/B state menus open on right clicks and
// replace one another. Snapshots of both menus open over the editor.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "editor/presetbar/StateClipboard.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorAtRest.h"
#include "support/FocusWaits.h"
#include "uikit/dialog/PresetCalloutContent.h"
#include "uikit/dialog/VrkStateMenu.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

// Clock handed to the editor for its browser guard. It is global and never reset, so each test's
// advances carry over to the tests that follow.
juce::uint32 fakeNow = 100000;
juce::uint32 fakeClock() { return fakeNow; }

class EditorMenusInAWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        // The preset menu's guard reads this clock, so the test controls its timing and not the
        // wall clock.
        editor.browserClock = fakeClock;
        editor.setTopLeftPosition (50, 50);
        editor.addToDesktop (0);
        editor.setVisible (true);
        peer = editor.getPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (pumpUntil ([this] { return editor.isShowing(); }));
        // JUCE closes callouts of a process that is not in the foreground: let the window's focus land.
        ASSERT_TRUE (takeWindowFocus (*peer));
        ASSERT_TRUE (pumpUntil ([] { return juce::Process::isForegroundProcess(); }));
    }

    // Closes both menus and waits for the callouts' fades to finish, so no callout or animation is
    // still running when the next test starts.
    void TearDown() override
    {
        editor.closePresetBrowser();
        editor.dismissStateMenu();
        pumpPostedMessages();
        pumpUntil ([] { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); }); // the callouts' fades
    }

    // Moves the real pointer too, because JUCE reads its live position. Each event's time goes up
    // by 50 ms, so events keep their order. Posted messages are drained after every event.
    void send (juce::Point<float> at, int flags)
    {
        juce::Desktop::setMousePosition (peer->localToGlobal (at).roundToInt());
        time += 50;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (flags),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
        ASSERT_TRUE (pumpPostedMessages());
    }

    // A press with the given button flag and then a release with no flags. Right clicks pass
    // rightButtonModifier.
    void click (juce::Point<int> at, juce::ModifierKeys::Flags buttonFlag = juce::ModifierKeys::leftButtonModifier)
    {
        send (at.toFloat(), buttonFlag);
        send (at.toFloat(), juce::ModifierKeys::noModifiers);
        ASSERT_TRUE (pumpPostedMessages());
    }

    void moveTo (juce::Point<int> at) { send (at.toFloat(), juce::ModifierKeys::noModifiers); }

    // getBounds is in the parent's coordinates. That gives editor coordinates only for the
    // editor's direct children, so nested parts go through getLocalPoint instead.
    juce::Point<int> centreOf (const juce::Component& c) const { return c.getBounds().getCentre(); }

    // The bar is locked only when all three bar buttons carry a true "menuHoverLock" property. A
    // missing property reads as false.
    bool barLocked() const
    {
        for (auto* b : { &editor.prevPresetButton, &editor.presetDisplayButton, &editor.nextPresetButton })
            if (! (bool) b->getProperties()["menuHoverLock"])
                return false;
        return true;
    }

    // The state menu is the callout's first child. This returns null when no callout is open or
    // that child is not a VrkStateMenu.
    VrkDialog::VrkStateMenu* stateMenu() const
    {
        auto* callout = editor.stateMenuCallout.getComponent();
        return callout == nullptr ? nullptr : dynamic_cast<VrkDialog::VrkStateMenu*> (callout->getChildComponent (0));
    }

    MuROKAudioProcessor processor;
    MuROKAudioProcessorEditor editor { processor };
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F (EditorMenusInAWindow, TheDisplayOpensThePresetMenuAndAClickOutsideClosesIt)
{
    click (centreOf (editor.presetDisplayButton));
    ASSERT_NE (editor.presetBrowser, nullptr);
    auto* callout = editor.presetBrowser.getComponent();
    EXPECT_TRUE (callout->isShowing());
    EXPECT_TRUE (callout->isCurrentlyModal());
    // The callout's exact place and size in the window.
    EXPECT_EQ (callout->getBounds(), juce::Rectangle<int> (172, 55, 392, 400));
    EXPECT_TRUE (barLocked());

    // The pointer leaves the bar for the menu: the bar stays lit.
    moveTo ({ 300, 120 });
    ASSERT_TRUE (pumpUntil ([this] {
        return editor.presetDisplayButton.getHoverLevel() > 0.999f && editor.prevPresetButton.getHoverLevel() > 0.999f;
    }));
    pumpMessages (300); // it stays lit: longer than the 250 ms hover fade that would take it down
    EXPECT_GT (editor.presetDisplayButton.getHoverLevel(), 0.999f);

    // A click on the background outside it.
    click ({ 700, 440 });
    // The SafePointer reads null once the callout has been deleted.
    ASSERT_TRUE (pumpUntil ([this] { return editor.presetBrowser == nullptr; }));
    ASSERT_TRUE (pumpUntil ([this] { return ! barLocked(); }));
    // Once the lock is gone, the bar's hover fades right down to zero.
    EXPECT_TRUE (pumpUntil ([this] { return editor.presetDisplayButton.getHoverLevel() == 0.0f; }));
}

TEST_F (EditorMenusInAWindow, AClickOnTheDisplayClosesTheMenuAndTheNextOneWaitsForTheGuard)
{
    const auto display = centreOf (editor.presetDisplayButton);
    click (display);
    ASSERT_NE (editor.presetBrowser, nullptr);

    // A second click on the display closes the open menu.
    click (display);
    EXPECT_TRUE (pumpUntil ([this] { return editor.presetBrowser == nullptr; }));

    // The shared clock moves 100 past the close and the click is refused. At 300 past the close,
    // the next click is accepted.
    fakeNow += 100;
    click (display);
    EXPECT_EQ (editor.presetBrowser, nullptr) << "reopened within the guard";

    fakeNow += 200;
    click (display);
    EXPECT_NE (editor.presetBrowser, nullptr);
    // Moves the shared clock well past the guard before the next test.
    fakeNow += 1000;
}

TEST_F (EditorMenusInAWindow, ClickingAPresetRowLoadsIt)
{
    click (centreOf (editor.presetDisplayButton));
    auto* callout = editor.presetBrowser.getComponent();
    ASSERT_NE (callout, nullptr);
    auto* content = dynamic_cast<VrkDialog::PresetCalloutContent*> (callout->getChildComponent (0));
    ASSERT_NE (content, nullptr);
    // Waits until the callout has fully faded in before clicking inside it.
    ASSERT_TRUE (pumpUntil ([callout] { return callout->getAlpha() > 0.999f; }));

    // The second factory preset's row, wherever the list has scrolled it.
    const auto& rows = content->getVisibleRows();
    ASSERT_GT (rows.size(), 2u);
    const auto key = rows[2].key;
    auto& list = content->getList();
    // The row's area in the list's coordinates. An empty area means the row is not laid out where
    // it can be clicked.
    const auto rowArea = list.getRowPosition (2, true);
    ASSERT_FALSE (rowArea.isEmpty());
    // Converts the row's centre into the editor's coordinates for the click.
    const auto at = editor.getLocalPoint (&list, rowArea.getCentre());
    click (at);

    // The chosen row's key becomes state 0's preset path.
    EXPECT_EQ (processor.getStatePresetPath (0), key);
    EXPECT_TRUE (pumpUntil ([this] { return editor.presetBrowser == nullptr; }));
    fakeNow += 1000;
}

TEST_F (EditorMenusInAWindow, ARightClickOnBWhileAsMenuIsOpenSwitchesMenus)
{
    click (centreOf (editor.slotAButton), juce::ModifierKeys::rightButtonModifier);
    ASSERT_NE (stateMenu(), nullptr);
    EXPECT_EQ (stateMenu()->headerRow.getButtonText(), "Copy A to B");
    // Watched through a SafePointer, so the test can see this first callout get deleted when B's
    // menu replaces it.
    juce::Component::SafePointer<juce::CallOutBox> first (editor.stateMenuCallout.getComponent());
    EXPECT_TRUE (first->isShowing());

    click (centreOf (editor.slotBButton), juce::ModifierKeys::rightButtonModifier);
    ASSERT_NE (stateMenu(), nullptr);
    EXPECT_EQ (stateMenu()->headerRow.getButtonText(), "Copy B to A");
    EXPECT_TRUE (editor.stateMenuCallout->isShowing());
    // The first callout goes away, while B's menu stays open.
    EXPECT_TRUE (pumpUntil ([&first] { return first == nullptr; }));
    EXPECT_TRUE (editor.stateMenuCallout->isShowing());

    // Its reset row, clicked: B is reset and the menu fades away.
    processor.setStatePresetPath (1, "Factory/Warm Hug");
    auto* menu = stateMenu();
    // resetRow's centre is in the menu's coordinates, so it is converted to editor coordinates
    // first.
    click (editor.getLocalPoint (menu, centreOf (menu->resetRow)));
    EXPECT_EQ (processor.getStatePresetPath (1), "Factory/Default");
    EXPECT_TRUE (pumpUntil ([this] { return editor.stateMenuCallout == nullptr; }));
}

TEST_F (EditorMenusInAWindow, RightClickingAWhileThePresetMenuIsOpenClosesTheMenuFirst)
{
    click (centreOf (editor.presetDisplayButton));
    ASSERT_NE (editor.presetBrowser, nullptr);

    // A right click on A while the preset menu is open.
    click (centreOf (editor.slotAButton), juce::ModifierKeys::rightButtonModifier);
    EXPECT_NE (stateMenu(), nullptr);
    EXPECT_TRUE (pumpUntil ([this] { return editor.presetBrowser == nullptr; }));
    // Closing the preset menu also releases the bar's hover lock.
    EXPECT_TRUE (pumpUntil ([this] { return ! barLocked(); }));
    EXPECT_NE (stateMenu(), nullptr);
    fakeNow += 1000;
}
//==============================================================================
TEST_F (EditorMenusInAWindow, LooksLikeTheOpenStateMenu)
{
    {
        // Nothing copied yet: "Paste state" shows disabled.
        auto& clipboard = StateClipboard::instance();
        // Clears the shared clipboard under its own lock, so the menu finds nothing to paste.
        const juce::ScopedLock lock (clipboard.lock);
        clipboard.blob.reset();
    }
    click (centreOf (editor.slotBButton), juce::ModifierKeys::rightButtonModifier);
    // Moves the pointer off the menu, so no row is drawn hovered in the snapshot.
    moveTo ({ 700, 440 });
    auto* callout = editor.stateMenuCallout.getComponent();
    ASSERT_NE (callout, nullptr);
    // Waits for full alpha and no animator work on the callout, so the snapshot catches no part of
    // the fade.
    ASSERT_TRUE (pumpUntil ([callout] {
        return callout->getAlpha() > 0.999f && ! juce::Desktop::getInstance().getAnimator().isAnimating (callout);
    }));
    ASSERT_TRUE (settleEditor (processor, editor));

    // Paints the whole editor at its full size. Only the region around the menu is compared with
    // the reference.
    const auto image =
        paintComponent (editor, MuROKAudioProcessorEditor::editorWidth, MuROKAudioProcessorEditor::editorHeight);
    EXPECT_TRUE (matchesReference (image.getClippedImage ({ 480, 0, 320, 200 }), "EditorStateMenuOpen"));
}

TEST_F (EditorMenusInAWindow, LooksLikeTheOpenPresetMenu)
{
    // Loads a preset, so the display shows a preset's name in the snapshot.
    editor.loadPreset ("Factory/Warm Hug");
    click (centreOf (editor.presetDisplayButton));
    moveTo ({ 700, 440 });
    auto* callout = editor.presetBrowser.getComponent();
    ASSERT_NE (callout, nullptr);
    ASSERT_TRUE (pumpUntil ([callout] {
        return callout->getAlpha() > 0.999f && ! juce::Desktop::getInstance().getAnimator().isAnimating (callout);
    }));
    // Waits for the hover fade to finish and the display's flash to end, so neither is caught
    // mid-way in the picture.
    ASSERT_TRUE (pumpUntil ([this] {
        return editor.nextPresetButton.getHoverLevel() > 0.999f && ! editor.presetDisplayFlash.isAnimating();
    }));
    ASSERT_TRUE (settleEditor (processor, editor));

    const auto image =
        paintComponent (editor, MuROKAudioProcessorEditor::editorWidth, MuROKAudioProcessorEditor::editorHeight);
    EXPECT_TRUE (matchesReference (image.getClippedImage ({ 148, 0, 440, 480 }), "EditorPresetMenuOpen"));
    fakeNow += 1000;
}
} // namespace
