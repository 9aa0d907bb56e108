// The preset menu: its height from the visible rows, the first scroll position, folders that open
// and close with their state kept by the owner, the click order of every row kind, the hover
// highlight, the factory-update notice, resizing its callout from a fixed top-left, and a snapshot.

#include "support/ComponentSnapshots.h"
#include "uikit/dialog/PresetCalloutContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using namespace murok::test;
using VrkDialog::PresetCalloutContent;
using VrkDialog::PresetCalloutItem;

PresetCalloutItem header (const juce::String& folder)
{
    // A header's key is the folder name and its label the name in capitals, with both flags off.
    return { PresetCalloutItem::folderHeader, folder, folder.toUpperCase(), false, false };
}

PresetCalloutItem preset (const juce::String& folder, const juce::String& name, const juce::String& currentKey)
{
    const auto key = folder + "/" + name;
    // The first flag marks the preset whose key equals currentKey; the second is set for every
    // folder but User.
    return { PresetCalloutItem::preset, key, name, key == currentKey, folder != "User" };
}

// Twenty rows as the editor builds them: FACTORY with ten presets, USER with five, then the
// separator and the two actions.
std::vector<PresetCalloutItem> twentyRows (const juce::String& currentKey = "Factory/Drum Bus")
{
    // Row indices as built: 0 the FACTORY header, 1 to 10 its presets (Drum Bus at 5), 11 the USER
    // header, 12 to 16 its presets, 17 the separator, 18 Save and 19 Delete.
    std::vector<PresetCalloutItem> rows { header ("Factory") };

    for (auto* name : { "Default", "808 Texture", "All Lights On", "Colourful Master Bus", "Drum Bus", "Guitar Push",
                        "Instrument Bus Is Safe", "Kick Drum Helper", "Loop Goodness", "Lots Of Excitement" })
        rows.push_back (preset ("Factory", name, currentKey));

    rows.push_back (header ("User"));

    for (auto* name : { "Bass Lift", "Kick Only", "Mix A", "Mix B", "Vocal Air" })
        rows.push_back (preset ("User", name, currentKey));

    rows.push_back ({ PresetCalloutItem::separator, {}, {}, false, false });
    rows.push_back ({ PresetCalloutItem::savePreset, {}, {}, false, false });
    rows.push_back ({ PresetCalloutItem::deleteCurrentPreset, {}, {}, false, false });
    return rows;
}

juce::MouseEvent eventOn (juce::Component& c, juce::Point<float> at = {})
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             at,
             {},
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &c,
             &c,
             now,
             at,
             now,
             1,
             false };
}

class PresetCallout : public testing::Test
{
protected:
    // Built and sized the way the editor does, 392 px wide.
    std::unique_ptr<PresetCalloutContent> makeContent (std::vector<PresetCalloutItem> rows, bool canDelete = true)
    {
        // logTo turns a word into a callback that appends it to log, so each test reads the order
        // of calls as one comma-joined string. The content gets the owner's folder map and asks
        // factoryUpdateFailed through a lambda, so a test can change the answer after
        // construction.
        auto logTo = [this] (const char* what) { return [this, what] { log.add (what); }; };
        auto c = std::make_unique<PresetCalloutContent> (
            std::move (rows), [this] (const juce::String& key) { log.add ("choose " + key); }, logTo ("save"),
            logTo ("delete"), canDelete, &folders, logTo ("close"), [this] { return factoryUpdateFailed; });
        c->fixedWidth = width;
        // Keeps the height the content worked out from its rows and only sets the width.
        c->setSize (width, c->getHeight());
        return c;
    }

    // The list's vertical scroll offset in pixels; with 28 px rows, 112 means four rows scrolled
    // past.
    int viewY (PresetCalloutContent& c) { return c.getList().getViewport()->getViewPositionY(); }
    int rowOf (PresetCalloutContent& c, const juce::String& key)
    {
        // Works on visible rows only, so a preset in a closed folder gives −1 just as an absent
        // key does.
        const auto& rows = c.getVisibleRows();

        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].key == key)
                return (int) i;

        return -1;
    }

    // Calls the content's click handler directly with a one-click event on its list.
    void click (PresetCalloutContent& c, int row) { c.listBoxItemClicked (row, eventOn (c.getList())); }

    static constexpr int width = 392;
    PresetCalloutContent::FolderStates folders;
    juce::StringArray log;
    bool factoryUpdateFailed = false;
};

