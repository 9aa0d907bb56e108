// A user's whole round with a preset, in a real window through JUCE's own mouse and key dispatch:
// save the current settings from the preset menu under a typed name, edit them, step away and back
// to reload the saved preset, then delete it from the menu; and the preset and slot keys, pressed
// while the overwrite question is open, leave the state that OVERWRITE writes alone.

#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetStore.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorWindowFixture.h"
#include "uikit/dialog/ConfirmContent.h"
#include "uikit/dialog/EmbeddedDialogHost.h"
#include "uikit/dialog/PresetCalloutContent.h"
#include "uikit/dialog/PresetNameContent.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;
namespace ids = murok::ids;

class PresetFlowInAWindow : public EditorInAWindow
{
protected:
    // A left click in the middle of a component, as the window system delivers it.
    void click (juce::Component& target)
    {
        const auto at = editor.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        clickAt (at);
    }

    void clickAt (juce::Point<float> at)
    {
        for (auto flags : { juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::noModifiers })
        {
            juce::Desktop::setMousePosition (peer->localToGlobal (at).roundToInt());
            time += 50;
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (flags),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    time);
            ASSERT_TRUE (pumpPostedMessages());
        }
    }

    void press (const juce::KeyPress& key)
    {
        peer->handleKeyPress (key);
        ASSERT_TRUE (pumpPostedMessages()); // the field's posted key callbacks
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            press (juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase (c), {}, c));
    }

    // Opens the preset menu with a click on the display and clicks its row of the given kind.
    void chooseMenuAction (int kind)
    {
        click (editor.presetDisplayButton);
        ASSERT_TRUE (
            pumpUntil ([this] { return editor.presetBrowser != nullptr && editor.presetBrowser->isShowing(); }));
        auto* menu = dynamic_cast<VrkDialog::PresetCalloutContent*> (editor.presetBrowser->getChildComponent (0));
        ASSERT_NE (menu, nullptr);

        const auto& rows = menu->getVisibleRows();
        const auto it =
            std::find_if (rows.begin(), rows.end(), [kind] (const auto& r) { return (int) r.kind == kind; });
        ASSERT_NE (it, rows.end());
        const int row = (int) std::distance (rows.begin(), it);

        auto& list = menu->getList();
        list.scrollToEnsureRowIsOnscreen (row);
        ASSERT_TRUE (pumpPostedMessages());
        const auto area = editor.getLocalArea (&list, list.getRowPosition (row, true));
        clickAt (area.getCentre().toFloat());
    }

    template <typename Content>
    Content* openDialog() const
    {
        for (auto it = editor.dialogStack.rbegin(); it != editor.dialogStack.rend(); ++it)
            if (auto* host = dynamic_cast<VrkDialog::EmbeddedDialogHost*> (it->get());
                host != nullptr && ! host->isClosing())
                return dynamic_cast<Content*> (host->getDialogContent());
        return nullptr;
    }

    juce::String activeKey() { return processor.getStatePresetPath (processor.isStateA.load() ? 0 : 1); }

    float outGain()
    {
        auto* p = processor.apvts.getParameter (ids::outGainDb);
        return p->convertFrom0to1 (p->getValue());
    }

    void setOutGain (float dB)
    {
        auto* p = processor.apvts.getParameter (ids::outGainDb);
        p->setValueNotifyingHost (p->convertTo0to1 (dB));
    }

    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F (PresetFlowInAWindow, SavesReloadsAndDeletesAPresetThroughTheEditor)
{
    const auto saved = processor.presetStore->userFolder.getChildFile ("Night Bus.vrk");
    setOutGain (-7.0f);

    // Save Preset from the menu: a name typed over the proposed one, and Return saves.
    chooseMenuAction (VrkDialog::PresetCalloutItem::savePreset);
    ASSERT_TRUE (pumpUntil ([this] { return openDialog<VrkDialog::PresetNameContent>() != nullptr; }));
    auto* prompt = openDialog<VrkDialog::PresetNameContent>();
    EXPECT_EQ (prompt->textEditor.getText(), "My Preset");
    holdFocusOn (prompt->textEditor);
    ASSERT_FALSE (HasFatalFailure());
    press (juce::KeyPress ('A', juce::ModifierKeys::commandModifier, 0)); // select all: typing replaces it
    type ("Night Bus");
    press (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pumpUntil ([&] { return saved.existsAsFile(); }));
    ASSERT_TRUE (pumpUntil ([this] { return editor.dialogStack.empty(); }));
    EXPECT_EQ (activeKey(), "User/Night Bus");
    EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Night Bus ");

    // An edit marks it modified; stepping away and back reloads what was saved.
    setOutGain (0.0f);
    ASSERT_TRUE (pumpUntil ([this] { return editor.presetDisplayButton.getButtonText() == " Night Bus * "; }));
    press (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (activeKey(), "Factory/Default");
    press (juce::KeyPress (juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_EQ (activeKey(), "User/Night Bus");
    EXPECT_NEAR (outGain(), -7.0f, 0.01f);
    ASSERT_TRUE (pumpUntil ([this] { return editor.presetDisplayButton.getButtonText() == " Night Bus "; }));

    // Delete Current Preset from the menu, confirmed with the DELETE button.
    chooseMenuAction (VrkDialog::PresetCalloutItem::deleteCurrentPreset);
    ASSERT_TRUE (pumpUntil ([this] { return openDialog<VrkDialog::ConfirmContent>() != nullptr; }));
    auto* question = openDialog<VrkDialog::ConfirmContent>();
    EXPECT_EQ (question->messageLabel.getText(), "Are you sure you want to permanently delete\n\"Night Bus\"?");
    ASSERT_TRUE (pumpUntil ([this] { return ! editor.dialogStack.back()->isTransitionRunning(); }));
    click (question->okButton);

    ASSERT_TRUE (pumpUntil ([&] { return ! saved.exists(); }));
    ASSERT_TRUE (pumpUntil ([this] { return editor.dialogStack.empty(); }));
    EXPECT_EQ (activeKey(), "Factory/Default");
    EXPECT_EQ (editor.presetDisplayButton.getButtonText(), " Default ");
}

TEST_F (PresetFlowInAWindow, KeysUnderTheOverwriteQuestionLeaveWhatItWritesAlone)
{
    const auto file = processor.presetStore->userFolder.getChildFile ("Mine.vrk");
    setOutGain (-3.0f);
    editor.saveUserPreset ("Mine");
    ASSERT_TRUE (file.existsAsFile());
    ASSERT_EQ (activeKey(), "User/Mine");

    // An edit saved under the same name asks before it overwrites.
    setOutGain (-9.0f);
    editor.showSavePresetDialog();
    auto* prompt = openDialog<VrkDialog::PresetNameContent>();
    ASSERT_NE (prompt, nullptr);
    EXPECT_EQ (prompt->textEditor.getText(), "Mine");
    holdFocusOn (prompt->textEditor);
    ASSERT_FALSE (HasFatalFailure());
    press (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([this] { return openDialog<VrkDialog::ConfirmContent>() != nullptr; }));
    auto* question = openDialog<VrkDialog::ConfirmContent>();
    EXPECT_EQ (question->messageLabel.getText(), "\"Mine\" already exists. Overwrite it?");
    holdFocusOn (*editor.dialogStack.back());
    ASSERT_FALSE (HasFatalFailure());

    // Next preset, the preset menu, the other slot and a copy over it, all while the question is open.
    press (juce::KeyPress (juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier, 0));
    for (auto c : { 'p', 'a', 'c' })
        press (juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase (c), {}, c));
    EXPECT_EQ (activeKey(), "User/Mine");
    EXPECT_EQ (editor.presetBrowser.getComponent(), nullptr);

    // The first click on OVERWRITE answers, and the file holds the edit it was asked about.
    ASSERT_TRUE (pumpUntil ([this] { return ! editor.dialogStack.back()->isTransitionRunning(); }));
    click (question->okButton);
    ASSERT_TRUE (pumpUntil ([this] { return editor.dialogStack.empty(); }));

    MuROKAudioProcessor reader;
    ASSERT_TRUE (reader.presetStore->loadPresetFile (file));
    auto* written = reader.apvts.getParameter (ids::outGainDb);
    EXPECT_NEAR (written->convertFrom0to1 (written->getValue()), -9.0f, 0.01f);
    EXPECT_EQ (activeKey(), "User/Mine");
    EXPECT_NEAR (outGain(), -9.0f, 0.01f);
}
} // namespace
