// The preset menu of the open editor: where it opens and how tall, where its list starts, the
// reopen guard (also across the millisecond counter's wrap), the bar's hover lock, what its rows
// do, and the ways it closes (toggle, state menu, dialog, another thread). Headless, JUCE closes a
// callout by itself after 200 ms (the process is not in the foreground): these tests stay quicker.

#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/FactoryPresetInstaller.h"
#include "presets/PresetStore.h"
#include "support/ComponentSnapshots.h"
#include "uikit/dialog/ModalTransitionHost.h"
#include "uikit/dialog/PresetCalloutContent.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace murok::test;
using VrkDialog::PresetCalloutContent;
using VrkDialog::PresetCalloutItem;

// A fake millisecond counter shared by every test in this file. The fixture installs it as the
// editor's browser clock, so tests control reopen-guard timing by setting fakeNow; it is never
// reset between tests.
juce::uint32 fakeNow = 0;
juce::uint32 fakeClock() { return fakeNow; }

struct EditorPresetBrowser : testing::Test
{
    MuROKAudioProcessor processor;
    std::unique_ptr<MuROKAudioProcessorEditor> editor = std::make_unique<MuROKAudioProcessorEditor> (processor);

    EditorPresetBrowser() { editor->browserClock = fakeClock; }

    // The editor is released, then posted messages are handled, so deletions it queued run before
    // the user files are cleared and the processor goes.
    ~EditorPresetBrowser() override
    {
        editor.reset();
        pumpPostedMessages();
        for (const auto& file : processor.presetStore->userFolder.findChildFiles (juce::File::findFiles, false, "*"))
            file.deleteFile();
    }

    // Null when no menu is open or once the callout box has been deleted.
    juce::CallOutBox* browser() const { return editor->presetBrowser.getComponent(); }

    PresetCalloutContent* content() const
    {
        auto* callout = browser();
        if (callout == nullptr || callout->getNumChildComponents() == 0)
            return nullptr;
        // The content is the callout's first child. Null is returned if there is no callout, no
        // child, or a child of another type.
        return dynamic_cast<PresetCalloutContent*> (callout->getChildComponent (0));
    }

    std::vector<BarButton*> bar() const
    {
        return { &editor->prevPresetButton, &editor->presetDisplayButton, &editor->nextPresetButton };
    }

    // Gives the index of the visible preset row with this key, skipping header and action rows, or
    // -1 if none matches. Requires an open menu.
    int rowOf (const juce::String& key) const
    {
        const auto& rows = content()->getVisibleRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].kind == PresetCalloutItem::preset && rows[i].key == key)
                return (int) i;
        return -1;
    }

    // Copies Warm Hug into the user folder as "Mine 1" to "Mine count".
    void addUserPresets (int count) const
    {
        const auto source = processor.presetStore->factoryFolder.getChildFile ("Warm Hug.vrk");
        for (int i = 1; i <= count; ++i)
            source.copyFileTo (processor.presetStore->userFolder.getChildFile ("Mine " + juce::String (i) + ".vrk"));
    }
};

//==============================================================================
TEST_F (EditorPresetBrowser, OpensUnderTheBarAsWideAsIt)
{
    editor->togglePresetBrowser();
    auto* callout = browser();
    ASSERT_NE (callout, nullptr);
    ASSERT_NE (content(), nullptr);

    // The fifteen factory presets and the two headers do not fit: fourteen rows and the margins.
    EXPECT_EQ (callout->getBounds(), juce::Rectangle<int> (172, 55, 392, 400));
    EXPECT_EQ (content()->getBounds(), juce::Rectangle<int> (0, 0, 392, 400));
    EXPECT_EQ (callout->getParentComponent(), editor.get());
    EXPECT_EQ (&callout->getLookAndFeel(), editor->calloutLookAndFeel.get());
    EXPECT_TRUE (content()->hasAnchor);
    // The anchor is the callout's own top-left corner.
    EXPECT_EQ (content()->anchor, juce::Point<int> (172, 55));
    EXPECT_EQ (content()->fixedWidth, 392);

    // Fading in, and still there once the box has settled on its target.
    EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (callout));
    ASSERT_TRUE (pumpUntil ([callout] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (callout); }));
    EXPECT_EQ (callout->getBounds(), juce::Rectangle<int> (172, 55, 392, 400));
}

