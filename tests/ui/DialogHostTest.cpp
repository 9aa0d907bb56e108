// Dialogs shown through showDialog on a stand-in for the editor's dialog stack: one result at most,
// Escape and Return, the closing fade and removal, stacking with a single backdrop, and a stack
// that refuses or disappears.

#include "support/ComponentSnapshots.h"
#include "support/DialogStackStandIn.h"
#include "uikit/dialog/ConfirmContent.h"
#include "uikit/dialog/PresetNameContent.h"
#include "uikit/dialog/ShowDialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace murok::test;
using VrkDialog::ConfirmContent;

// A content that leaves Return to the fields in it.
class NoReturnContent : public VrkDialog::VrkModalContent
{
public:
    // Returning false stops the host from treating a plain Return as confirm.
    bool confirmsOnReturnKey() override { return false; }
};

class DialogHost : public testing::Test
{
protected:
    // Shows a confirmation whose buttons finish with 1 and 0; results are logged.
    void showConfirm (const juce::String& title = "Delete Preset",
                      const juce::String& message = "Delete the preset \"Warm Hug\"?",
                      const juce::String& okText = "Delete")
    {
        // The factory builds the content, the wiring callback gets the content, its host and
        // finish, and every result code is appended to results.
        VrkDialog::showDialog<ConfirmContent> (
            &editor,
            [title, message, okText] { return std::make_unique<ConfirmContent> (title, message, okText, "Cancel"); },
            [this] (ConfirmContent* content, juce::Component* host, std::function<void (int)> finish) {
                ++wired;
                // The host takes the content's look so it and its children paint with it.
                host->setLookAndFeel (&content->dialogLook);
                content->okButton.onClick = [finish] { finish (1); };
                content->cancelButton.onClick = [finish] { finish (0); };
                // Kept so tests can finish the dialog directly, and more than once.
                lastFinish = finish;
            },
            [this] (ConfirmContent*, int code) { results.push_back (code); });
    }

    // For default-constructible contents; finish is stored, and unless onResult is given, codes
    // are logged to results.
    template <typename Content>
    void showPlain (std::function<void (Content*, int)> onResult = {})
    {
        VrkDialog::showDialog<Content> (
            &editor, [] { return std::make_unique<Content>(); },
            [this] (Content*, juce::Component*, std::function<void (int)> finish) { lastFinish = finish; },
            onResult ? onResult : [this] (Content*, int code) { results.push_back (code); });
    }

    // The last pushed host is on top; this is null when the stack is empty or the top host is not
    // an EmbeddedDialogHost.
    VrkDialog::EmbeddedDialogHost* top() const
    {
        return editor.size() == 0 ? nullptr
                                  : dynamic_cast<VrkDialog::EmbeddedDialogHost*> (editor.host (editor.size() - 1));
    }

    ConfirmContent* topConfirm() const
    {
        return top() == nullptr ? nullptr : dynamic_cast<ConfirmContent*> (top()->getDialogContent());
    }

    // The stack counts as settled only when no host is running a fade in or out.
    bool settled() const
    {
        for (size_t i = 0; i < editor.size(); ++i)
            if (editor.host (i)->isTransitionRunning())
                return false;

        return true;
    }

    // The stand-in's white face at a corner, away from its grey blocks and the dialogs.
    int whiteCornerLevel() { return pixelAt (paintComponent (editor), 6, 470).getRed(); }

    // Counts pushes and closes, and can be told to refuse pushes.
    DialogStackStandIn editor;
    std::vector<int> results;
    std::function<void (int)> lastFinish;
    // Counts wiring calls; it stays 0 whenever no dialog was actually shown.
    int wired = 0;
};

