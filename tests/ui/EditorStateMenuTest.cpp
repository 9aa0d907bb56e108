// The A/B compare controls of the open editor: the slot flash, the state menu's rows, the state
// clipboard shared by two editors on two processors, and how menus are replaced and closed.

#include "editor/MuROKAudioProcessorEditor.h"
#include "editor/StateClipboard.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "support/ProcessorDriving.h"
#include "uikit/dialog/VrkStateMenu.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace murok::test;
namespace ids = murok::ids;

// Puts the blob into the shared clipboard under its lock, with a fixed preset path, no dirty flag
// and no baseline, so the cases of the paste test below differ only in the bytes.
void fillClipboard (const juce::MemoryBlock& blob)
{
    auto& clipboard = StateClipboard::instance();
    const juce::ScopedLock lock (clipboard.lock);
    clipboard.blob = blob;
    clipboard.presetPath = "Factory/Warm Hug";
    clipboard.dirty = false;
    clipboard.baselineValid = false;
    clipboard.baseline.clear();
}

// Builds the binary form that copyXmlToBinary gives for any tree, so a well-formed state can be
// made whose root type is not this product's.
juce::MemoryBlock binaryXmlOf (const juce::ValueTree& tree)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), blob);
    return blob;
}

// One processor with an open editor. The editor sits in a unique_ptr so a test can destroy it
// partway through and check what outlives it.
struct EditorStateMenu : testing::Test
{
    MuROKAudioProcessor processor;
    std::unique_ptr<MuROKAudioProcessorEditor> editor = std::make_unique<MuROKAudioProcessorEditor> (processor);

    ~EditorStateMenu() override
    {
        // The editor is destroyed here, before the members go, so the pump below runs while the
        // processor still exists and can deliver what the editor's teardown posted.
        editor.reset();
        pumpPostedMessages(); // let dismissed callouts go
    }

    // Returns nullptr when no callout is open or it has no child yet. Otherwise it assumes the
    // menu is the callout's first child.
    VrkDialog::VrkStateMenu* openMenu() const
    {
        auto* callout = editor->stateMenuCallout.getComponent();
        if (callout == nullptr || callout->getNumChildComponents() == 0)
            return nullptr;
        return dynamic_cast<VrkDialog::VrkStateMenu*> (callout->getChildComponent (0));
    }

    // getRawParameterValue holds the plain value, not the normalised one, so values compare
    // directly with those passed to setParameter.
    float plain (MuROKAudioProcessor& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }
};

//==============================================================================
TEST_F (EditorStateMenu, TheFlashLiesOverTheSlotItNames)
{
    // aActive picks the slot selected before the flash, slot is the index passed to
    // flashSlotButton, and flashesA is where the flash must land. The table shows that an index
    // other than 0 or 1 flashes the inactive slot: 7 and -1 with A active land on B, and 2 with B
    // active lands on A.
    struct Case
    {
        bool aActive;
        int slot;
        bool flashesA;
    };
    for (auto c : { Case { true, 0, true }, Case { true, 1, false }, Case { false, 0, true }, Case { true, 7, false },
                    Case { true, -1, false }, Case { false, 2, true } })
    {
        SCOPED_TRACE (juce::String (c.slot) + (c.aActive ? " with A active" : " with B active"));
        // The active slot is selected first because the out-of-range cases depend on it.
        editor->buttonClicked (c.aActive ? &editor->slotAButton : &editor->slotBButton);
        editor->flashSlotButton (c.slot);

        auto& button = c.flashesA ? editor->slotAButton : editor->slotBButton;
        auto& flash = editor->pressFlash;
        EXPECT_EQ (flash.getParentComponent(), editor.get());
        EXPECT_EQ (flash.getBounds(), button.getBounds());
        EXPECT_TRUE (flash.isAnimating());
        // The flash must be the editor's last child, so it is drawn over every other child.
        EXPECT_EQ (editor->getIndexOfChildComponent (&flash), editor->getNumChildComponents() - 1);

        // A is rounded on the left only, B on the right only.
        flash.setAlpha (1.0f);
        // At 34 by 34 and scale 1, pixels (0,0) and (33,0) are the top corners: a transparent
        // corner marks the rounded side. The centre test ORs in full alpha, so only its colour has
        // to be white.
        const auto opaque = paintComponent (flash, 34, 34, 1.0f);
        EXPECT_EQ (pixelAt (opaque, 0, 0).getAlpha() == 0, c.flashesA);
        EXPECT_EQ (pixelAt (opaque, 33, 0).getAlpha() == 0, ! c.flashesA);
        EXPECT_EQ (pixelAt (opaque, 17, 17).getARGB() | 0xFF000000u, 0xFFFFFFFFu);
    }
}