TEST_F (EditorPresetBrowser, ShortMenusAreAsTallAsTheirRows)
{
    // Closed folders leave only their headers: FACTORY, USER and the three action rows.
    editor->folderOpenStates["Factory"] = false;
    editor->togglePresetBrowser();
    ASSERT_NE (browser(), nullptr);
    EXPECT_EQ (browser()->getHeight(), 5 * 28 + 8);
    EXPECT_EQ (content()->getHeight(), 5 * 28 + 8);
}

TEST_F (EditorPresetBrowser, TheListStartsWithTheCurrentPresetSecondFromTheTop)
{
    addUserPresets (3);
    editor->refreshPresetList();
    editor->loadPreset ("User/Mine 2");

    editor->togglePresetBrowser();
    ASSERT_NE (content(), nullptr);
    const int row = rowOf ("User/Mine 2");
    // A row beyond the first 14 lies outside the first screen, so the scroll position below is
    // meaningful.
    ASSERT_GT (row, 14);
    EXPECT_TRUE (content()->getVisibleRows()[(size_t) row].isCurrent);
    EXPECT_EQ (content()->getList().getSelectedRow(), row);
    // As far towards that as the list scrolls: its last row at the bottom.
    const int rows = (int) content()->getVisibleRows().size();
    // Scrolling by (row - 1) * 28 puts the current preset second from the top, capped at the
    // largest scroll that still shows 14 rows. For example, with 22 rows and the preset on row 19:
    // min(504, 224) = 224.
    EXPECT_EQ (content()->getList().getViewport()->getViewPositionY(),
               juce::jmin ((row - 1) * 28, rows * 28 - 14 * 28));
}

TEST_F (EditorPresetBrowser, ShowsTheFactoryNoticeWhileTheLastInstallationFailed)
{
    // The installer's outcome as the process last saw it, asked again at every layout of the menu.
    struct Restore
    {
        bool value;
        ~Restore() { factoryInstallFailed = value; }
    } restore { factoryInstallFailed.exchange (true) };
    editor->togglePresetBrowser();
    ASSERT_NE (content(), nullptr);
    EXPECT_TRUE (content()->getNotice().isVisible());
    // The visible notice pushes the list below its normal top inset of 4.
    EXPECT_GT (content()->getList().getY(), 4);

    factoryInstallFailed = false;
    // resized is called directly to lay the menu out again with the flag now false.
    content()->resized();
    EXPECT_FALSE (content()->getNotice().isVisible());
    EXPECT_EQ (content()->getList().getY(), 4);
}

TEST_F (EditorPresetBrowser, DeletingIsOfferedOnlyForAUserPreset)
{
    addUserPresets (1);
    editor->refreshPresetList();

    struct Case
    {
        const char* key;
        bool canDelete;
    };
    for (auto c : { Case { "Factory/Warm Hug", false }, Case { "User/Mine 1", true } })
    {
        SCOPED_TRACE (c.key);
        editor->loadPreset (c.key);
        editor->togglePresetBrowser();
        ASSERT_NE (content(), nullptr);
        EXPECT_EQ (content()->canDelete, c.canDelete);
        // Toggling closes the menu, and the clock then moves 1000 ms on, well past the reopen
        // guard, so the next pass opens.
        editor->togglePresetBrowser();
        fakeNow += 1000;
    }
}

