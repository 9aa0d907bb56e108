// The editor's keyboard shortcuts: which key sends which command (on this platform's key codes),
// which keys are left to the host, what each command does, and the SHORTCUTS preference shared by
// every open editor.

#include "editor/EditorCommand.h"
#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "support/ProcessorDriving.h"
#include "uikit/shortcuts/ShortcutPreference.h"
#include "unit/PresetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;
namespace ids = murok::ids;

// The editor as it is, except that the commands its keys send are written down instead of run.
struct CommandRecordingEditor : MuROKAudioProcessorEditor
{
    using MuROKAudioProcessorEditor::MuROKAudioProcessorEditor;

    // Keys that map to a command reach this override with the command's id, which is only stored.
    void handleCommandMessage (int commandId) override { commands.push_back (commandId); }

    // Cleared before each key in the test; stays empty for keys that are left to the host.
    std::vector<int> commands;
};

// Modifier sets for the key presses: none, and Shift alone.
const auto none = juce::ModifierKeys();
const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

// The key code is the upper-case form of the character and the text character is the one typed,
// e.g. letter ('i') has code 'I' and character 'i', so 'i' and Shift+'I' share a key code.
juce::KeyPress letter (juce::juce_wchar typed, juce::ModifierKeys modifiers = {})
{
    return juce::KeyPress ((int) juce::CharacterFunctions::toUpperCase (typed), modifiers, typed);
}

#if JUCE_LINUX
// What X11 delivers for the arrows here (the keysym's low byte with JUCE's extended-key bit).
constexpr int x11Left = 0x10000051;
constexpr int x11Right = 0x10000053;
#endif

// The Windows virtual-key codes of the arrows with JUCE's Windows extended-key bit: only Windows
// sends these.
constexpr int windowsLeft = 65573;
constexpr int windowsRight = 65575;