TEST_F (EditorStateMenu, AFlashAfterAPanelPressIsDrawnOverTheSlotNotInThePanel)
{
    // Each click goes through the message queue before the next. After the mode button is pressed,
    // the flash is a child of the side panel.
    editor->sidePanelButton.triggerClick();
    ASSERT_TRUE (pumpPostedMessages());
    editor->modeButton.triggerClick();
    ASSERT_TRUE (pumpPostedMessages());
    ASSERT_EQ (editor->pressFlash.getParentComponent(), &editor->sidePanel);

    // flashSlotButton has to move the flash back to the editor and over B's button, or it would be
    // drawn inside the panel.
    editor->flashSlotButton (1);
    EXPECT_EQ (editor->pressFlash.getParentComponent(), editor.get());
    EXPECT_TRUE (editor->pressFlash.isVisible());
    EXPECT_EQ (editor->pressFlash.getBounds(), editor->slotBButton.getBounds());
}

//==============================================================================
TEST_F (EditorStateMenu, CopyInOneEditorPastesIntoAnotherProcessorsSlot)
{
    // A second processor and editor. The clipboard is a single instance, so both editors use it.
    MuROKAudioProcessor otherProcessor;
    auto other = std::make_unique<MuROKAudioProcessorEditor> (otherProcessor);

    editor->loadPreset ("Factory/Warm Hug");
    // With release changed and the metadata set, slot 0 carries a preset path, a dirty flag and a
    // baseline, and all three must travel with the copy.
    setParameter (processor, ids::releaseMs, 321.0f);
    std::vector<float> baseline;
    processor.getStateBaseline (0, baseline);
    processor.setStateMetadata (0, "Factory/Warm Hug", true, true, baseline);
    ASSERT_TRUE (editor->copySlotState (0));

    // B is made active on the other editor so the paste goes into the active slot, whose live
    // parameters can then be compared one by one.
    other->buttonClicked (&other->slotBButton);
    ASSERT_TRUE (other->pasteStateIntoSlot (1));

    EXPECT_EQ (otherProcessor.getStatePresetPath (1), "Factory/Warm Hug");
    EXPECT_TRUE (otherProcessor.isStateDirty (1));
    EXPECT_TRUE (otherProcessor.hasStateBaseline (1));
    std::vector<float> pastedBaseline;
    otherProcessor.getStateBaseline (1, pastedBaseline);
    EXPECT_EQ (pastedBaseline, baseline);
    for (auto* id : ids::trackedParamOrder)
        EXPECT_EQ (plain (otherProcessor, id), plain (processor, id)) << id;
    // The preset button pads the name with spaces and marks a dirty slot with an asterisk. The
    // clean form appears in the next test as " Warm Hug ".
    EXPECT_EQ (other->presetDisplayButton.getButtonText(), " Warm Hug * ");

    // A was not touched on the other processor, and the copy survives the first editor.
    EXPECT_EQ (otherProcessor.getStatePresetPath (0), "Factory/Default");
    // Destroying the first editor does not clear the clipboard, so a second paste still works.
    editor.reset();
    other->buttonClicked (&other->slotAButton);
    EXPECT_TRUE (other->pasteStateIntoSlot (0));
    EXPECT_EQ (otherProcessor.getStatePresetPath (0), "Factory/Warm Hug");
}