//==============================================================================
TEST_F (EditorPresetBrowser, ReopeningRightAfterACloseByTheDisplayIsRefused)
{
    struct Case
    {
        const char* name;
        juce::uint32 closedAt;
        juce::uint32 retryAfter;
        bool reopens;
    };
    // The guard lasts 220 ms: 219 is refused and 220 reopens. From 0xFFFFFF80, the guard end
    // 0xFFFFFF80 + 220 passes the 32-bit wrap while a retry 100 ms later does not. The expected
    // results still follow elapsed times of 100 and 300 ms, and a retry 0x7FFFFFFF ms later counts
    // as long past.
    for (auto c : { Case { "at once", 5000, 0, false }, Case { "within the guard", 5000, 219, false },
                    Case { "when the guard ends", 5000, 220, true }, Case { "well after", 5000, 60000, true },
                    Case { "guard running across the wrap", 0xFFFFFF80u, 100, false },
                    Case { "guard ended across the wrap", 0xFFFFFF80u, 300, true },
                    Case { "guard set just before the wrap, long ago", 0xFFFFFFF0u, 0x7FFFFFFFu, true } })
    {
        SCOPED_TRACE (c.name);
        // The menu is opened 1000 ms before the close, with the guard value cleared to 0 so no
        // earlier close blocks this open.
        fakeNow = c.closedAt - 1000;
        editor->browserReopenGuardMs = 0;
        editor->togglePresetBrowser();
        ASSERT_NE (browser(), nullptr);

        // This close is made by the toggle, the display's path, which is what arms the guard.
        fakeNow = c.closedAt;
        editor->togglePresetBrowser();
        EXPECT_EQ (browser(), nullptr);

        fakeNow = c.closedAt + c.retryAfter;
        editor->togglePresetBrowser();
        EXPECT_EQ (browser() != nullptr, c.reopens);

        // Closing with closePresetBrowser and then pumping leaves no menu and no pending deletion
        // for the next case.
        if (browser() != nullptr)
            editor->closePresetBrowser();
        pumpPostedMessages();
    }
}

TEST_F (EditorPresetBrowser, AFreshEditorOpensItsMenuWhateverTheCounterReads)
{
    // The counter values sit at zero, at the midpoint and just below the wrap; in each case a
    // fresh editor must open its menu.
    for (juce::uint32 now : { 0u, 1u, 0x7FFFFFFFu, 0x80000001u, 0xFFFFFFFFu - 500u })
    {
        SCOPED_TRACE (now);
        fakeNow = now;
        editor->browserReopenGuardMs = 0;
        editor->togglePresetBrowser();
        EXPECT_NE (browser(), nullptr);
        editor->closePresetBrowser();
    }
}

//==============================================================================
TEST_F (EditorPresetBrowser, TheBarStaysLitWhileTheMenuIsOpen)
{
    editor->togglePresetBrowser();
    for (auto* b : bar())
    {
        EXPECT_TRUE ((bool) b->getProperties()["menuHoverLock"]);
        EXPECT_TRUE (b->isFadingHover());
    }

    // Another callout changing visibility does not release the lock of an open menu.
    editor->releaseMenuHoverLock();
    for (auto* b : bar())
        EXPECT_TRUE ((bool) b->getProperties()["menuHoverLock"]);

    editor->togglePresetBrowser();
    for (auto* b : bar())
        EXPECT_FALSE ((bool) b->getProperties()["menuHoverLock"]);
    // Once the lock is released, each bar button's hover fades to 0 as messages are pumped.
    EXPECT_TRUE (pumpUntil ([this] {
        return editor->prevPresetButton.getHoverLevel() == 0.0f && editor->presetDisplayButton.getHoverLevel() == 0.0f
               && editor->nextPresetButton.getHoverLevel() == 0.0f;
    }));
}

