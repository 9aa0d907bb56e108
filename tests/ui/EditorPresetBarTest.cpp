// The preset bar of the open editor, on the real preset folders of the test's HOME: loading a
// preset by key, the display's text, and stepping with "<" and ">".

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "presets/PresetStore.h"
#include "support/ComponentSnapshots.h"
#include "support/ProcessorDriving.h"
#include "uikit/dialog/ConfirmContent.h"
#include "uikit/dialog/EmbeddedDialogHost.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace
{
using namespace murok::test;
namespace ids = murok::ids;

// Counts each parameter's begin/end gesture pairs.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Listens to every parameter from construction until destruction. An instance must therefore
    // not outlive the processor.
    explicit GestureCounter (MuROKAudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    ~GestureCounter() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void parameterValueChanged (int, float) override {}

    // Only gesture ends are counted, keyed by parameter ID, so one full begin/end pair adds 1.
    // Parameters that are not RangedAudioParameter have no ID and are skipped.
    void parameterGestureChanged (int index, bool starting) override
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        if (parameter != nullptr && ! starting)
            ++completed[parameter->getParameterID()];
    }

    MuROKAudioProcessor& processor;
    // Reading an ID that was never seen through operator[] inserts it with 0. That is why the
    // empty() check after a clear comes before any such read.
    std::map<juce::String, int> completed;
};

struct EditorPresetBar : testing::Test
{
    MuROKAudioProcessor processor;
    std::unique_ptr<MuROKAudioProcessorEditor> editor = std::make_unique<MuROKAudioProcessorEditor> (processor);

    // The editor is released before the user preset files are deleted. Only files directly in the
    // user folder are removed.
    ~EditorPresetBar() override
    {
        editor.reset();
        // The HOME is shared by the whole test process: leave the user folder as it was found.
        for (const auto& file : processor.presetStore->userFolder.findChildFiles (juce::File::findFiles, false, "*"))
            file.deleteFile();
    }

    // The active slot is 0 while state A is on and 1 otherwise; the key is the preset path stored
    // for that slot.
    juce::String activeKey() { return processor.getStatePresetPath (processor.isStateA.load() ? 0 : 1); }
    float plain (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    juce::File factoryFile (const juce::String& name) const
    {
        // Factory presets are .vrk files in the store's factory folder, looked up by display name.
        return processor.presetStore->factoryFolder.getChildFile (name + ".vrk");
    }

    // A user preset with Warm Hug's content under another name.
    juce::File addUserPreset (const juce::String& name) const
    {
        auto file = processor.presetStore->userFolder.getChildFile (name + ".vrk");
        factoryFile ("Warm Hug").copyFileTo (file);
        return file;
    }

    // Returns the top dialog's content only when that dialog is an EmbeddedDialogHost holding a
    // ConfirmContent, and null in every other case.
    VrkDialog::ConfirmContent* topNotice() const
    {
        if (editor->dialogStack.empty())
            return nullptr;
        auto* host = dynamic_cast<VrkDialog::EmbeddedDialogHost*> (editor->dialogStack.back().get());
        return host == nullptr ? nullptr : dynamic_cast<VrkDialog::ConfirmContent*> (host->getDialogContent());
    }
};

//==============================================================================
TEST_F (EditorPresetBar, LoadingAKeyInAnySpellingRecordsTheListedKey)
{
    ASSERT_TRUE (factoryFile ("Warm Hug").existsAsFile());
    addUserPreset ("Night Drive");
    // The preset list is rebuilt so the new user file is among the listed keys.
    editor->refreshPresetList();

    struct Case
    {
        const char* typed;
        const char* recorded;
    };
    // Any letter case and surrounding whitespace must resolve to the listed spelling. An empty key
    // loads Factory/Default.
    for (auto c :
         { Case { "Factory/Warm Hug", "Factory/Warm Hug" }, Case { "factory/warm hug", "Factory/Warm Hug" },
           Case { "  FACTORY/Warm Hug\t", "Factory/Warm Hug" }, Case { "user/night drive", "User/Night Drive" },
           Case { "factory/default", "Factory/Default" }, Case { "", "Factory/Default" } })
    {
        SCOPED_TRACE (c.typed);
        // Before each load, slot A is pointed at a different preset, so the recorded key can only
        // come from this load.
        processor.setStatePresetPath (0, "Factory/Smash N Grab");
        editor->loadPreset (c.typed);

        EXPECT_TRUE (editor->dialogStack.empty()) << "a notice came up";
        EXPECT_EQ (activeKey(), c.recorded);
        // A successful load stores a baseline for the slot and leaves it unedited.
        EXPECT_TRUE (processor.hasStateBaseline (0));
        EXPECT_FALSE (processor.isStateDirty (0));
    }
}

TEST_F (EditorPresetBar, LoadingIntoBLeavesAAlone)
{
    editor->loadPreset ("Factory/Warm Hug");
    // Clicking the B slot makes state B active, so the next load writes slot 1.
    editor->buttonClicked (&editor->slotBButton);
    editor->loadPreset ("Factory/Smash N Grab");

    EXPECT_EQ (processor.getStatePresetPath (1), "Factory/Smash N Grab");
    EXPECT_EQ (processor.getStatePresetPath (0), "Factory/Warm Hug");
    // The display pads the preset name with one space on each side.
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Smash N Grab ");
}

TEST_F (EditorPresetBar, TheDefaultKeyInAnyCaseTurnsTheStagesOffEachAsItsOwnGesture)
{
    for (auto* id : { ids::warm, ids::trafo, ids::tube, ids::clara, ids::grit, ids::fx })
        setParameter (processor, id, 1.0f);
    setParameter (processor, ids::clampLinkMode, 1.0f);

    // The counter is attached after the setup, so only gestures made by the load are counted.
    GestureCounter gestures (processor);
    editor->loadPreset ("FACTORY/DEFAULT");

    for (auto* id : { ids::warm, ids::trafo, ids::tube, ids::clara, ids::grit, ids::fx, ids::clampLinkMode })
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (plain (id), 0.0f);
        EXPECT_EQ (gestures.completed[id], 1);
    }
    // Bypass is not part of the Default extras and must show no completed gesture.
    EXPECT_EQ (gestures.completed[ids::bypassOn], 0);
    EXPECT_EQ (editor->linkModeButton.getButtonText(), "STEREO");