// A holds Smash N Grab and B holds Warm Hug. With A active again, copying slot 1 must read B's
// stored state rather than the live parameters.
TEST_F (EditorStateMenu, ACopyOfTheInactiveSlotCarriesItsOwnState)
{
    editor->loadPreset ("Factory/Smash N Grab");
    editor->buttonClicked (&editor->slotBButton);
    editor->loadPreset ("Factory/Warm Hug");
    const auto warmHugRelease = plain (processor, ids::releaseMs);
    editor->buttonClicked (&editor->slotAButton);

    ASSERT_TRUE (editor->copySlotState (1));
    {
        auto& clipboard = StateClipboard::instance();
        const juce::ScopedLock lock (clipboard.lock);
        EXPECT_EQ (clipboard.presetPath, "Factory/Warm Hug");
        EXPECT_FALSE (clipboard.dirty);
        EXPECT_TRUE (clipboard.baselineValid);
        // The baseline holds one value for each tracked parameter.
        EXPECT_EQ (clipboard.baseline.size(), (size_t) ids::numTrackedParameters);
    }

    // Pasting into the active A makes Warm Hug's release live and shows the name without a dirty
    // mark.
    ASSERT_TRUE (editor->pasteStateIntoSlot (0));
    EXPECT_EQ (plain (processor, ids::releaseMs), warmHugRelease);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Warm Hug ");
}

// A path made only of whitespace counts as no key, so the clipboard receives the default preset's
// path.
TEST_F (EditorStateMenu, ASlotWithoutAKeyIsCopiedAsTheDefault)
{
    processor.statePresetPath[0] = "   ";
    ASSERT_TRUE (editor->copySlotState (0));
    const juce::ScopedLock lock (StateClipboard::instance().lock);
    EXPECT_EQ (StateClipboard::instance().presetPath, "Factory/Default");
}

// Of the four clipboard contents, only this product's own blob enables the paste row, and a
// rejected paste leaves everything as it was.
TEST_F (EditorStateMenu, OnlyThisProductsStateCanBePasted)
{
    auto otherProduct = processor.apvts.copyState();
    otherProduct = otherProduct.createCopy();
    juce::ValueTree renamed ("OtherParams");
    // The renamed tree keeps every property and child, so only its root type tells it apart from
    // this product's state.
    renamed.copyPropertiesAndChildrenFrom (otherProduct, nullptr);

    juce::MemoryBlock ours;
    ASSERT_TRUE (processor.getStateBlob (0, ours));

    struct Case
    {
        const char* name;
        juce::MemoryBlock blob;
        bool pasteable;
    };
    const Case cases[] = { { "nothing copied", {}, false },
                           { "bytes that are no document", juce::MemoryBlock ("not xml at all", 14), false },
                           { "another product's state", binaryXmlOf (renamed), false },
                           { "this product's state", ours, true } };

    // Release is moved off its stored value so that any change made by a rejected paste would show
    // in the XML comparison.
    setParameter (processor, ids::releaseMs, 222.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fillClipboard (c.blob);

        editor->showStateMenu (1, editor->slotBButton);
        auto* menu = openMenu();
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (menu->pasteRow.isEnabled(), c.pasteable);

        if (! c.pasteable)
        {
            const auto before = processor.apvts.copyState().toXmlString();
            EXPECT_FALSE (editor->pasteStateIntoSlot (0));
            EXPECT_EQ (processor.apvts.copyState().toXmlString(), before);
            EXPECT_FALSE (editor->pressFlash.isAnimating());
        }
        // Each case dismisses its menu so the next one opens a fresh menu that reads the new
        // clipboard.
        editor->dismissStateMenu();
    }
}