// What a host hears of parameter changes, per parameter ID: "begin", "set" and "end", in order.
struct HostGestures : juce::AudioProcessorListener
{
    // Registers itself on construction and unregisters on destruction, so only changes made while
    // it lives are recorded.
    explicit HostGestures (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostGestures() override { processor.removeListener (this); }

    juce::StringArray of (const juce::String& id) const
    {
        // An ID with no recorded event yields an empty array.
        auto it = events.find (id);
        return it == events.end() ? juce::StringArray() : it->second;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { add (index, "set"); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { add (index, "begin"); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { add (index, "end"); }
    // Required by the listener base class but not needed here.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

private:
    void add (int index, const char* what)
    {
        // Indexes into the processor's parameter list; changes to parameters without an ID are not
        // recorded.
        if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            events[p->paramID].add (what);
    }

    juce::AudioProcessor& processor;
    std::map<juce::String, juce::StringArray> events;
};

// The home folder member comes first, so each test's preference file exists before the processor
// and editor are built and outlives them.
struct EditorShortcuts : testing::Test
{
    presettest::ScopedHome home; // a preference file of this test's own
    MuROKAudioProcessor processor;
    std::unique_ptr<MuROKAudioProcessorEditor> editor = std::make_unique<MuROKAudioProcessorEditor> (processor);

    // The parameter's normalised value, so on/off parameters read 0 or 1.
    float value (const char* id) { return processor.apvts.getParameter (id)->getValue(); }
};

TEST_F (EditorShortcuts, EachKeySendsItsCommand)
{
    struct Case
    {
        const char* name;
        juce::KeyPress key;
        int command; // 0: the key travels on to the host
    };
    // A case with 0 means keyPressed must return false and send nothing; any other case must
    // return true and send exactly that command.
    const std::vector<Case> cases = {
        { "i", letter ('i'), EditorCommand::toggleSidePanel },
        { "I", letter ('I', shift), EditorCommand::toggleSidePanel },
        { "a", letter ('a'), EditorCommand::switchSlot },
        { "A", letter ('A', shift), EditorCommand::switchSlot },
        { "b", letter ('b'), EditorCommand::toggleBypass },
        { "c", letter ('c'), EditorCommand::copySlot },
        { "C", letter ('C', shift), EditorCommand::copySlot },
        { "p", letter ('p'), EditorCommand::togglePresetBrowser },
        { "m", letter ('m'), EditorCommand::toggleGrit },
        { "M with Ctrl (only the character counts)", letter ('m', juce::ModifierKeys::ctrlModifier),
          EditorCommand::toggleGrit },
        { "Shift + Right arrow", juce::KeyPress (juce::KeyPress::rightKey, shift, 0), EditorCommand::nextPreset },
        { "Shift + Left arrow", juce::KeyPress (juce::KeyPress::leftKey, shift, 0), EditorCommand::previousPreset },
#if JUCE_LINUX
        { "Shift + Right arrow as X11 sends it", juce::KeyPress (x11Right, shift, 0), EditorCommand::nextPreset },
        { "Shift + Left arrow as X11 sends it", juce::KeyPress (x11Left, shift, 0), EditorCommand::previousPreset },
        { "Shift + the Windows code of Right", juce::KeyPress (windowsRight, shift, 0), 0 },
        { "Shift + the Windows code of Left", juce::KeyPress (windowsLeft, shift, 0), 0 },
#endif
        { "Right arrow without Shift", juce::KeyPress (juce::KeyPress::rightKey, none, 0), 0 },
        { "Left arrow without Shift", juce::KeyPress (juce::KeyPress::leftKey, none, 0), 0 },
        { "Shift + Up arrow", juce::KeyPress (juce::KeyPress::upKey, shift, 0), 0 },
        { "space", juce::KeyPress (juce::KeyPress::spaceKey, none, ' '), 0 },
        { "Return", juce::KeyPress (juce::KeyPress::returnKey, none, '\r'), 0 },
        { "Escape", juce::KeyPress (juce::KeyPress::escapeKey, none, 0), 0 },
        { "x", letter ('x'), 0 },
        { "1", juce::KeyPress ('1', none, '1'), 0 },
    };

    // A separate processor and recording editor, so the keys are only recorded and act on neither
    // the fixture's processor nor its editor.
    MuROKAudioProcessor ownProcessor;
    CommandRecordingEditor recording (ownProcessor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        recording.commands.clear();
        // The return value tells the host whether the key was taken.
        EXPECT_EQ (recording.keyPressed (c.key), c.command != 0);
        EXPECT_EQ (recording.commands, c.command != 0 ? std::vector<int> { c.command } : std::vector<int> {});
    }
}

#if JUCE_LINUX
// Pins JUCE's arrow constants to the X11 codes, so the X11 rows of the key table check the same
// codes as the named arrows.
TEST (EditorShortcutKeyCodes, JucesArrowConstantsAreTheX11Codes)
{
    EXPECT_EQ (juce::KeyPress::rightKey, x11Right);
    EXPECT_EQ (juce::KeyPress::leftKey, x11Left);
    EXPECT_EQ (juce::KeyPress::spaceKey, 32);
    EXPECT_EQ (juce::KeyPress::returnKey, 13);
}
#endif

TEST_F (EditorShortcuts, WithShortcutsOffOnlyTheDeveloperKeyAnswers)
{
    MuROKAudioProcessor ownProcessor;
    CommandRecordingEditor recording (ownProcessor);
    // One click of the shortcuts button turns them off; the low bit of uiShortcutsEnabled is the
    // bit read as the setting.
    recording.buttonClicked (&recording.shortcutsButton);
    ASSERT_EQ (ownProcessor.uiShortcutsEnabled.load() & 1, 0);

    for (const auto& key :
         { letter ('i'), letter ('a'), letter ('b'), letter ('c'), letter ('p'), letter ('m'),
           juce::KeyPress (juce::KeyPress::rightKey, shift, 0), juce::KeyPress (juce::KeyPress::leftKey, shift, 0) })
    {
        SCOPED_TRACE (key.getTextDescription());
        // Every command key is left to the host while shortcuts are off.
        EXPECT_FALSE (recording.keyPressed (key));
    }
    EXPECT_TRUE (recording.commands.empty());

    // G shows and hides the developer panel whether shortcuts are on or not.
    for (const auto& [key, visible] : { std::pair { letter ('g'), true }, std::pair { letter ('G', shift), false } })
    {
        // Both presses are taken: the first shows the panel, and Shift+G, which has the same key
        // code, hides it again.
        EXPECT_TRUE (recording.keyPressed (key));
        EXPECT_EQ (recording.developerPanelVisible, visible);
        EXPECT_EQ (recording.developerPanel.isVisible(), visible);
    }
}

//==============================================================================
TEST_F (EditorShortcuts, EachCommandDoesItsWork)
{
    struct Case
    {
        int command;
        std::function<void (EditorShortcuts&)> check;
    };
    // Cases run in order on one editor, so each pair turns a feature on and then off again; the
    // side panel button reads - while open and + while closed, and a flash is laid over the button
    // whose command ran.
    const std::vector<Case> cases = {
        { EditorCommand::toggleSidePanel,
          [] (EditorShortcuts& t) {
              EXPECT_TRUE (t.editor->sidePanelButton.getToggleState());
              EXPECT_EQ (t.editor->sidePanelButton.getButtonText(), "-");
              EXPECT_TRUE (t.editor->sidePanel.isVisible());
              EXPECT_EQ (t.editor->pressFlash.getBounds(), t.editor->sidePanelButton.getBounds());
          } },
        { EditorCommand::toggleSidePanel,
          [] (EditorShortcuts& t) {
              EXPECT_FALSE (t.editor->sidePanelButton.getToggleState());
              EXPECT_EQ (t.editor->sidePanelButton.getButtonText(), "+");
              EXPECT_FALSE (t.editor->sidePanel.isVisible());
          } },
        { EditorCommand::switchSlot,
          [] (EditorShortcuts& t) {
              EXPECT_FALSE (t.processor.isStateA.load());
              EXPECT_TRUE (t.editor->slotBButton.isSelected());
              EXPECT_FALSE (t.editor->slotAButton.isSelected());
          } },
        { EditorCommand::switchSlot,
          [] (EditorShortcuts& t) {
              EXPECT_TRUE (t.processor.isStateA.load());
              EXPECT_TRUE (t.editor->slotAButton.isSelected());
              EXPECT_FALSE (t.editor->slotBButton.isSelected());
          } },
        { EditorCommand::toggleBypass, [] (EditorShortcuts& t) { EXPECT_EQ (t.value (ids::bypassOn), 1.0f); } },
        { EditorCommand::toggleBypass, [] (EditorShortcuts& t) { EXPECT_EQ (t.value (ids::bypassOn), 0.0f); } },
        { EditorCommand::toggleGrit,
          [] (EditorShortcuts& t) {
              EXPECT_EQ (t.value (ids::grit), 1.0f);
              EXPECT_EQ (t.editor->gritFlash.getBounds(), t.editor->gritButton.getBounds());
              EXPECT_TRUE (t.editor->gritFlash.isVisible());
          } },
        { EditorCommand::toggleGrit, [] (EditorShortcuts& t) { EXPECT_EQ (t.value (ids::grit), 0.0f); } },
    };

    // Bypass and grit start at 0 and the gesture listener is added afterwards, so only the changes
    // the commands make are recorded.
    setParameter (processor, ids::bypassOn, 0.0f);
    setParameter (processor, ids::grit, 0.0f);
    HostGestures gestures (processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.command);
        // The command is handled directly, without a key press.
        editor->handleCommandMessage (c.command);
        c.check (*this);
    }

    // Bypass and grit each flipped twice, every change inside a gesture of its own.
    EXPECT_EQ (gestures.of (ids::bypassOn), (juce::StringArray { "begin", "set", "end", "begin", "set", "end" }));
    EXPECT_EQ (gestures.of (ids::grit), (juce::StringArray { "begin", "set", "end", "begin", "set", "end" }));
}

TEST_F (EditorShortcuts, PresetCommandsActLikeThePresetBar)
{
    // The order the preset bar steps through; the test needs at least two entries with
    // Factory/Default first.
    const auto order = buildPresetCycleOrder (editor->presetList);
    ASSERT_GE (order.size(), 2u);
    ASSERT_EQ (order.front(), "Factory/Default");
    processor.setStatePresetPath (0, "Factory/Default");

    struct Case
    {
        int command;
        juce::String keyAfter;
        BarButton* flashed;
    };
    // From the first key, next goes to the second, previous returns to the first, previous again
    // wraps to the last, and next from the last wraps back to the first.
    const Case cases[] = {
        { EditorCommand::nextPreset, order[1], &editor->nextPresetButton },
        { EditorCommand::previousPreset, order[0], &editor->prevPresetButton },
        { EditorCommand::previousPreset, order.back(), &editor->prevPresetButton },
        { EditorCommand::nextPreset, order[0], &editor->nextPresetButton },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keyAfter);
        editor->handleCommandMessage (c.command);
        EXPECT_EQ (processor.getStatePresetPath (0), c.keyAfter);
        // The press flash lands on the bar button the command stands for.
        EXPECT_EQ (editor->pressFlash.getBounds(), c.flashed->getBounds());
    }

    // P opens the preset menu, and P again closes it.
    editor->handleCommandMessage (EditorCommand::togglePresetBrowser);
    EXPECT_NE (editor->presetBrowser.getComponent(), nullptr);
    editor->handleCommandMessage (EditorCommand::togglePresetBrowser);
    EXPECT_EQ (editor->presetBrowser.getComponent(), nullptr);
}

TEST_F (EditorShortcuts, CopyTakesTheActiveSlotOverTheOther)
{
    // Run once from each slot: the active slot's gain and key are set, then copied over the other
    // slot.
    for (bool fromA : { true, false })
    {
        SCOPED_TRACE (fromA ? "A active" : "B active");
        if (fromA)
            processor.switchToStateA();
        else
            processor.switchToStateB();
        // 0 for A and 1 for B, so 1 - active is the other slot.
        const int active = fromA ? 0 : 1;
        const float gain = fromA ? -5.0f : 4.0f;

        setParameter (processor, ids::outGainDb, gain);
        processor.setStatePresetPath (active, fromA ? "User/From A" : "User/From B");
        editor->handleCommandMessage (EditorCommand::copySlot);
        // The flash lands on the target slot's button, B when copying from A.
        EXPECT_EQ (editor->pressFlash.getBounds(), (fromA ? editor->slotBButton : editor->slotAButton).getBounds());

        // The other slot now holds the copied key.
        EXPECT_EQ (processor.getStatePresetPath (1 - active), fromA ? "User/From A" : "User/From B");
        if (fromA)
            processor.switchToStateB();
        else
            processor.switchToStateA();
        // After switching, the other slot shows the copied gain.
        EXPECT_FLOAT_EQ (presettest::realValue (processor.apvts, ids::outGainDb), gain);
    }
}

TEST_F (EditorShortcuts, UnderADialogThePresetAndSlotKeysDoNothing)
{
    processor.setStatePresetPath (0, "Factory/Default");
    processor.setStatePresetPath (1, "User/Kept");
    setParameter (processor, ids::outGainDb, -5.0f);
    setParameter (processor, ids::bypassOn, 0.0f);
    setParameter (processor, ids::grit, 0.0f);
    // One confirm dialog is opened directly, with no handler attached.
    editor->showConfirmDialog ("Delete Preset", "Factory presets cannot be deleted.", "OK", {}, nullptr);
    ASSERT_EQ (editor->openDialogCount.load(), 1);

    const auto unchanged = [this] {
        EXPECT_TRUE (processor.isStateA.load());
        EXPECT_EQ (processor.getStatePresetPath (0), "Factory/Default");
        EXPECT_EQ (processor.getStatePresetPath (1), "User/Kept");
        EXPECT_EQ (editor->presetBrowser.getComponent(), nullptr);
        EXPECT_FLOAT_EQ (presettest::realValue (processor.apvts, ids::outGainDb), -5.0f);
        EXPECT_TRUE (editor->pressFlash.getBounds().isEmpty()) << "nothing flashed";
    };

    for (const auto& key :
         { letter ('p'), letter ('a'), letter ('c'), juce::KeyPress (juce::KeyPress::rightKey, shift, 0),
           juce::KeyPress (juce::KeyPress::leftKey, shift, 0) })
    {
        SCOPED_TRACE (key.getTextDescription());
        // Each key is taken rather than left to the host, yet the command it leads to must change
        // nothing.
        EXPECT_TRUE (editor->keyPressed (key)) << "taken, not passed on to the host";
        ASSERT_TRUE (pumpPostedMessages()); // the command the key would post
        unchanged();
    }

    // The panel, bypass, grit and developer keys still act, and the dialog stays in front.
    for (auto c : { 'i', 'b', 'm', 'g' })
        EXPECT_TRUE (editor->keyPressed (letter (c)));
    // Side panel, bypass, grit and developer panel all came on, one press each.
    EXPECT_TRUE (editor->sidePanel.isVisible());
    EXPECT_EQ (value (ids::bypassOn), 1.0f);
    EXPECT_EQ (value (ids::grit), 1.0f);
    EXPECT_TRUE (editor->developerPanel.isVisible());
    // The dialog is still the editor's last child, the one in front.
    EXPECT_EQ (editor->getIndexOfChildComponent (editor->currentDialog.getComponent()),
               editor->getNumChildComponents() - 1);

    // Once the dialog has gone, the same keys work again.
    editor->closeEmbeddedDialog (editor->dialogStack.back().get());
    ASSERT_EQ (editor->openDialogCount.load(), 0);
    // With no dialog open, the A key switches to slot B.
    editor->keyPressed (letter ('a'));
    EXPECT_FALSE (processor.isStateA.load());
}

TEST_F (EditorShortcuts, UnusedCodesDoNothing)
{
    setParameter (processor, ids::bypassOn, 0.0f);
    setParameter (processor, ids::grit, 0.0f);

    // None of these ids is a command; each must leave the slot, bypass, grit, panels and flash as
    // they were.
    for (int code : { 0, 1, 65232, 65237, 65238, 65239, 65240, 65241, 65246, -65234 })
    {
        SCOPED_TRACE (code);
        editor->handleCommandMessage (code);
        EXPECT_TRUE (processor.isStateA.load());
        EXPECT_EQ (value (ids::bypassOn), 0.0f);
        EXPECT_EQ (value (ids::grit), 0.0f);
        EXPECT_FALSE (editor->sidePanelButton.getToggleState());
        EXPECT_FALSE (editor->developerPanelVisible);
        EXPECT_TRUE (editor->pressFlash.getBounds().isEmpty());
    }
}

//==============================================================================
TEST_F (EditorShortcuts, SwitchingShortcutsInOneEditorSwitchesThemInEveryOther)
{
    // A second editor over its own processor, which starts with shortcuts on.
    MuROKAudioProcessor otherProcessor;
    MuROKAudioProcessorEditor other (otherProcessor);
    ASSERT_TRUE (other.shortcutsButton.getToggleState());

    for (bool enabled : { false, true })
    {
        SCOPED_TRACE (enabled ? "on again" : "off");
        // triggerClick delivers the click asynchronously, so the loop pumps messages until the
        // button shows the new state.
        editor->shortcutsButton.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return editor->shortcutsButton.getToggleState() == enabled; }));