    // Another preset gets no such extras.
    gestures.completed.clear();
    editor->loadPreset ("Factory/Warm Hug");
    // After the clear, loading Warm Hug must not complete any gesture at all.
    EXPECT_TRUE (gestures.completed.empty());
}

TEST_F (EditorPresetBar, BypassIsKeptAcrossALoad)
{
    // Bypass must survive loads of both a normal preset and Default, with bypass both on and off.
    for (float bypass : { 1.0f, 0.0f })
    {
        SCOPED_TRACE (bypass);
        setParameter (processor, ids::bypassOn, bypass);
        for (auto* key : { "Factory/Warm Hug", "Factory/Default" })
        {
            editor->loadPreset (key);
            EXPECT_EQ (plain (ids::bypassOn), bypass) << key;
        }
    }
}

TEST_F (EditorPresetBar, TheSideButtonsFollowTheLoadedModes)
{
    // A user preset whose mode and safe-limiter mode differ from the current ones.
    setParameter (processor, ids::mode, 1.0f);
    setParameter (processor, ids::safeLimiterMode, 2.0f);
    juce::String key;
    // The saved key comes back through the out parameter, and a code of 0 is what the test takes
    // as success.
    ASSERT_EQ (processor.presetStore->saveUserPreset ("Modes", key).code, 0);
    // Loading Default moves the modes away from the saved ones, and the captions shown for that
    // state are recorded.
    editor->loadPreset ("Factory/Default");
    const auto modeText = editor->modeButton.getButtonText();
    const auto safeText = editor->safeModeButton.getButtonText();

    // The list is refreshed so the newly saved key can be found.
    editor->refreshPresetList();
    editor->loadPreset (key);
    EXPECT_EQ (plain (ids::mode), 1.0f);
    EXPECT_EQ (plain (ids::safeLimiterMode), 2.0f);
    EXPECT_NE (editor->modeButton.getButtonText(), modeText);
    EXPECT_NE (editor->safeModeButton.getButtonText(), safeText);
}

TEST_F (EditorPresetBar, ALoadFlashesTheDisplay)
{
    editor->loadPreset ("Factory/Warm Hug");

    EXPECT_EQ (editor->presetDisplayFlash.getBounds(), editor->presetDisplayButton.getBounds());
    EXPECT_TRUE (editor->presetDisplayFlash.isAnimating());
    EXPECT_EQ (editor->presetDisplayFlash.getMode(), EphemeralOverlay::Mode::pulse);
    EXPECT_GT (editor->getIndexOfChildComponent (&editor->presetDisplayFlash),
               editor->getIndexOfChildComponent (&editor->presetDisplayButton));
}