TEST_F (PresetCallout, IsAsTallAsItsVisibleRowsUpToFourteen)
{
    struct Case
    {
        int rows;
        int height;
    };
    // Height is rows × 28 plus 4 px of padding on each side: 1 row gives 36, 3 rows 92, 14 rows
    // 400; 20 rows are capped at that same 400.
    const Case cases[] { { 0, 8 }, { 1, 36 }, { 3, 92 }, { 14, 400 }, { 20, 400 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rows);
        // "none" matches no key, so no row is current and nothing scrolls; the resize keeps the
        // first rows in order.
        auto rows = twentyRows ("none");
        rows.resize ((size_t) c.rows);
        auto content = makeContent (rows);
        EXPECT_EQ (content->getHeight(), c.height);
        EXPECT_EQ (content->getWidth(), width);
        EXPECT_EQ (content->getList().getBounds(), juce::Rectangle<int> (4, 4, width - 8, c.height - 8));
    }
}

TEST_F (PresetCallout, OpensWithTheCurrentPresetSecondFromTheTop)
{
    auto content = makeContent (twentyRows ("Factory/Drum Bus"));
    auto& list = content->getList();

    EXPECT_EQ (list.getRowHeight(), 28);
    EXPECT_EQ (content->getHeight(), 400);
    EXPECT_EQ (list.getSelectedRow(), 5);
    // Drum Bus is row 5 and the view starts at row 4, so it sits at y = 140 − 112 = 28, the second
    // slot; the position check at y = 42 confirms it.
    EXPECT_EQ (viewY (*content), 4 * 28);
    EXPECT_EQ (list.getRowContainingPosition (10, 28 + 14), 5);

    // The first row current: it stays at the top.
    auto first = makeContent (twentyRows ("Factory/Default"));
    // Default is row 1, and the header above it is row 0, so the view is already where it should
    // be.
    EXPECT_EQ (viewY (*first), 0);
    EXPECT_EQ (first->getList().getSelectedRow(), 1);

    // Nothing current: nothing selected, no scrolling.
    auto none = makeContent (twentyRows ("User/Gone"));
    EXPECT_EQ (viewY (*none), 0);
    EXPECT_EQ (none->getList().getSelectedRow(), -1);
}

TEST_F (PresetCallout, EntersUnknownFoldersAsOpenAndKeepsKnownOnes)
{
    folders["User"] = false;
    auto content = makeContent (twentyRows());

    EXPECT_TRUE (folders.at ("Factory"));
    EXPECT_FALSE (folders.at ("User"));
    // User's ten-row count drops by five; 15 × 28 + 8 = 428, still capped at 400.
    EXPECT_EQ (content->getVisibleRows().size(), 15u); // the five user presets left out
    EXPECT_EQ (content->getHeight(), 400);
}

TEST_F (PresetCallout, ClosingTheCurrentFolderHidesTheMarkAndReopeningSelectsItAgain)
{
    auto content = makeContent (twentyRows ("Factory/Drum Bus"));

    click (*content, 0);
    EXPECT_FALSE (folders.at ("Factory"));
    EXPECT_EQ (content->getVisibleRows().size(), 10u);
    // Closing FACTORY hides its ten presets: 10 rows give 10 × 28 + 8 = 288.
    EXPECT_EQ (content->getHeight(), 10 * 28 + 8);
    EXPECT_EQ (rowOf (*content, "Factory/Drum Bus"), -1);
    EXPECT_EQ (content->getList().getSelectedRow(), -1);
    // A header click toggles its folder and neither chooses nor closes.
    EXPECT_TRUE (log.isEmpty());

    // Reopened, the current preset is back with its mark and highlight.
    click (*content, 0);
    EXPECT_TRUE (folders.at ("Factory"));
    EXPECT_EQ (content->getVisibleRows().size(), 20u);
    EXPECT_EQ (content->getHeight(), 400);
    EXPECT_EQ (rowOf (*content, "Factory/Drum Bus"), 5);
    EXPECT_EQ (viewY (*content), 0); // the toggled header at the top
    const auto row = paintImage (width - 8, 28, 1.0f,
                                 [&] (juce::Graphics& g) { content->paintListBoxItem (5, g, width - 8, 28, false); });
    // 0xFF1C1C1C is the fill the current preset's row is painted with.
    EXPECT_EQ (pixelAt (row, 8, 14), juce::Colour (0xFF1C1C1C));

    // Toggled without a click, the rebuilt list selects the current preset again.
    content->toggleFolder (0);
    content->toggleFolder (0);
    // Toggling by call, not by click, still puts the selection back on the current preset.
    EXPECT_EQ (content->getList().getSelectedRow(), 5);
}