        // The preference file holds the setting as 1 or 0 followed by a newline.
        EXPECT_EQ (vrkUiShortcuts::getPreferenceFile ("muROK").loadFileAsString(), enabled ? "1\n" : "0\n");
        // In the other processor the low bit follows the setting while the next bit stays set.
        EXPECT_EQ (otherProcessor.uiShortcutsEnabled.load(), enabled ? 3 : 2);
        EXPECT_EQ (other.shortcutsButton.getToggleState(), enabled);

        // The other editor's A key follows at once.
        const bool wasA = otherProcessor.isStateA.load();
        // The A key is taken, and switches the other processor's slot, only while shortcuts are
        // on.
        EXPECT_EQ (other.keyPressed (letter ('a')), enabled);
        EXPECT_EQ (otherProcessor.isStateA.load(), enabled ? ! wasA : wasA);
    }

    // A third editor opened later reads the stored preference.
    editor->buttonClicked (&editor->shortcutsButton);
    MuROKAudioProcessor laterProcessor;
    MuROKAudioProcessorEditor later (laterProcessor);
    // The new editor starts with shortcuts off, read from the stored preference, and leaves its A
    // key to the host.
    EXPECT_FALSE (later.shortcutsButton.getToggleState());
    EXPECT_FALSE (later.keyPressed (letter ('a')));
}
} // namespace
