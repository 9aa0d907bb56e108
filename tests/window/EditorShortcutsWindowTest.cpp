// The editor's shortcuts in a real window, through JUCE's own key dispatch: keys reach the editor
// from wherever the focus is, a focused text field keeps every key, and a dialog keeps the front
// and the focus while I opens the side panel behind it.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorAtRest.h"
#include "support/EditorWindowFixture.h"
#include "uikit/dialog/EmbeddedDialogHost.h"
#include "uikit/dialog/PresetNameContent.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

juce::KeyPress typed (juce::juce_wchar c, juce::ModifierKeys modifiers = {})
{
    return juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase (c), modifiers, c);
}

class ShortcutsInAWindow : public EditorInAWindow
{
protected:
    void press (const juce::KeyPress& key)
    {
        peer->handleKeyPress (key);
        ASSERT_TRUE (pumpPostedMessages()); // the command the key posts
    }

    VrkDialog::EmbeddedDialogHost* topHost() const
    {
        return editor.dialogStack.empty()
                   ? nullptr
                   : dynamic_cast<VrkDialog::EmbeddedDialogHost*> (editor.dialogStack.back().get());
    }
};

TEST_F (ShortcutsInAWindow, KeysReachTheEditorThroughTheWindow)
{
    press (typed ('a'));
    EXPECT_FALSE (processor.isStateA.load());
    press (typed ('g'));
    EXPECT_TRUE (editor.developerPanel.isVisible());

    // The arrow as this platform's window system delivers it.
    press (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (editor.pressFlash.getBounds(), editor.nextPresetButton.getBounds());
}

TEST_F (ShortcutsInAWindow, AFocusedTextFieldKeepsEveryKey)
{
    editor.showPresetNameDialog ("Save Preset", "Enter a name for the new preset", {}, nullptr);
    auto* content = dynamic_cast<VrkDialog::PresetNameContent*> (topHost()->getDialogContent());
    ASSERT_NE (content, nullptr);
    holdFocusOn (content->textEditor);
    ASSERT_FALSE (HasFatalFailure());

    for (auto c : { 'a', 'b', 'g', 'i', 'm', 'c' })
        press (typed (c));

    EXPECT_EQ (content->textEditor.getText(), "abgimc");
    EXPECT_TRUE (processor.isStateA.load());
    EXPECT_FALSE (editor.developerPanel.isVisible());
    EXPECT_FALSE (editor.sidePanel.isVisible());
    EXPECT_EQ (processor.apvts.getParameter ("bypassOn")->getValue(), 0.0f);
    EXPECT_EQ (processor.apvts.getParameter ("grit")->getValue(), 0.0f);

    // Commands sent straight to the editor are refused while the field has the focus, too.
    editor.handleCommandMessage (65234);
    EXPECT_TRUE (processor.isStateA.load());
}

TEST_F (ShortcutsInAWindow, ANameBeingTypedKeepsTheFocusWhileTheEditorRearrangesItself)
{
    editor.showPresetNameDialog ("Save Preset", "Enter a name for the new preset", "My Preset", nullptr);
    auto* content = dynamic_cast<VrkDialog::PresetNameContent*> (topHost()->getDialogContent());
    ASSERT_NE (content, nullptr);
    holdFocusOn (content->textEditor);
    ASSERT_FALSE (HasFatalFailure());

    struct Case
    {
        const char* name;
        std::function<void()> happen;
    };
    const Case cases[] = {
        { "the host switches the compare slot", [this] { processor.switchToStateB(); } },
        { "bypass is automated on",
          [this] { processor.apvts.getParameter ("bypassOn")->setValueNotifyingHost (1.0f); } },
        { "bypass is automated off",
          [this] { processor.apvts.getParameter ("bypassOn")->setValueNotifyingHost (0.0f); } },
        { "the side panel key arrives from elsewhere", [this] { editor.keyPressed (typed ('i')); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.happen();
        ASSERT_TRUE (settleEditor (processor, editor));
        EXPECT_TRUE (content->textEditor.hasKeyboardFocus (true));
        EXPECT_EQ (editor.getIndexOfChildComponent (topHost()), editor.getNumChildComponents() - 1);
    }

    press (typed ('x'));
    EXPECT_EQ (content->textEditor.getText(), "x");
}

TEST_F (ShortcutsInAWindow, TheSidePanelKeyLeavesAnOpenDialogInFrontWithTheFocus)
{
    editor.showConfirmDialog ("Delete Preset", "Factory presets cannot be deleted.", "OK", {}, nullptr);
    auto* host = topHost();
    ASSERT_NE (host, nullptr);
    holdFocusOn (*host);
    ASSERT_FALSE (HasFatalFailure());

    press (typed ('i'));

    EXPECT_TRUE (editor.sidePanel.isVisible());
    EXPECT_EQ (editor.getIndexOfChildComponent (host), editor.getNumChildComponents() - 1);
    EXPECT_TRUE (host->hasKeyboardFocus (true));

    // Still the dialog's keys: Escape answers it.
    press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (host->isClosing());
}

// As a host shows it: the product editor inside the rescale wrapper, in the host's window.
TEST (ShortcutsInTheHostsWindow, KeysReachTheProductEditorInsideTheWrapper)
{
    MuROKAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
    window->setTopLeftPosition (50, 50);
    window->addToDesktop (0);
    window->setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window->isShowing(); }));
    auto* peer = window->getPeer();
    ASSERT_TRUE (takeWindowFocus (*peer));
    // The window's focus lands on the product editor, not on the wrapper around it.
    EXPECT_NE (dynamic_cast<MuROKAudioProcessorEditor*> (juce::Component::getCurrentlyFocusedComponent()), nullptr);

    peer->handleKeyPress (juce::KeyPress ('A', {}, 'a'));
    ASSERT_TRUE (pumpPostedMessages()); // the command the key posts
    EXPECT_FALSE (processor.isStateA.load());
    peer->handleKeyPress (juce::KeyPress ('M', {}, 'm'));
    ASSERT_TRUE (pumpPostedMessages()); // the command the key posts
    EXPECT_EQ (processor.apvts.getParameter ("grit")->getValue(), 1.0f);
    window->removeFromDesktop();
}
} // namespace