TEST_F (PresetCallout, ScrollsAToggledHeaderToTheTopAsFarAsItCan)
{
    auto content = makeContent (twentyRows ("none"));
    const int userHeader = rowOf (*content, "User");

    // Closing USER leaves fifteen rows: the view can go down one row at most.
    click (*content, userHeader);
    EXPECT_EQ (content->getVisibleRows().size(), 15u);
    // USER is row 11, so bringing it to the top would need 308 px, but 15 rows in a 392 px list
    // allow 420 − 392 = 28 at most.
    EXPECT_EQ (viewY (*content), 15 * 28 - 392);

    content->scrollToFolder ("");
    content->scrollToFolder ("Nowhere");
    // An empty or unknown folder name leaves the view where it was.
    EXPECT_EQ (viewY (*content), 15 * 28 - 392);
}

TEST_F (PresetCallout, TheOwnersFolderStateSurvivesTheMenu)
{
    {
        auto content = makeContent (twentyRows());
        // The state lands in the fixture's map, which outlives this content.
        click (*content, rowOf (*content, "User"));
    }

    auto again = makeContent (twentyRows());
    EXPECT_FALSE (folders.at ("User"));
    EXPECT_EQ (rowOf (*again, "User/Mix A"), -1);

    // Without an owner's map a content keeps its own, and every folder starts open.
    PresetCalloutContent own (twentyRows(), {}, {}, {}, true, nullptr, {});
    // The three callbacks are empty, the folder map is null and the failed-update query is left
    // out; Mix A being visible shows every folder opened.
    EXPECT_NE (std::find_if (own.getVisibleRows().begin(), own.getVisibleRows().end(),
                             [] (const auto& r) { return r.key == "User/Mix A"; }),
               own.getVisibleRows().end());
}

