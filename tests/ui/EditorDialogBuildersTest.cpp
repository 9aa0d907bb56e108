// The editor's dialog builders: what they put on the stack, how their buttons answer, and that the
// answer reaches the caller once with the prompt's text.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "uikit/dialog/ConfirmContent.h"
#include "uikit/dialog/EmbeddedDialogHost.h"
#include "uikit/dialog/PresetNameContent.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

// Each test gets a fresh processor and an editor built on it at its default state. The editor is
// held through a pointer so that a test can destroy it while a copied button callback is still
// alive.
struct EditorDialogBuilders : testing::Test
{
    MuROKAudioProcessor processor;
    std::unique_ptr<MuROKAudioProcessorEditor> editor = std::make_unique<MuROKAudioProcessorEditor> (processor);

    template <typename Content>
    Content* topContent() const
    {
        // An empty stack means no dialog is open, and the lookup yields null rather than reading
        // back() of an empty container.
        if (editor->dialogStack.empty())
            return nullptr;
        // Only the last entry of the stack is looked at. A top entry that is not an
        // EmbeddedDialogHost, or whose content is not Content, also yields null, so the ASSERT_NE
        // in each test catches a wrong kind of dialog as well as a missing one.
        auto* host = dynamic_cast<VrkDialog::EmbeddedDialogHost*> (editor->dialogStack.back().get());
        return host == nullptr ? nullptr : dynamic_cast<Content*> (host->getDialogContent());
    }
};

TEST_F (EditorDialogBuilders, ANoticeAnswersOnceAndLeavesTheStackWhenItHasFaded)
{
    // Every answer is appended, so a duplicate answer would show up as a second element instead of
    // overwriting the first.
    std::vector<int> codes;
    // The cancel caption is left empty, which is why the test expects the cancel button to be
    // hidden and only the OK answer to exist.
    editor->showConfirmDialog ("Delete Preset", "Factory presets cannot be deleted.", "OK", {},
                               [&codes] (int code) { codes.push_back (code); });

    auto* content = topContent<VrkDialog::ConfirmContent>();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (editor->openDialogCount.load(), 1);
    // The editor's currentDialog must point at the same component as the top of the stack while
    // the notice is open.
    EXPECT_EQ (editor->currentDialog.getComponent(), editor->dialogStack.back().get());
    EXPECT_FALSE (content->cancelButton.isVisible());
    EXPECT_EQ (&editor->dialogStack.back()->getLookAndFeel(), &content->dialogLook);

    content->okButton.onClick();
    content->okButton.onClick(); // a second press while it fades is no second answer
    // OK answers 1, and exactly once.
    EXPECT_EQ (codes, std::vector<int> { 1 });

    // The host stays on the stack while it fades, so messages are pumped until it leaves. The
    // assertion fails if the stack never empties.
    ASSERT_TRUE (pumpUntil ([this] { return editor->dialogStack.empty(); }));
    EXPECT_EQ (editor->openDialogCount.load(), 0);
    EXPECT_EQ (editor->currentDialog.getComponent(), nullptr);
}

TEST_F (EditorDialogBuilders, AQuestionsCancelButtonAnswersZero)
{
    // Starting at -1 keeps a callback that never ran apart from a cancel answer of 0.
    int answer = -1;
    editor->showConfirmDialog ("Overwrite Preset", "\"x\" already exists. Overwrite it?", "OVERWRITE", "CANCEL",
                               [&answer] (int code) { answer = code; });

    auto* content = topContent<VrkDialog::ConfirmContent>();
    ASSERT_NE (content, nullptr);
    EXPECT_TRUE (content->cancelButton.isVisible());
    content->cancelButton.onClick();
    EXPECT_EQ (answer, 0);
}

TEST_F (EditorDialogBuilders, TheNamePromptSelectsItsTextAndHandsBackWhatWasTyped)
{
    struct Case
    {
        const char* name;
        int expectedCode;
    };
    // The three rounds reuse one editor in turn, so each round also shows that a new prompt opens
    // cleanly after the previous one has left the stack.
    for (auto c : { Case { "save button", 1 }, Case { "return key", 1 }, Case { "cancel button", 0 } })
    {
        SCOPED_TRACE (c.name);
        int code = -1;
        juce::String text;
        editor->showPresetNameDialog ("Save Preset", "Enter a name for the new preset", "My Preset",
                                      [&] (int answeredCode, const juce::String& answeredText) {
                                          code = answeredCode;
                                          text = answeredText;
                                      });

        auto* content = topContent<VrkDialog::PresetNameContent>();
        ASSERT_NE (content, nullptr);
        auto& field = content->textEditor;
        // The initial text "My Preset" is 9 characters long, so the range 0 to 9 means the whole
        // initial name starts selected.
        EXPECT_EQ (field.getHighlightedRegion(), juce::Range<int> (0, 9));

        field.setText ("Warm Hug");
        const juce::String which (c.name);
        if (which == "save button")
            content->confirmButton.onClick();
        else if (which == "return key")
            content->onReturnKey();
        else
            content->cancelButton.onClick();

        EXPECT_EQ (code, c.expectedCode);
        // The cancel round expects the typed text as well, so the callback gets the field's text
        // whatever the code.
        EXPECT_EQ (text, "Warm Hug");
        // The stack must be empty before the next round, so that round's topContent finds its own
        // prompt.
        ASSERT_TRUE (pumpUntil ([this] { return editor->dialogStack.empty(); }));
    }
}

TEST_F (EditorDialogBuilders, AnAnswerAfterTheEditorHasGoneReachesNobody)
{
    bool answered = false;
    editor->showConfirmDialog ("Delete Preset", "No preset selected. Select a preset to delete.", "OK", {},
                               [&answered] (int) { answered = true; });
    auto* content = topContent<VrkDialog::ConfirmContent>();
    ASSERT_NE (content, nullptr);
    // The std::function is copied out of the button, so it can still be called after the editor,
    // and with it the dialog, are gone.
    auto press = content->okButton.onClick;

    editor.reset();
    press();
    // The copied handler runs without reaching the callback, so an answer given after the editor
    // is destroyed is dropped.
    EXPECT_FALSE (answered);
}
} // namespace