TEST_F (DialogHost, ShowsTheContentCentredOverTheWholeEditorAndFadesItIn)
{
    showConfirm();

    ASSERT_EQ (editor.size(), 1u);
    EXPECT_EQ (wired, 1);
    EXPECT_EQ (top()->getBounds(), editor.getLocalBounds());
    // The host covers the whole editor, and the content is centred in it: (800 - 480) / 2 = 160
    // and (480 - 180) / 2 = 150.
    EXPECT_EQ (topConfirm()->getBounds(), juce::Rectangle<int> (160, 150, 480, 180));
    EXPECT_TRUE (top()->getWantsKeyboardFocus());
    EXPECT_FALSE (top()->getMouseClickGrabsKeyboardFocus());
    EXPECT_FALSE (top()->isOpaque());

    // Clicks anywhere over the editor land on the host, never on what lies below.
    bool clicksOnHost = false, clicksOnContent = false;
    // Both flags are true, so the host and its children take clicks, and hitTest accepts points at
    // both corners of the editor.
    top()->getInterceptsMouseClicks (clicksOnHost, clicksOnContent);
    EXPECT_TRUE (clicksOnHost);
    EXPECT_TRUE (clicksOnContent);
    EXPECT_TRUE (top()->hitTest (5, 5));
    EXPECT_TRUE (top()->hitTest (790, 470));
    // The content starts transparent; once the fade settles, it is fully opaque and the white
    // corner has dimmed from 255 to 115.
    EXPECT_FLOAT_EQ (topConfirm()->getAlpha(), 0.0f);

    ASSERT_TRUE (pumpUntil ([this] { return settled(); }));
    EXPECT_FLOAT_EQ (topConfirm()->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ (top()->getDimLevel(), 1.0f);
    EXPECT_EQ (whiteCornerLevel(), 115);
}

TEST_F (DialogHost, AContentWithoutASizeIsShownAs480By180)
{
    showPlain<NoReturnContent>();

    ASSERT_NE (top(), nullptr);
    EXPECT_EQ (top()->getDialogContent()->getBounds(), juce::Rectangle<int> (160, 150, 480, 180));
}

TEST_F (DialogHost, DeliversOneResultHowEverOftenItIsFinished)
{
    showConfirm();
    auto* content = topConfirm();

    // Two clicks and two further finish calls are made, but only the first answer reaches the
    // result callback.
    content->okButton.triggerClick();
    content->okButton.triggerClick();
    ASSERT_TRUE (pumpPostedMessages()); // both clicks
    lastFinish (0);
    lastFinish (1);

    EXPECT_EQ (results, std::vector<int> ({ 1 }));
}

TEST_F (DialogHost, DeliversTheResultAtOnceAndRemovesTheHostAfterTheClosingFade)
{
    showConfirm();
    ASSERT_TRUE (pumpUntil ([this] { return settled(); }));

    size_t stackedWhenAnswered = 0;
    // A second dialog is stacked over the first; its result callback runs inside finish, while its
    // host is still stacked and its content already disabled.
    VrkDialog::showDialog<ConfirmContent> (
        &editor, [] { return std::make_unique<ConfirmContent> ("Notice", "Saved.", "OK", ""); },
        [this] (ConfirmContent*, juce::Component*, std::function<void (int)> finish) { lastFinish = finish; },
        [&] (ConfirmContent* content, int code) {
            results.push_back (code);
            stackedWhenAnswered = editor.size();
            EXPECT_FALSE (content->isEnabled());
        });

    lastFinish (1);

    EXPECT_EQ (results, std::vector<int> ({ 1 }));
    EXPECT_EQ (stackedWhenAnswered, 2u);
    EXPECT_TRUE (top()->isClosing());

    // The host is removed only after the closing fade, and the stack sees exactly one close.
    ASSERT_TRUE (pumpUntil ([this] { return editor.size() == 1; }));
    EXPECT_EQ (editor.closes, 1);
}

TEST_F (DialogHost, DisablesTheContentWhileClosingSoItsButtonsDoNothing)
{
    showConfirm();
    auto* content = topConfirm();

    // finish disables the content and its buttons at once, so a later click adds no second result.
    lastFinish (0);
    EXPECT_FALSE (content->isEnabled());
    EXPECT_FALSE (content->okButton.isEnabled());

    content->okButton.triggerClick();
    ASSERT_TRUE (pumpPostedMessages()); // the click, on a disabled button
    EXPECT_EQ (results, std::vector<int> ({ 0 }));
}

TEST_F (DialogHost, AnswersEscapeWithCancelOnlyWhileShown)
{
    showConfirm();

    // Escape finishes with 0; after that the host is closing and swallows every key without acting
    // on it.
    EXPECT_TRUE (top()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (results, std::vector<int> ({ 0 }));

    // Closing now: every key is taken and none does anything.
    EXPECT_TRUE (top()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (top()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (top()->keyPressed (juce::KeyPress ('x')));
    EXPECT_EQ (results, std::vector<int> ({ 0 }));
}

TEST_F (DialogHost, AnswersReturnOnlyWhereTheContentConfirmsOnReturnOrWithCtrl)
{
    struct Case
    {
        const char* what;
        bool confirmsOnReturn;
        juce::KeyPress key;
        bool taken;
        std::vector<int> expected;
    };

    // Ctrl+Return confirms even a content that opts out of Return; other keys are left unhandled.
    const Case cases[] {
        { "confirming content, Return", true, juce::KeyPress (juce::KeyPress::returnKey), true, { 1 } },
        { "other content, Return", false, juce::KeyPress (juce::KeyPress::returnKey), false, {} },
        { "other content, Ctrl+Return",
          false,
          juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0),
          true,
          { 1 } },
        { "any content, another key", true, juce::KeyPress ('a'), false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        results.clear();

        if (c.confirmsOnReturn)
            showPlain<VrkDialog::VrkModalContent>();
        else
            showPlain<NoReturnContent>();

        EXPECT_EQ (top()->keyPressed (c.key), c.taken);
        EXPECT_EQ (results, c.expected);

        // Each case closes its dialog and waits for an empty stack so the next case starts fresh.
        lastFinish (0);
        ASSERT_TRUE (pumpUntil ([this] { return editor.size() == 0; }));
    }
}

TEST_F (DialogHost, StackedDialogsKeepOneBackdropLayerUntilTheLastCloses)
{
    // The save flow's case: the overwrite question over the name prompt.
    VrkDialog::showDialog<VrkDialog::PresetNameContent> (
        &editor,
        [] {
            return std::make_unique<VrkDialog::PresetNameContent> ("Save Preset", "Enter a name for your preset.",
                                                                   "Warm Hug");
        },
        [this] (VrkDialog::PresetNameContent* content, juce::Component* host, std::function<void (int)> finish) {
            host->setLookAndFeel (&content->dialogLook);
            lastFinish = finish;
        },
        [this] (VrkDialog::PresetNameContent*, int code) { results.push_back (code); });

    ASSERT_TRUE (pumpUntil ([this] { return settled(); }));
    // Copied before showConfirm replaces lastFinish with the second dialog's finish.
    auto finishFirst = lastFinish;
    auto* first = editor.host (0);

    showConfirm ("Overwrite Preset", "A preset named \"Warm Hug\" already exists. Replace it?", "Overwrite");
    auto finishSecond = lastFinish;
    auto* second = editor.host (1);
    // Only the top host owns the backdrop, so only one dim layer is drawn.
    EXPECT_FALSE (first->ownsTheBackdrop());
    EXPECT_TRUE (second->ownsTheBackdrop());

    // Opening over a dim that is already full keeps it there: never darker than one layer.
    int darkest = 255;
    // The lowest level seen while the second dialog fades in stays at 115, so the stacked dim
    // never gets darker.
    pumpUntil ([&] {
        darkest = std::min (darkest, whiteCornerLevel());
        return settled();
    });
    EXPECT_EQ (darkest, 115);
    EXPECT_EQ (whiteCornerLevel(), 115);
    EXPECT_TRUE (matchesReference (paintComponent (editor), "TwoStackedDialogs", { 2, 40 }));

    // Closing the second hands the backdrop back at full strength.
    finishSecond (0);
    // Closing the second dialog hands the backdrop to the first at once, so the level stays at
    // exactly 115 through the fade out.
    EXPECT_TRUE (first->ownsTheBackdrop());
    EXPECT_FALSE (second->ownsTheBackdrop());
    int lightest = 0;
    pumpUntil ([&] {
        lightest = std::max (lightest, whiteCornerLevel());
        darkest = std::min (darkest, whiteCornerLevel());
        return editor.size() == 1;
    });
    EXPECT_EQ (lightest, 115);
    EXPECT_EQ (darkest, 115);

    // Closing the first fades the dim out.
    finishFirst (1);
    ASSERT_TRUE (pumpUntil ([this] { return editor.size() == 0; }));
    EXPECT_EQ (whiteCornerLevel(), 255);
    EXPECT_EQ (results, std::vector<int> ({ 0, 1 }));
}

TEST_F (DialogHost, AConfirmationOverTheDimmedEditorLooksRight)
{
    showConfirm();
    ASSERT_TRUE (pumpUntil ([this] { return settled(); }));
    EXPECT_TRUE (matchesReference (paintComponent (editor), "ConfirmOverDimmedEditor", { 2, 40 }));
}

TEST_F (DialogHost, ShowsNothingWithoutAStackOrAContent)
{
    int made = 0;
    // With no stack, the factory is never called.
    VrkDialog::showDialog<ConfirmContent> (
        nullptr,
        [&] {
            ++made;
            return std::make_unique<ConfirmContent> ("t", "m", "", "");
        },
        {}, [this] (ConfirmContent*, int code) { results.push_back (code); });
    EXPECT_EQ (made, 0);

    // A factory that returns no content is called once, but nothing is pushed or wired.
    VrkDialog::showDialog<ConfirmContent> (
        &editor,
        [&] {
            ++made;
            return std::unique_ptr<ConfirmContent>();
        },
        [this] (ConfirmContent*, juce::Component*, std::function<void (int)>) { ++wired; }, {});
    EXPECT_EQ (made, 1);
    EXPECT_EQ (editor.pushes, 0);
    EXPECT_EQ (wired, 0);
}

TEST_F (DialogHost, GoesNoFurtherWhenTheStackRefusesTheHost)
{
    // A stack in teardown frees the host it is handed; nothing may touch it afterwards.
    editor.refusePushes = true;
    showConfirm();

    EXPECT_EQ (editor.pushes, 1);
    EXPECT_EQ (editor.size(), 0u);
    EXPECT_EQ (wired, 0);
    ASSERT_TRUE (pumpPostedMessages()); // anything the refused host left behind
    EXPECT_TRUE (results.empty());
}

TEST_F (DialogHost, AnEmptyWiringLeavesEscapeAndReturn)
{
    // Without wiring, the host still handles keys: Return finishes this content with 1.
    VrkDialog::showDialog<ConfirmContent> (
        &editor, [] { return std::make_unique<ConfirmContent> ("t", "m", "OK", "Cancel"); }, {},
        [this] (ConfirmContent*, int code) { results.push_back (code); });

    ASSERT_EQ (editor.size(), 1u);
    EXPECT_TRUE (top()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (results, std::vector<int> ({ 1 }));
}

TEST_F (DialogHost, AResultThatDeletesTheEditorEndsCleanly)
{
    auto owner = std::make_unique<DialogStackStandIn>();
    std::function<void (int)> finish;

    VrkDialog::showDialog<ConfirmContent> (
        owner.get(), [] { return std::make_unique<ConfirmContent> ("t", "m", "OK", "Cancel"); },
        [&] (ConfirmContent* content, juce::Component*, std::function<void (int)> f) {
            finish = f;
            content->okButton.onClick = [f] { f (1); };
        },
        [&] (ConfirmContent*, int code) {
            results.push_back (code);
            // The result callback destroys the stack; the test waits until that has happened, and
            // a later call to finish does nothing.
            owner.reset();
        });

    auto* content = dynamic_cast<ConfirmContent*> (
        dynamic_cast<VrkDialog::EmbeddedDialogHost*> (owner->host (0))->getDialogContent());
    content->okButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&owner] { return owner == nullptr; }));

    EXPECT_EQ (results, std::vector<int> ({ 1 }));
    EXPECT_EQ (owner, nullptr);

    // Copies of finish that outlive everything do nothing.
    finish (0);
    EXPECT_EQ (results, std::vector<int> ({ 1 }));
}

TEST_F (DialogHost, AnEditorGoneBeforeTheAnswerGetsNoResult)
{
    auto owner = std::make_unique<DialogStackStandIn>();
    std::function<void (int)> finish;

    VrkDialog::showDialog<ConfirmContent> (
        owner.get(), [] { return std::make_unique<ConfirmContent> ("t", "m", "OK", "Cancel"); },
        [&] (ConfirmContent*, juce::Component*, std::function<void (int)> f) { finish = f; },
        [&] (ConfirmContent*, int code) { results.push_back (code); });

    // The stack is destroyed before any answer, so a late finish yields no result.
    owner.reset();
    finish (1);
    ASSERT_TRUE (pumpPostedMessages()); // anything the late answer posted
    EXPECT_TRUE (results.empty());
}

TEST_F (DialogHost, AnEditorGoneDuringTheClosingFadeIsNotCalledBack)
{
    auto owner = std::make_unique<DialogStackStandIn>();
    std::function<void (int)> finish;

    VrkDialog::showDialog<ConfirmContent> (
        owner.get(), [] { return std::make_unique<ConfirmContent> ("t", "m", "OK", "Cancel"); },
        [&] (ConfirmContent*, juce::Component*, std::function<void (int)> f) { finish = f; },
        [&] (ConfirmContent*, int code) { results.push_back (code); });

    // The result is delivered at once, and destroying the stack during the fade means no further
    // callback, even after pumping longer than the fade.
    finish (1);
    owner.reset();
    // Nothing may call back: 350 ms outlast the 250 ms closing fade whose end would.
    pumpMessages (350);
    EXPECT_EQ (results, std::vector<int> ({ 1 }));
}
} // namespace
