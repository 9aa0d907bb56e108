// The preset-name dialog in a real window, with real keyboard focus and key dispatch: Return and
// Escape in the name field, Return and Escape on the host, and the field's outline that shows only
// while it has the focus.

#include "support/ComponentSnapshots.h"
#include "support/DialogStackStandIn.h"
#include "uikit/dialog/PresetNameContent.h"
#include "uikit/dialog/ShowDialog.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;
using VrkDialog::PresetNameContent;

class NameDialogInAWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        editor.addToDesktop (0);
        editor.setTopLeftPosition (40, 40);
        editor.setVisible (true);
        peer = editor.getPeer();
        ASSERT_NE (peer, nullptr);
        // Dialogs and focus need the window to be showing first.
        ASSERT_TRUE (pumpUntil ([this] { return editor.isShowing(); }));

        // Wired the way the editor wires its name prompt.
        VrkDialog::showDialog<PresetNameContent> (
            &editor,
            [] {
                // Builds the content. "My Preset" is the starting text that every expected result
                // repeats.
                return std::make_unique<PresetNameContent> ("Save Preset", "Enter a name for your preset.",
                                                            "My Preset");
            },
            [this] (PresetNameContent* c, juce::Component* host, std::function<void (int)> finish) {
                // The host paints with the content's own look.
                host->setLookAndFeel (&c->dialogLook);
                // Confirm, cancel and Return all end in finish: confirm and Return with 1, cancel
                // with 0. Escape has no handler here.
                c->confirmButton.onClick = [finish] { finish (1); };
                c->cancelButton.onClick = [finish] { finish (0); };
                c->onReturnKey = [finish] { finish (1); };
                // Focus goes into the field with all of its text selected, as the editor sets up
                // its name prompt.
                c->textEditor.grabKeyboardFocus();
                c->textEditor.setCaretPosition (0);
                c->textEditor.selectAll();
                // Kept so the tests can reach the field and the fixture can check that it was
                // created.
                content = c;
            },
            [this] (PresetNameContent* c, int code) {
                // Runs when the dialog ends. It records, for example, "1:My Preset" for a confirm
                // with the text left as it was.
                results.add (juce::String (code) + ":" + c->textEditor.getText());
            });

        ASSERT_NE (content, nullptr);
        // true counts focus held by the field's children too.
        ASSERT_TRUE (pumpUntil ([this] { return content->textEditor.hasKeyboardFocus (true); }));
    }

    void TearDown() override { editor.removeFromDesktop(); }

    // Sends the key through the peer, the way a real keyboard would. The field handles some keys
    // through posted callbacks, so the message queue is drained before the test checks anything.
    void press (const juce::KeyPress& key)
    {
        peer->handleKeyPress (key);
        ASSERT_TRUE (pumpPostedMessages()); // the field's posted key callbacks
    }

    // The field's bounds are relative to the content, so the content's position is added to line
    // the capture up with the field in the editor's snapshot.
    juce::Image fieldPixels()
    {
        auto& field = content->textEditor;
        return editor.createComponentSnapshot (field.getBounds() + content->getPosition());
    }

    DialogStackStandIn editor;
    juce::ComponentPeer* peer = nullptr;
    PresetNameContent* content = nullptr;
    juce::StringArray results;
};

TEST_F (NameDialogInAWindow, ReturnInTheFieldConfirmsThroughTheContentWithTheName)
{
    press (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pumpUntil ([this] { return results.size() > 0; }));
    EXPECT_EQ (results.joinIntoString (","), "1:My Preset");
    // The first host is closing, which proves the confirm ended the dialog.
    EXPECT_TRUE (dynamic_cast<VrkDialog::EmbeddedDialogHost*> (editor.host (0))->isClosing());
}

TEST_F (NameDialogInAWindow, EscapeInTheFieldNeitherCancelsNorChangesTheText)
{
    press (juce::KeyPress (juce::KeyPress::escapeKey));

    EXPECT_TRUE (results.isEmpty());
    EXPECT_EQ (content->textEditor.getText(), "My Preset");
    // Escape left the dialog open, with no result and no change to the text.
    EXPECT_FALSE (dynamic_cast<VrkDialog::EmbeddedDialogHost*> (editor.host (0))->isClosing());
}

// Each key on a dialog of its own: the first answer closes the dialog, so a second key proves nothing.
struct KeyOnTheHost
{
    // The key to send, and the expected "code:text" string.
    int keyCode;
    const char* result;
};

// One fresh fixture per parameter, so each key gets a dialog of its own.
class NameDialogKeyOnTheHost : public NameDialogInAWindow, public testing::WithParamInterface<KeyOnTheHost>
{};

TEST_P (NameDialogKeyOnTheHost, ReachesTheHostOutsideTheField)
{
    // Takes the focus away from the field. false means only the host itself must hold it, so the
    // key reaches the host and not the field.
    editor.host (0)->grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([this] { return editor.host (0)->hasKeyboardFocus (false); }));

    press (juce::KeyPress (GetParam().keyCode));

    ASSERT_TRUE (pumpUntil ([this] { return results.size() > 0; }));
    EXPECT_EQ (results.joinIntoString (","), GetParam().result);
    EXPECT_TRUE (dynamic_cast<VrkDialog::EmbeddedDialogHost*> (editor.host (0))->isClosing());
}

INSTANTIATE_TEST_SUITE_P (ReturnAndEscape, NameDialogKeyOnTheHost,
                          testing::Values (KeyOnTheHost { juce::KeyPress::escapeKey, "0:My Preset" },
                                           KeyOnTheHost { juce::KeyPress::returnKey, "1:My Preset" }),
                          [] (const testing::TestParamInfo<KeyOnTheHost>& testInfo) {
                              // Names the two instances "Escape" and "Return" in the test list.
                              return testInfo.param.keyCode == juce::KeyPress::escapeKey ? std::string ("Escape")
                                                                                         : std::string ("Return");
                          });

TEST_F (NameDialogInAWindow, TheFieldShowsItsWhiteOutlineOnlyWithTheFocus)
{
    // Waits for the host's transition to end, so the snapshot is not taken mid-fade.
    ASSERT_TRUE (pumpUntil ([this] { return ! editor.host (0)->isTransitionRunning(); }));

    auto focused = fieldPixels();
    // Row 0 is the field's top edge. It is white while the field is focused.
    EXPECT_EQ (pixelAt (focused, 100, 0), juce::Colours::white);

    editor.host (0)->grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([this] { return ! content->textEditor.hasKeyboardFocus (true); }));

    auto unfocused = fieldPixels();
    EXPECT_NE (pixelAt (unfocused, 100, 0), juce::Colours::white);
    // Without the focus, row 2 near the edge matches row 16 in red, so no outline band stands out
    // from the field's fill.
    EXPECT_EQ (pixelAt (unfocused, 100, 2).getRed(), pixelAt (unfocused, 100, 16).getRed());
    // Keeps both snapshots as artifacts to look at.
    keepArtifact (focused, "NameFieldFocused");
    keepArtifact (unfocused, "NameFieldUnfocused");
}
} // namespace