TEST_F (EditorPresetBrowser, AMenuThatClosedItselfReleasesTheBar)
{
    editor->togglePresetBrowser();
    juce::Component::SafePointer<juce::CallOutBox> callout (browser());

    // A click outside: the box hides and is deleted shortly after.
    callout->exitModalState (0);
    callout->setVisible (false);
    ASSERT_TRUE (pumpUntil ([this] { return ! (bool) editor->presetDisplayButton.getProperties()["menuHoverLock"]; }));
    ASSERT_TRUE (pumpUntil ([&callout] { return callout == nullptr; }));
    // The editor's handle to the menu is cleared as well, not just the box deleted.
    EXPECT_EQ (editor->presetBrowser, nullptr);

    // The display then opens a new one: there was no close by the display, so no guard.
    editor->togglePresetBrowser();
    EXPECT_NE (browser(), nullptr);
}

//==============================================================================
TEST_F (EditorPresetBrowser, ChoosingAPresetLoadsItAndClosesTheMenu)
{
    editor->togglePresetBrowser();
    ASSERT_NE (content(), nullptr);
    const int row = rowOf ("Factory/Warm Hug");
    ASSERT_GE (row, 0);

    // A hand-built single click at the content's origin, passed straight to the row handler.
    content()->listBoxItemClicked (row, juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                                          0.0f, 0.0f, 0.0f, 0.0f, 0.0f, content(), content(),
                                                          juce::Time::getCurrentTime(), {},
                                                          juce::Time::getCurrentTime(), 1, false));
    EXPECT_EQ (processor.getStatePresetPath (0), "Factory/Warm Hug");
    // The menu is closed immediately after the choice, not after a later message.
    EXPECT_EQ (editor->presetBrowser, nullptr);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Warm Hug ");
}

TEST_F (EditorPresetBrowser, OtherMenusAndDialogsCloseIt)
{
    struct Case
    {
        const char* name;
        std::function<void (MuROKAudioProcessorEditor&)> action;
    };
    // Three actions that must each close an open menu and release the bar's hover lock.
    const Case cases[] = {
        { "the A state menu", [] (MuROKAudioProcessorEditor& e) { e.showStateMenu (0, e.slotAButton); } },
        { "a dialog",
          [] (MuROKAudioProcessorEditor& e) {
              e.pushEmbeddedDialog (
                  std::make_unique<Varnok::ui::ModalTransitionHost> (std::make_unique<juce::Component>()));
          } },
        { "a load by stepping", [] (MuROKAudioProcessorEditor& e) { e.stepPreset (1); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor->togglePresetBrowser();
        juce::Component::SafePointer<juce::CallOutBox> callout (browser());
        ASSERT_NE (callout, nullptr);

        c.action (*editor);
        EXPECT_EQ (editor->presetBrowser, nullptr);
        EXPECT_FALSE ((bool) editor->presetDisplayButton.getProperties()["menuHoverLock"]);
        EXPECT_TRUE (pumpUntil ([&callout] { return callout == nullptr; }));

        // Cleanup before the next case: the state menu is dismissed, dialogs are closed from the
        // top down, and deletions are pumped.
        editor->dismissStateMenu();
        while (! editor->dialogStack.empty())
            editor->closeEmbeddedDialog (editor->dialogStack.back().get());
        pumpPostedMessages();
    }
}

TEST_F (EditorPresetBrowser, OpeningItClosesTheStateMenu)
{
    // B's state menu is opened first, so opening the preset menu has something to close.
    editor->showStateMenu (1, editor->slotBButton);
    ASSERT_NE (editor->stateMenuCallout, nullptr);
    editor->togglePresetBrowser();
    EXPECT_EQ (editor->stateMenuCallout, nullptr);
    EXPECT_NE (browser(), nullptr);
}

TEST_F (EditorPresetBrowser, ACloseRequestFromAnotherThreadIsCarriedOutOnTheMessageThread)
{
    editor->togglePresetBrowser();
    std::thread other ([this] { editor->closePresetBrowser(); });
    other.join();
    // Just after the other thread's request the menu is still open; the close happens only once
    // the message thread handles it.
    EXPECT_NE (editor->presetBrowser, nullptr);
    EXPECT_TRUE (pumpUntil ([this] { return editor->presetBrowser == nullptr; }));
}

} // namespace