//==============================================================================
TEST_F (EditorStateMenu, OpensAboveItsButtonWithTheSlotsHeader)
{
    struct Case
    {
        int slot;
        const char* header;
    };
    // The header names the direction of the copy from the menu's slot to the other one.
    for (auto c : { Case { 0, "Copy A to B" }, Case { 1, "Copy B to A" } })
    {
        SCOPED_TRACE (c.header);
        auto& button = c.slot == 0 ? editor->slotAButton : editor->slotBButton;
        editor->showStateMenu (c.slot, button);

        auto* callout = editor->stateMenuCallout.getComponent();
        auto* menu = openMenu();
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (menu->headerRow.getButtonText(), c.header);
        EXPECT_EQ (menu->getWidth(), 160);
        EXPECT_EQ (menu->getHeight(), 128);
        EXPECT_EQ (callout->getParentComponent(), editor.get());
        // The callout is exactly the menu's size, 160 by 128.
        EXPECT_EQ (callout->getWidth(), 160);
        EXPECT_EQ (callout->getHeight(), 128);
        EXPECT_EQ (&callout->getLookAndFeel(), editor->calloutLookAndFeel.get());
        EXPECT_TRUE (callout->isCurrentlyModal());
        // The callout's top sits 12 px above the button's bottom edge, and it spans the button
        // horizontally.
        EXPECT_EQ (callout->getY(), button.getBottom() - 12);
        EXPECT_LE (callout->getX(), button.getX());
        EXPECT_GE (callout->getRight(), button.getRight());

        // The desktop animator runs the callout's opening animation.
        EXPECT_TRUE (juce::Desktop::getInstance().getAnimator().isAnimating (callout));
        editor->dismissStateMenu();
    }
}

TEST_F (EditorStateMenu, EachRowActsOnItsSlotAndFlashesTheSlotItChanged)
{
    editor->loadPreset ("Factory/Warm Hug");

    // Header of A's menu: A is copied over B, and B flashes.
    editor->showStateMenu (0, editor->slotAButton);
    // Each row closes the menu, so the test waits for the callout pointer to clear before checking
    // the slot.
    openMenu()->headerRow.triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return editor->stateMenuCallout == nullptr; }));
    EXPECT_EQ (processor.getStatePresetPath (1), "Factory/Warm Hug");
    EXPECT_EQ (editor->pressFlash.getBounds(), editor->slotBButton.getBounds());

    // Reset on the inactive B: B goes back to the defaults, A keeps its preset.
    editor->showStateMenu (1, editor->slotBButton);
    openMenu()->resetRow.triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return editor->stateMenuCallout == nullptr; }));
    EXPECT_EQ (processor.getStatePresetPath (1), "Factory/Default");
    EXPECT_EQ (processor.getStatePresetPath (0), "Factory/Warm Hug");
    EXPECT_EQ (editor->pressFlash.getBounds(), editor->slotBButton.getBounds());

    // Copy on A, paste on B through the rows.
    editor->showStateMenu (0, editor->slotAButton);
    // Copy changes no slot, yet it flashes the slot it read from.
    openMenu()->copyRow.triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return editor->stateMenuCallout == nullptr; }));
    EXPECT_EQ (editor->pressFlash.getBounds(), editor->slotAButton.getBounds());

    editor->showStateMenu (1, editor->slotBButton);
    // The clipboard now holds this product's blob, so the row is enabled.
    ASSERT_TRUE (openMenu()->pasteRow.isEnabled());
    openMenu()->pasteRow.triggerClick();
    ASSERT_TRUE (pumpUntil ([this] { return editor->stateMenuCallout == nullptr; }));
    EXPECT_EQ (processor.getStatePresetPath (1), "Factory/Warm Hug");
    EXPECT_EQ (editor->pressFlash.getBounds(), editor->slotBButton.getBounds());
}

TEST_F (EditorStateMenu, ANewMenuReplacesTheOpenOne)
{
    editor->showStateMenu (0, editor->slotAButton);
    // The SafePointer turns null when the first callout is deleted, which lets the test wait for
    // that.
    juce::Component::SafePointer<juce::CallOutBox> first (editor->stateMenuCallout.getComponent());
    ASSERT_NE (first, nullptr);

    editor->showStateMenu (1, editor->slotBButton);
    EXPECT_NE (editor->stateMenuCallout.getComponent(), first.getComponent());
    EXPECT_EQ (openMenu()->headerRow.getButtonText(), "Copy B to A");

    // The old one stops taking clicks at once and is gone shortly after.
    ASSERT_NE (first, nullptr);
    // Until it is deleted, the replaced callout stays hidden and neither it nor its children
    // intercept the mouse.
    EXPECT_FALSE (first->isVisible());
    bool takesClicks = true, childrenTakeClicks = true;
    first->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
    EXPECT_FALSE (takesClicks);
    EXPECT_FALSE (childrenTakeClicks);
    EXPECT_TRUE (pumpUntil ([&first] { return first == nullptr; }));
}