TEST_F (EditorPresetBar, APresetThatCannotBeLoadedChangesNothingAndSaysSo)
{
    editor->loadPreset ("Factory/Warm Hug");
    // Snapshot of the whole parameter state after a good load. Each failed load below must leave
    // it unchanged.
    const auto before = processor.apvts.copyState().toXmlString();

    auto broken = processor.presetStore->userFolder.getChildFile ("Broken.vrk");
    ASSERT_TRUE (broken.replaceWithText ("not a preset"));
    editor->refreshPresetList();

    // Three kinds of bad key are tried: a file that does not parse, a key with no file, and a path
    // that leaves the preset folders.
    for (auto* key : { "User/Broken", "User/Never Saved", "../outside" })
    {
        SCOPED_TRACE (key);
        editor->loadPreset (key);

        auto* notice = topNotice();
        ASSERT_NE (notice, nullptr);
        EXPECT_EQ (notice->titleLabel.getText(), "Preset not loaded");
        EXPECT_EQ (notice->messageLabel.getText(), "We couldn't load this preset. Please try again.");
        EXPECT_EQ (notice->okButton.getButtonText(), "OK");
        EXPECT_FALSE (notice->cancelButton.isVisible());

        EXPECT_EQ (activeKey(), "Factory/Warm Hug");
        EXPECT_EQ (processor.apvts.copyState().toXmlString(), before);

        // The notice is dismissed and the dialog stack is allowed to empty, so the next pass finds
        // only its own notice.
        notice->okButton.onClick();
        ASSERT_TRUE (pumpUntil ([this] { return editor->dialogStack.empty(); }));
    }
}

TEST_F (EditorPresetBar, EveryParameterChangeOfALoadHappensUnderTheStateLock)
{
    // Another thread tries the lock at each change: a host's state save must not slip in between.
    struct LockProbe : juce::AudioProcessorParameter::Listener
    {
        // The probe reports whether each value change happens while the state lock is held.
        explicit LockProbe (juce::CriticalSection& l) : lock (l) {}

        void parameterValueChanged (int, float) override
        {
            // The try is made from another thread because a CriticalSection is recursive: the
            // thread already holding it would always succeed. If the other thread gets in, the
            // lock was free during the change.
            std::thread other ([this] {
                if (lock.tryEnter())
                {
                    ++changesOutsideTheLock;
                    lock.exit();
                }
            });
            other.join();
            ++changes;
        }

        void parameterGestureChanged (int, bool) override {}

        juce::CriticalSection& lock;
        int changes = 0, changesOutsideTheLock = 0;
    } probe (processor.stateLock);

    // Raising warm and grit gives the Default load values it must turn off, so at least one change
    // is seen.
    for (auto* id : { ids::warm, ids::grit })
        setParameter (processor, id, 1.0f);
    for (auto* parameter : processor.getParameters())
        parameter->addListener (&probe);

    editor->loadPreset ("Factory/Default");

    for (auto* parameter : processor.getParameters())
        parameter->removeListener (&probe);
    EXPECT_GT (probe.changes, 0);
    EXPECT_EQ (probe.changesOutsideTheLock, 0);
}

//==============================================================================
TEST_F (EditorPresetBar, TheDisplayShowsTheActiveSlotsPresetAndMarksEdits)
{
    addUserPreset ("Night Drive");
    editor->refreshPresetList();
    // A baseline of ids::numTrackedParameters values, all 0.5, to pass to setStateMetadata.
    std::vector<float> baseline (ids::numTrackedParameters, 0.5f);

    struct Case
    {
        const char* stored;
        bool dirty;
        const char* shown;
    };
    // An edited slot adds " * " after the name. An empty path or one with no file shows Default. A
    // bare name with no folder is still found.
    for (auto c :
         { Case { "Factory/Warm Hug", false, " Warm Hug " }, Case { "Factory/Warm Hug", true, " Warm Hug * " },
           Case { "factory/warm hug", false, " Warm Hug " }, Case { "  User/Night Drive ", true, " Night Drive * " },
           Case { "", false, " Default " }, Case { "User/Deleted Meanwhile", false, " Default " },
           Case { "Night Drive", false, " Night Drive " } })
    {
        SCOPED_TRACE (c.stored);
        processor.setStateMetadata (0, c.stored, c.dirty, true, baseline);
        // For the empty case, slot A's stored path is also cleared directly.
        if (juce::String (c.stored).isEmpty())
            processor.statePresetPath[0] = {};
        editor->refreshPresetDisplay();
        EXPECT_EQ (editor->presetDisplayButton.getButtonText(), c.shown);
    }
}