TEST_F (PresetCallout, EveryRowKindCallsItsCallbackBeforeClosing)
{
    struct Case
    {
        const char* what;
        juce::String key;
        int kind;
        bool canDelete;
        const char* expectedLog;
    };
    const Case cases[] {
        { "a preset", "User/Mix B", PresetCalloutItem::preset, true, "choose User/Mix B,close" },
        { "Save Preset", {}, PresetCalloutItem::savePreset, true, "save,close" },
        { "Delete Current Preset", {}, PresetCalloutItem::deleteCurrentPreset, true, "delete,close" },
        { "Delete Current Preset, not allowed", {}, PresetCalloutItem::deleteCurrentPreset, false, "close" },
        { "the separator", {}, PresetCalloutItem::separator, true, "" },
        { "a folder header", "Factory", PresetCalloutItem::folderHeader, true, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        log.clear();
        // Clearing the folder map opens every folder again, so each case finds its row among all
        // twenty.
        folders.clear();
        auto content = makeContent (twentyRows ("none"), c.canDelete);
        const auto& rows = content->getVisibleRows();
        const auto row = std::find_if (rows.begin(), rows.end(),
                                       [&c] (const auto& r) { return r.kind == c.kind && r.key == c.key; });
        ASSERT_NE (row, rows.end());

        click (*content, (int) (row - rows.begin()));
        EXPECT_EQ (log.joinIntoString (","), c.expectedLog);
    }
}

TEST_F (PresetCallout, ACallbackMayDeleteTheMenu)
{
    std::unique_ptr<PresetCalloutContent> content;
    content = std::make_unique<PresetCalloutContent> (
        twentyRows(),
        [&] (const juce::String& key) {
            log.add ("choose " + key);
            // The log ends after the choice with no close, so the content does not go on to call
            // close once this callback has destroyed it.
            content.reset();
        },
        nullptr, nullptr, true, &folders, [this] { log.add ("close"); });
    content->setSize (width, content->getHeight());

    click (*content, 3);
    EXPECT_EQ (content, nullptr);
    EXPECT_EQ (log.joinIntoString (","), "choose Factory/All Lights On");

    // A missing callback is skipped and the close still runs.
    log.clear();
    content = std::make_unique<PresetCalloutContent> (twentyRows(), nullptr, nullptr, nullptr, true, &folders, [&] {
        log.add ("close");
        content.reset();
    });
    // Row 19 is Delete with deleting allowed but a null callback, so only close runs, and it is
    // the call that destroys the content.
    click (*content, 19);
    EXPECT_EQ (content, nullptr);
    EXPECT_EQ (log.joinIntoString (","), "close");
}

TEST_F (PresetCallout, HighlightsTheRowUnderThePointer)
{
    auto content = makeContent (twentyRows ("none"));
    auto& list = content->getList();

    // y = 2 × 28 + 10 = 66 falls inside row 2.
    list.mouseMove (eventOn (list, { 100.0f, 2 * 28 + 10.0f }));
    EXPECT_EQ (list.getHoverRow(), 2);

    const auto hovered = paintImage (
        width - 8, 28, 1.0f, [&] (juce::Graphics& g) { content->paintListBoxItem (2, g, width - 8, 28, false); });
    const auto plain = paintImage (width - 8, 28, 1.0f,
                                   [&] (juce::Graphics& g) { content->paintListBoxItem (3, g, width - 8, 28, false); });
    const auto hover = pixelAt (hovered, 8, 14);
    // The hover fill is a neutral grey near 0x8E at alpha 0xD9; an unhovered row stays fully
    // transparent.
    EXPECT_EQ (hover.getAlpha(), 0xD9);
    EXPECT_NEAR (hover.getRed(), 0x8E, 1);
    EXPECT_EQ (hover.getRed(), hover.getGreen());
    EXPECT_EQ (hover.getRed(), hover.getBlue());
    EXPECT_EQ (pixelAt (plain, 8, 14).getAlpha(), 0);

    list.mouseMove (eventOn (list, { 100.0f, 5 * 28 + 10.0f }));
    EXPECT_EQ (list.getHoverRow(), 5);

    list.mouseExit (eventOn (list));
    EXPECT_EQ (list.getHoverRow(), -1);

    // Beyond the last row and outside the list's width there is no row.
    auto few = makeContent ({ header ("Factory"), preset ("Factory", "Default", "none") });
    // With two rows the list is 56 px tall, so y = 60 is below the last row.
    few->getList().mouseMove (eventOn (few->getList(), { 10.0f, 60.0f }));
    EXPECT_EQ (few->getList().getHoverRow(), -1);
}

TEST_F (PresetCallout, PaintsEachRowKindInItsColours)
{
    // Deleting is not allowed here, so a pressed Delete row must stay unfilled while a pressed
    // Save row is filled.
    auto content = makeContent (twentyRows ("Factory/Drum Bus"), false);
    auto paintRow = [&] (int row, bool selected) {
        return paintImage (width - 8, 28, 1.0f,
                           [&] (juce::Graphics& g) { content->paintListBoxItem (row, g, width - 8, 28, selected); });
    };

    EXPECT_EQ (pixelAt (paintRow (5, false), 8, 14), juce::Colour (0xFF1C1C1C)); // current preset
    EXPECT_EQ (pixelAt (paintRow (18, true), 8, 14), juce::Colour (0xFF1C1C1C)); // Save Preset pressed
    EXPECT_EQ (pixelAt (paintRow (19, true), 8, 14).getAlpha(), 0); // Delete not allowed
    const auto separator = pixelAt (paintRow (17, false), 100, 14);
    EXPECT_EQ (separator.withAlpha (1.0f), juce::Colours::black); // separator
    EXPECT_GT (separator.getAlpha(), 0);
    // The separator line is black at partial alpha and is inset, leaving x = 4 clear while x = 100
    // is drawn.
    EXPECT_EQ (pixelAt (paintRow (17, false), 4, 14).getAlpha(), 0);
    EXPECT_EQ (pixelAt (paintRow (0, false), 8, 14).getAlpha(), 0); // header: no highlight
    EXPECT_TRUE (paintRow (20, false).isValid()); // past the end: nothing
}

TEST_F (PresetCallout, ShowsTheFactoryNoticeAboveTheListWhenUpdatingFailed)
{
    factoryUpdateFailed = true;
    auto content = makeContent (twentyRows ("none"));
    const auto& notice = content->getNotice();

    EXPECT_TRUE (notice.isVisible());
    EXPECT_EQ (notice.getText(), "Some factory presets couldn't be updated. If this continues, contact support.");
    EXPECT_EQ (notice.findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_FLOAT_EQ (notice.getFont().getHeight(), 14.0f);

    const int noticeHeight = notice.getHeight();
    EXPECT_GT (noticeHeight, 14);
    // The notice wraps to more than one 14 px line but is capped at half of the 392 px inner
    // height.
    EXPECT_LE (noticeHeight, 392 / 2);
    EXPECT_EQ (notice.getBounds(), juce::Rectangle<int> (4, 4, 384, noticeHeight));
    // The notice and list share the inner height, so the content stays 400 px and the list loses
    // what the notice takes.
    EXPECT_EQ (content->getList().getBounds(), juce::Rectangle<int> (4, 4 + noticeHeight, 384, 392 - noticeHeight));

    // In a short menu the notice takes half the inner height at most.
    auto shortMenu = makeContent ({ header ("Factory") });
    // One row leaves an inner height of 28, so half of it is 14.
    EXPECT_EQ (shortMenu->getNotice().getHeight(), 14);
    EXPECT_TRUE (matchesReference (paintComponent (*content), "PresetCalloutWithNotice", { 2, 60 }));

    factoryUpdateFailed = false;
    // The failed-update query is asked again on layout, so clearing the flag and laying out hides
    // the notice and gives the list its full height back.
    content->resized();
    EXPECT_FALSE (notice.isVisible());
    EXPECT_EQ (content->getList().getBounds(), juce::Rectangle<int> (4, 4, 384, 392));
}

// Border 0 and no arrow, as the editor's callout look has.
struct BorderlessCalloutLook : juce::LookAndFeel_V4
{
    // With no border and no background, the callout's bounds are exactly the content's bounds.
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override { return 0; }
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override {}
};

TEST_F (PresetCallout, GrowsAndShrinksItsCalloutDownwardsFromTheAnchor)
{
    juce::Component editor;
    editor.setSize (800, 480);
    BorderlessCalloutLook look;
    editor.setLookAndFeel (&look);

    auto content = makeContent (twentyRows ("none"));
    {
        // The callout is placed at 172, 55 with the content's 392 px width and a 1 px tall target
        // area.
        juce::CallOutBox callout (*content, { 172, 55, 392, 1 }, &editor);
        callout.setArrowSize (0.0f);
        content->anchor = { 172, 55 };
        content->hasAnchor = true;

        click (*content, rowOf (*content, "Factory"));
        // Closing FACTORY shrinks the callout to 288 px while its top-left stays at the anchor.
        EXPECT_EQ (callout.getBounds(), juce::Rectangle<int> (172, 55, 392, 10 * 28 + 8));
        // It stays there: the content's 1 ms re-placing timer runs well within 20 ms.
        pumpMessages (20);
        EXPECT_EQ (callout.getBounds(), juce::Rectangle<int> (172, 55, 392, 10 * 28 + 8));

        click (*content, rowOf (*content, "Factory"));
        // Reopening grows it back to 400 px at the same top-left, which may take a few message
        // loop passes.
        pumpUntil ([&callout] { return callout.getBounds() == juce::Rectangle<int> (172, 55, 392, 400); });
        EXPECT_EQ (callout.getBounds(), juce::Rectangle<int> (172, 55, 392, 400));
        // Detaches the content before the callout is destroyed, so the unique_ptr still holds a
        // component with no parent.
        callout.removeChildComponent (content.get());
    }

    // look is declared after editor and so is destroyed first; clearing it here keeps the editor
    // from holding a look that no longer exists.
    editor.setLookAndFeel (nullptr);
}

TEST_F (PresetCallout, LooksLikeAMenu)
{
    auto content = makeContent (twentyRows ("Factory/Drum Bus"));
    // Row 3 is hovered, so the snapshot shows the hover fill beside the current preset's fill on
    // row 5.
    content->getList().mouseMove (eventOn (content->getList(), { 100.0f, 3 * 28 + 10.0f }));
    EXPECT_TRUE (matchesReference (paintComponent (*content, 1.0f, juce::Colour (0xFF2D2D2D)), "PresetCallout20Rows",
                                   { 2, 60 }));
}
} // namespace