// Counts what a callout tells the editor after the editor stopped caring about it.
struct WatchingEditor : MuROKAudioProcessorEditor
{
    using MuROKAudioProcessorEditor::MuROKAudioProcessorEditor;

    // Counts each deletion notice that comes from the watched component, then passes every notice
    // on to the editor.
    void componentBeingDeleted (juce::Component& c) override
    {
        if (&c == watched)
            ++callsFromWatched;
        MuROKAudioProcessorEditor::componentBeingDeleted (c);
    }

    // Set only after the callout has closed itself, so notices from before that point are not
    // counted.
    juce::Component* watched = nullptr;
    int callsFromWatched = 0;
};

TEST_F (EditorStateMenu, AMenuThatClosedItselfStopsReportingOnceReplaced)
{
    // A second editor on the fixture's processor, so the subclass's override can count calls.
    WatchingEditor watching (processor);
    watching.showStateMenu (0, watching.slotAButton);
    juce::Component::SafePointer<juce::CallOutBox> first (watching.stateMenuCallout.getComponent());
    ASSERT_NE (first, nullptr);

    // What a click outside does: the box leaves its modal state and hides, to be deleted later.
    first->exitModalState (0);
    first->setVisible (false);
    watching.watched = first.getComponent();

    // Opening the next menu replaces the closed one. Its deletion later must bring no notice to
    // the editor, so the count stays 0.
    watching.showStateMenu (1, watching.slotBButton);
    ASSERT_TRUE (pumpUntil ([&first] { return first == nullptr; }));
    EXPECT_EQ (watching.callsFromWatched, 0);
    watching.dismissStateMenu();
}

TEST_F (EditorStateMenu, CalloutsThatOutliveTheEditorDoNotCallIntoIt)
{
    // Run under AddressSanitizer, a call into the freed editor fails here.
    editor->showStateMenu (0, editor->slotAButton);
    // Two callouts are still awaiting deletion when the editor is destroyed: one that closed
    // itself and one replaced while fading.
    juce::Component::SafePointer<juce::CallOutBox> closedItself (editor->stateMenuCallout.getComponent());
    closedItself->exitModalState (0);
    closedItself->setVisible (false);
    editor->showStateMenu (1, editor->slotBButton);
    juce::Component::SafePointer<juce::CallOutBox> replaced (editor->stateMenuCallout.getComponent());
    editor->showStateMenu (0, editor->slotAButton); // replaced is now fading out

    editor.reset();
    // Both must disappear through the message loop after the editor is gone, without calling back
    // into it.
    EXPECT_TRUE (pumpUntil ([&] { return closedItself == nullptr && replaced == nullptr; }));
}

TEST_F (EditorStateMenu, ACloseRequestFromAnotherThreadIsCarriedOutOnTheMessageThread)
{
    editor->showStateMenu (0, editor->slotAButton);
    ASSERT_NE (editor->stateMenuCallout, nullptr);

    // A dismiss from another thread only posts a request, so the callout is still there after the
    // join.
    std::thread other ([this] { editor->dismissStateMenu(); });
    other.join();
    EXPECT_NE (editor->stateMenuCallout, nullptr); // nothing touched off the message thread
    EXPECT_TRUE (pumpUntil ([this] { return editor->stateMenuCallout == nullptr; }));

    // A request whose editor has gone by the time it is delivered reaches nobody.
    editor->showStateMenu (0, editor->slotAButton);
    // This request is posted while the editor exists, but the reset runs before the pump delivers
    // it.
    std::thread late ([this] { editor->dismissStateMenu(); });
    late.join();
    editor.reset();
    EXPECT_TRUE (pumpPostedMessages()); // the request, delivered to nobody
}

} // namespace