TEST_F (EditorPresetBar, ANameWithoutAFolderResolvesThroughTheStore)
{
    // A bare name is found through the store (user folder first), though no listed key spells it.
    addUserPreset ("Loose");
    editor->refreshPresetList();
    processor.setStatePresetPath (0, "Loose");
    editor->refreshPresetDisplay();
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Loose ");
}

TEST_F (EditorPresetBar, PresetsDifferingOnlyInLetterCaseEachLoadTheirOwnFile)
{
    // Found by probing: with "User/Kick" and "User/kick" both on disk, either key loaded whichever
    // the list held first, and the reload after saving "kick" could load "Kick".
    const auto release = [this] { return plain (ids::releaseMs); };
    editor->loadPreset ("Factory/Warm Hug");
    const auto warmHugRelease = release();
    editor->loadPreset ("Factory/Smash N Grab");
    const auto smashRelease = release();
    // If the two presets shared a release value, the checks below could not tell their files
    // apart.
    ASSERT_NE (warmHugRelease, smashRelease);

    // "Kick" gets Warm Hug's content and "kick" gets Smash N Grab's.
    ASSERT_TRUE (factoryFile ("Warm Hug").copyFileTo (processor.presetStore->userFolder.getChildFile ("Kick.vrk")));
    ASSERT_TRUE (factoryFile ("Smash N Grab").copyFileTo (processor.presetStore->userFolder.getChildFile ("kick.vrk")));
    editor->refreshPresetList();

    // Two rounds run the loads in both directions, each one starting from the other file.
    for (int round = 0; round < 2; ++round)
    {
        editor->loadPreset ("User/kick");
        EXPECT_EQ (activeKey(), "User/kick");
        EXPECT_EQ (release(), smashRelease);

        editor->loadPreset ("User/Kick");
        EXPECT_EQ (activeKey(), "User/Kick");
        EXPECT_EQ (release(), warmHugRelease);
    }

    // Saving under "kick" must keep the lower-case key and display, and must raise no dialog.
    editor->saveUserPreset ("kick");
    EXPECT_EQ (activeKey(), "User/kick");
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " kick ");
    EXPECT_TRUE (editor->dialogStack.empty());
}

//==============================================================================
TEST_F (EditorPresetBar, SteppingWrapsRoundTheCycleOrder)
{
    addUserPreset ("Night Drive");
    editor->refreshPresetList();
    // The cycle order is built from the editor's listed presets. More than three entries keep
    // first, second and last distinct.
    const auto order = buildPresetCycleOrder (editor->presetList);
    ASSERT_GT (order.size(), 3u);
    const auto& first = order.front();
    const auto& last = order.back();

    struct Case
    {
        juce::String from;
        int direction;
        juce::String to;
    };
    // An unknown or empty key is stepped as if from the first entry: +1 gives order[1] and -1
    // gives the last. A key in another letter case still matches its entry.
    for (const auto& c :
         { Case { first, 1, order[1] }, Case { first, -1, last }, Case { last, 1, first }, Case { order[1], -1, first },
           Case { first.toLowerCase(), 1, order[1] }, Case { "User/Deleted Meanwhile", 1, order[1] },
           Case { "User/Deleted Meanwhile", -1, last }, Case { "", 1, order[1] } })
    {
        SCOPED_TRACE (c.from + " " + juce::String (c.direction));
        // The path is written straight into slot A without loading, so stepping starts from
        // exactly this key.
        processor.statePresetPath[0] = c.from;
        editor->stepPreset (c.direction);
        EXPECT_EQ (activeKey(), c.to);
    }
}

TEST_F (EditorPresetBar, TheArrowButtonsStep)
{
    editor->refreshPresetList();
    const auto order = buildPresetCycleOrder (editor->presetList);
    // From the first entry, next goes to order[1]; prev twice then goes back past the start and
    // wraps to the last entry.
    editor->loadPreset (order.front());

    editor->buttonClicked (&editor->nextPresetButton);
    EXPECT_EQ (activeKey(), order[1]);
    editor->buttonClicked (&editor->prevPresetButton);
    editor->buttonClicked (&editor->prevPresetButton);
    EXPECT_EQ (activeKey(), order.back());
}
} // namespace
