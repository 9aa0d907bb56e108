// The preset menu's save and delete flows, driven through the editor's own dialogs with real preset
// files in a home folder of each test's own: what is asked, what is shown, what ends up on disk and
// which preset the active slot holds afterwards.

#include "editor/MuROKAudioProcessorEditor.h"
#include "editor/PresetBrowserRows.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/state/OutsideXml.h"
#include "presets/PresetStore.h"
#include "support/ComponentSnapshots.h"
#include "uikit/dialog/ConfirmContent.h"
#include "uikit/dialog/EmbeddedDialogHost.h"
#include "uikit/dialog/PresetNameContent.h"
#include "unit/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include <unistd.h>

namespace
{
using namespace murok::test;

// What a dialog shows: its title, message and the captions of its buttons (an empty cancel
// caption when the button is hidden).
struct Shown
{
    juce::String title, message, ok, cancel;

    // All four captions take part, so a one-button notice never equals a question that shows
    // CANCEL, and EXPECT_EQ on a std::optional<Shown> checks both whether a dialog is up and every
    // caption.
    bool operator== (const Shown& other) const
    {
        return title == other.title && message == other.message && ok == other.ok && cancel == other.cancel;
    }
};

// gtest finds this through argument lookup in this namespace, so a failed comparison prints the
// four strings in order instead of raw bytes.
std::ostream& operator<< (std::ostream& os, const Shown& s)
{
    return os << "{ \"" << s.title << "\", \"" << s.message << "\", \"" << s.ok << "\", \"" << s.cancel << "\" }";
}

// A one-button notice: OK as its only caption, and the empty cancel caption that shown() reports
// for a hidden button.
Shown notice (const char* title, const char* message) { return { title, message, "OK", {} }; }

// Exact message texts shared by several cases below; the dialogs are compared against them word
// for word.
const char* const unusableName = "This preset name can't be used. Please choose another name.";
const char* const couldNotSave = "We couldn't save your preset. Please try again.";
const char* const couldNotDelete = "We couldn't delete this preset. Please try again.";

// Members are built in declaration order, so the private home folder exists before the processor
// and editor are made and outlives both; store is a reference into the processor and is only valid
// while the processor lives.
struct PresetFlows : testing::Test
{
    presettest::ScopedHome home;
    MuROKAudioProcessor processor;
    // Held through a pointer so a test can destroy the editor while the processor stays, as the
    // last delete test does.
    std::unique_ptr<MuROKAudioProcessorEditor> editor = std::make_unique<MuROKAudioProcessorEditor> (processor);
    PresetStore& store = *processor.presetStore;

    // The newest dialog that is not on its way out.
    VrkDialog::EmbeddedDialogHost* openHost() const
    {
        // Walks the stack from its newest entry down, skipping anything that is not an embedded
        // host and any host that is fading out, so a prompt closing under the overwrite question
        // is never picked.
        for (auto it = editor->dialogStack.rbegin(); it != editor->dialogStack.rend(); ++it)
            if (auto* host = dynamic_cast<VrkDialog::EmbeddedDialogHost*> (it->get());
                host != nullptr && ! host->isClosing())
                return host;
        return nullptr;
    }

    template <typename Content>
    Content* open() const
    {
        auto* host = openHost();
        // Null both when no dialog is open and when the top dialog holds some other content type,
        // which lets callers tell the name prompt from a confirm dialog.
        return host == nullptr ? nullptr : dynamic_cast<Content*> (host->getDialogContent());
    }

    int openDialogs() const
    {
        int n = 0;
        // Unlike dialogStack.size(), hosts still fading out are not counted, so this drops to 0 as
        // soon as a flow closes its last dialog.
        for (auto& host : editor->dialogStack)
            n += host->isClosing() ? 0 : 1;
        return n;
    }

    // The question or notice on top, or nothing when none is open.
    std::optional<Shown> shown() const
    {
        // Only confirm dialogs count: a name prompt on top reads as nothing, the same as an empty
        // stack.
        auto* content = open<VrkDialog::ConfirmContent>();
        if (content == nullptr)
            return std::nullopt;
        // A hidden cancel button reports an empty caption, so a notice compares equal to the value
        // notice() builds.
        return Shown { content->titleLabel.getText(), content->messageLabel.getText(),
                       content->okButton.getButtonText(),
                       content->cancelButton.isVisible() ? content->cancelButton.getButtonText() : juce::String() };
    }

    void answer (int code)
    {
        // ASSERT_NE here only returns from this helper, but the failure is still recorded against
        // the running test.
        auto* content = open<VrkDialog::ConfirmContent>();
        ASSERT_NE (content, nullptr);
        (code == 1 ? content->okButton : content->cancelButton).onClick();
    }

    void enterName (const juce::String& text, int code = 1)
    {
        auto* content = open<VrkDialog::PresetNameContent>();
        ASSERT_NE (content, nullptr);
        // The text box is filled first, then code 1 runs the confirm handler and any other code
        // the cancel handler.
        content->textEditor.setText (text);
        (code == 1 ? content->confirmButton : content->cancelButton).onClick();
    }

    // Lets every closing dialog finish its fade and leave the stack.
    void settle()
    {
        // The stack size matches the open count only once no closing host is left in it; the test
        // fails if that never happens.
        ASSERT_TRUE (pumpUntil ([this] { return (int) editor->dialogStack.size() == openDialogs(); }));
    }

    // Slot index 0 while slot A is active, otherwise 1; setActiveKey uses the same mapping.
    juce::String activeKey() { return processor.getStatePresetPath (processor.isStateA.load() ? 0 : 1); }

    void setActiveKey (const juce::String& key)
    {
        processor.setStatePresetPath (processor.isStateA.load() ? 0 : 1, key);
    }

    // Bare names map to .vrk files directly in the user folder or the preset root, e.g. "Old" to
    // Old.vrk in the user folder.
    juce::File userFile (const juce::String& name) const { return store.userFolder.getChildFile (name + ".vrk"); }
    juce::File rootFile (const juce::String& name) const { return store.presetRoot.getChildFile (name + ".vrk"); }

    // A preset file written by the store itself, with the output gain at gainDb.
    void writePreset (const juce::File& file, float gainDb)
    {
        // The current gain is read first and put back after the write, so the live state the test
        // has set up is left as it was.
        const auto before = presettest::realValue (processor.apvts, murok::ids::outGainDb);
        presettest::setRealValue (processor.apvts, murok::ids::outGainDb, gainDb);
        // The parent folder is made first because the store is handed a full file path to write.
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (store.writeStateToFile (file).wasSaved()) << file.getFullPathName();
        presettest::setRealValue (processor.apvts, murok::ids::outGainDb, before);
    }

    // The output gain (in dB) that a preset file holds.
    float savedOutGain (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);

        // Parses the raw bytes with the project's XML reader and returns the value attribute of
        // the first PARAM element whose id is the output gain.
        if (auto xml = murok::parseOutsideXml (static_cast<const char*> (bytes.getData()), bytes.getSize()))
            for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
                if (param->getStringAttribute ("id") == murok::ids::outGainDb)
                    return (float) param->getDoubleAttribute ("value");
        // Reached when the file can't be parsed or holds no such parameter: records a non-fatal
        // failure and returns 0 so the caller can go on.
        ADD_FAILURE() << "no output gain in " << file.getFullPathName();
        return 0.0f;
    }
};

//==============================================================================
TEST_F (PresetFlows, TheNamePromptProposesTheActivePresetsNameOrMyPreset)
{
    struct Case
    {
        const char* activeKey;
        const char* proposed;
    };
    // The default factory preset in any letter case and an empty or blank key all propose My
    // Preset; any other key proposes its last path part, e.g. User/Sub/Deep proposes Deep, and a
    // key with no slash proposes itself.
    const Case cases[] = {
        { "Factory/Default", "My Preset" },
        { "factory/DEFAULT", "My Preset" },
        { "", "My Preset" },
        { "  ", "My Preset" },
        { "User/Bass Bus", "Bass Bus" },
        { "Factory/Warm Hug", "Warm Hug" },
        { "User/Sub/Deep", "Deep" },
        { "Loose", "Loose" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.activeKey);
        setActiveKey (c.activeKey);
        editor->showSavePresetDialog();

        auto* content = open<VrkDialog::PresetNameContent>();
        ASSERT_NE (content, nullptr);
        EXPECT_EQ (content->titleLabel.getText(), "Save Preset");
        EXPECT_EQ (content->messageLabel.getText(), "Enter a name for the new preset");
        EXPECT_EQ (content->textEditor.getText(), c.proposed);

        // Cancelling with an empty box must close the prompt at once; settle then lets it fade out
        // before the next case opens a new one.
        enterName ({}, 0);
        EXPECT_EQ (openDialogs(), 0);
        settle();
    }
}

TEST_F (PresetFlows, SavingWritesTheCleanNameOrExplainsWhyNot)
{
    struct Case
    {
        const char* typed;
        const char* writtenName; // empty: nothing may be written
        std::optional<Shown> notice;
    };
    // Cleaning drops surrounding blanks, a trailing extension in any letter case and trailing dots
    // and spaces, and turns each slash or backslash into a space; names that clean to nothing or
    // are refused get a notice and no file.
    const Case cases[] = {
        { "Warm Bus", "Warm Bus", std::nullopt },
        { "  Warm Bus.VRK ", "Warm Bus", std::nullopt },
        { "a/b\\c", "a b c", std::nullopt },
        { "name. . .", "name", std::nullopt },
        { "   ", "", notice ("Invalid Name", "Preset name cannot be empty.") },
        { "???", "", notice ("Invalid Name", unusableName) },
        { "Con.vrk", "", notice ("Invalid Name", unusableName) },
        { "lpt9", "", notice ("Invalid Name", unusableName) },
        // passes the name rules once as "..vrk", but the store's own second pass leaves nothing
        { "..vrk.vrk", "", notice ("Invalid Name", unusableName) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Each case starts with no user folder, so the file count below sees only this save.
        store.userFolder.deleteRecursively();
        setActiveKey ("Factory/Default");
        // The gain the saved file must hold, set on the live state just before saving.
        presettest::setRealValue (processor.apvts, murok::ids::outGainDb, -3.5f);

        editor->showSavePresetDialog();
        enterName (c.typed);

        EXPECT_EQ (shown(), c.notice);
        const juce::String written (c.writtenName);
        // Searched recursively, so a file written into any sub-folder would be counted too.
        const auto files = store.userFolder.findChildFiles (juce::File::findFiles, true, "*");
        ASSERT_EQ (files.size(), written.isEmpty() ? 0 : 1);

        if (written.isNotEmpty())
        {
            EXPECT_EQ (files[0], userFile (written));
            EXPECT_FLOAT_EQ (savedOutGain (files[0]), -3.5f);
            EXPECT_FALSE (files[0].loadFileAsString().contains ("isStateA"));
        }
        else
        {
            // Dismissing the notice with OK must leave no dialog open, so the prompt had already
            // closed when the notice came up.
            answer (1);
            EXPECT_EQ (openDialogs(), 0);
        }

        settle();
    }
}

TEST_F (PresetFlows, AnExistingUserPresetIsOverwrittenOnlyWhenConfirmed)
{
    struct Case
    {
        const char* existing; // the user preset already on disk
        const char* typed;
        int answerCode;
        bool replaced;
    };
    // The existing file is written at 6 dB and the live gain set to -9 dB, so the gain in the file
    // afterwards tells whether it was replaced; typing " Old.vrk" cleans to Old and hits the same
    // file.
    const Case cases[] = {
        { "Old", "Old", 1, true },
        { "Old", "Old", 0, false },
        { "Old", " Old.vrk", 1, true },
        // cleaned once to "x.vrk", then once more by the save: the file it would replace is x.vrk
        { "x", "x.vrk.vrk", 0, false },
        { "x", "x.vrk.vrk", 1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed) + " answered " + juce::String (c.answerCode));
        store.userFolder.deleteRecursively();
        const auto existing = userFile (c.existing);
        writePreset (existing, 6.0f);
        // Captured before the prompt opens, so the check below can prove the question comes before
        // any write.
        const auto before = existing.loadFileAsString();
        presettest::setRealValue (processor.apvts, murok::ids::outGainDb, -9.0f);

        editor->showSavePresetDialog();
        enterName (c.typed);

        const Shown question { "Overwrite Preset",
                               "\"" + juce::String (c.existing) + "\" already exists. Overwrite it?", "OVERWRITE",
                               "CANCEL" };
        EXPECT_EQ (shown(), question);
        EXPECT_EQ (existing.loadFileAsString(), before) << "nothing is written before the answer";

        answer (c.answerCode);
        EXPECT_EQ (openDialogs(), 0);
        EXPECT_FLOAT_EQ (savedOutGain (existing), c.replaced ? -9.0f : 6.0f);
        // Exactly one entry is in the user folder whether or not the file was replaced:
        // overwriting puts nothing beside it.
        EXPECT_EQ (store.userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        settle();
    }
}

TEST_F (PresetFlows, ASavedPresetBecomesTheActiveCleanPresetAndIsListed)
{
    presettest::setRealValue (processor.apvts, murok::ids::outGainDb, -2.0f);
    // Waits until the gain change has marked slot 0 dirty, so the zero mask after saving shows
    // that the save cleared it and that it had been set.
    pumpUntil ([this] { return processor.dirtyMask[0].load() != 0; });

    editor->showSavePresetDialog();
    enterName ("Night Bus");

    // The new key is the User folder plus the cleaned name.
    EXPECT_EQ (activeKey(), "User/Night Bus");
    EXPECT_EQ (processor.dirtyMask[0].load(), 0);
    // The preset bar shows the name with one space on each side.
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Night Bus ");
    EXPECT_EQ (openDialogs(), 0);

    // The menu lists it under USER, marked as the current preset.
    const auto rows = buildPresetBrowserRows (editor->presetList, activeKey());
    const auto user = std::find_if (rows.begin(), rows.end(), [] (const VrkDialog::PresetCalloutItem& r) {
        return r.kind == VrkDialog::PresetCalloutItem::folderHeader && r.label == "USER";
    });
    ASSERT_NE (user, rows.end());
    const auto saved = std::find_if (user, rows.end(),
                                     [] (const VrkDialog::PresetCalloutItem& r) { return r.key == "User/Night Bus"; });
    ASSERT_NE (saved, rows.end());
    EXPECT_TRUE (saved->isCurrent);
    const auto separator = std::find_if (user, rows.end(), [] (const VrkDialog::PresetCalloutItem& r) {
        return r.kind == VrkDialog::PresetCalloutItem::separator;
    });
    EXPECT_LT (saved, separator);
}

TEST_F (PresetFlows, TheOverwriteQuestionStacksOverTheClosingPromptUntilItHasFaded)
{
    writePreset (userFile ("Old"), 0.0f);
    editor->showSavePresetDialog();
    // Kept as a raw pointer so its closing state can be checked after the question has been pushed
    // on top of it.
    auto* prompt = editor->dialogStack.back().get();
    enterName ("Old");

    // Right after confirming, both hosts are on the stack, the fading prompt below and the
    // question on top, and the open count still includes the prompt.
    ASSERT_EQ (editor->dialogStack.size(), 2u);
    auto* question = editor->dialogStack.back().get();
    EXPECT_EQ (editor->openDialogCount.load(), 2);
    EXPECT_EQ (editor->currentDialog.getComponent(), question);
    EXPECT_TRUE (dynamic_cast<VrkDialog::EmbeddedDialogHost*> (prompt)->isClosing());

    // Once the prompt has faded, only the question remains and the count follows the stack.
    ASSERT_TRUE (pumpUntil ([this] { return editor->dialogStack.size() == 1; }));
    EXPECT_EQ (editor->openDialogCount.load(), 1);
    EXPECT_EQ (editor->currentDialog.getComponent(), question);

    answer (1);
    // Answering OVERWRITE makes the replaced preset the active, clean one.
    EXPECT_EQ (activeKey(), "User/Old");
    EXPECT_EQ (processor.dirtyMask[0].load(), 0);
    ASSERT_TRUE (pumpUntil ([this] { return editor->dialogStack.empty(); }));
    EXPECT_EQ (editor->openDialogCount.load(), 0);
    EXPECT_EQ (editor->currentDialog.getComponent(), nullptr);
}

TEST_F (PresetFlows, ASaveTheStoreCannotCompleteShowsTheFixedTextAndKeepsTheSlot)
{
    // A plain file where the user folder belongs: the folder can't be made (result 2).
    store.userFolder.deleteRecursively();
    ASSERT_TRUE (store.userFolder.replaceWithText ("not a folder"));
    setActiveKey ("Factory/Default");

    editor->showSavePresetDialog();
    enterName ("Warm Bus");

    EXPECT_EQ (shown(), notice ("Preset not saved", couldNotSave));
    // The slot keeps its key and the blocking file is left untouched.
    EXPECT_EQ (activeKey(), "Factory/Default");
    EXPECT_EQ (store.userFolder.loadFileAsString(), "not a folder");
}

TEST_F (PresetFlows, PermissionDeniedSaveShowsTheFixedTextAndKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";

    writePreset (userFile ("Old"), 6.0f);
    const auto before = userFile ("Old").loadFileAsString();
    // The old file is written before the folder is made read-only; from here on, both saving a new
    // file and replacing the old one must fail.
    ASSERT_TRUE (store.userFolder.setReadOnly (true));

    // Fresh fails at once; Old first asks to overwrite and fails only after OVERWRITE is answered.
    for (const char* typed : { "Fresh", "Old" })
    {
        SCOPED_TRACE (typed);
        editor->showSavePresetDialog();
        enterName (typed);
        if (juce::String (typed) == "Old")
            answer (1); // the overwrite question

        EXPECT_EQ (shown(), notice ("Preset not saved", couldNotSave));
        // OK dismisses the failure notice before the next attempt.
        answer (1);
        settle();
    }

    store.userFolder.setReadOnly (false);
    EXPECT_FALSE (userFile ("Fresh").exists());
    EXPECT_EQ (userFile ("Old").loadFileAsString(), before);
    // The slot still holds the key a fresh processor starts with, since neither save changed it.
    EXPECT_EQ (activeKey(), "Factory/Default");
}

TEST_F (PresetFlows, CancellingOrEscapingAnyDialogChangesNothing)
{
    writePreset (userFile ("Keep"), 1.0f);
    const auto before = userFile ("Keep").loadFileAsString();

    struct Case
    {
        const char* name;
        std::function<void (PresetFlows&)> start;
    };
    // Three ways into a dialog, each closed once by Escape and once by its cancel button.
    const Case cases[] = {
        { "name prompt", [] (PresetFlows& t) { t.editor->showSavePresetDialog(); } },
        { "overwrite question",
          [] (PresetFlows& t) {
              t.editor->showSavePresetDialog();
              t.enterName ("Keep");
          } },
        { "delete question",
          [] (PresetFlows& t) {
              t.setActiveKey ("User/Keep");
              t.editor->deleteCurrentPreset();
          } },
    };

    for (const auto& c : cases)
        for (bool escape : { false, true })
        {
            SCOPED_TRACE (juce::String (c.name) + (escape ? " by Escape" : " by CANCEL"));
            c.start (*this);
            // The host is taken before closing so that Escape can be sent to it directly.
            auto* host = openHost();
            ASSERT_NE (host, nullptr);
            // Read after the start step, because the delete case changes the key before its
            // question opens.
            const auto key = activeKey();

            if (escape)
                host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            else if (open<VrkDialog::PresetNameContent>() != nullptr)
                enterName ("Keep", 0);
            else
                answer (0);

            EXPECT_EQ (openDialogs(), 0);
            EXPECT_EQ (userFile ("Keep").loadFileAsString(), before);
            EXPECT_EQ (activeKey(), key);
            settle();
        }
}

//==============================================================================
TEST_F (PresetFlows, DeletingAsksFirstAndRefusesWhatItMayNotRemove)
{
    struct Case
    {
        const char* activeKey;
        std::optional<Shown> firstDialog;
    };
    // Empty and blank keys, and any key with a folder part other than User, are refused with a
    // notice; a User key or a bare key gets the question, which names the part after the last
    // slash on a second line.
    const Case cases[] = {
        { "", notice ("Delete Preset", "No preset selected. Select a preset to delete.") },
        { "   ", notice ("Delete Preset", "No preset selected. Select a preset to delete.") },
        { "Factory/Default", notice ("Delete Preset", "Factory presets cannot be deleted.") },
        { "Other/Thing", notice ("Delete Preset", "Factory presets cannot be deleted.") },
        { "User/Mine",
          Shown { "Delete Preset", "Are you sure you want to permanently delete\n\"Mine\"?", "DELETE", "CANCEL" } },
        { "Loose",
          Shown { "Delete Preset", "Are you sure you want to permanently delete\n\"Loose\"?", "DELETE", "CANCEL" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.activeKey);
        setActiveKey (c.activeKey);
        editor->deleteCurrentPreset();
        EXPECT_EQ (shown(), c.firstDialog);
        // Code 0 runs the cancel handler whether or not that button is shown.
        answer (0);
        settle();
    }
}

TEST_F (PresetFlows, ConfirmedDeleteRemovesOnlyTheUserFileTheKeyNames)
{
    struct Case
    {
        const char* name;
        const char* activeKey;
        std::vector<const char*> filesBefore; // relative to the preset root
        std::vector<const char*> filesAfter;
        std::optional<Shown> notice; // shown after DELETE; none: the slot falls back to the default
    };
    // After DELETE, either a notice comes up and the slot keeps its key, or there is no notice and
    // the slot falls back to Factory/Default; a User key whose file is already gone still falls
    // back.
    const Case cases[] = {
        { "user preset", "User/Mine", { "User/Mine", "User/Other" }, { "User/Other" }, std::nullopt },
        { "user preset in a sub-folder", "User/Sub/Deep", { "User/Sub/Deep" }, {}, std::nullopt },
        { "file already gone", "User/Gone", { "User/Other" }, { "User/Other" }, std::nullopt },
        // a bare key names the loose file in the root, never the user preset of the same name
        { "loose preset beside a user preset",
          "Twin",
          { "Twin", "User/Twin" },
          { "Twin", "User/Twin" },
          notice ("Delete Preset", couldNotDelete) },
        { "loose preset only", "Loose", { "Loose" }, { "Loose" }, notice ("Delete Preset", couldNotDelete) },
        // found by use: the slot shows and loads "User/Twin" through the bare key, so a fall back
        // would report a delete that removed nothing
        { "gone loose preset beside a user preset",
          "Twin",
          { "User/Twin" },
          { "User/Twin" },
          notice ("Delete Preset", couldNotDelete) },
        { "key in another letter case than its file",
          "User/mine",
          { "User/Mine" },
          { "User/Mine" },
          notice ("Delete Preset", couldNotDelete) },
        { "presets differing only in letter case",
          "User/kick",
          { "User/Kick", "User/kick" },
          { "User/Kick" },
          std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        store.userFolder.deleteRecursively();
        // Only .vrk files directly in the root are removed here; the user folder was removed on
        // the line above.
        for (const auto& f : store.presetRoot.findChildFiles (juce::File::findFiles, false, "*.vrk"))
            f.deleteFile();
        for (auto* relative : c.filesBefore)
            writePreset (store.presetRoot.getChildFile (juce::String (relative) + ".vrk"), 0.0f);
        setActiveKey (c.activeKey);

        editor->deleteCurrentPreset();
        answer (1);

        EXPECT_EQ (shown(), c.notice);
        for (auto* relative : c.filesBefore)
        {
            // A file must still exist exactly when it is listed in filesAfter.
            const bool kept = std::find_if (c.filesAfter.begin(), c.filesAfter.end(),
                                            [relative] (const char* f) { return juce::String (f) == relative; })
                              != c.filesAfter.end();
            EXPECT_EQ (store.presetRoot.getChildFile (juce::String (relative) + ".vrk").existsAsFile(), kept)
                << relative;
        }
        EXPECT_EQ (activeKey(), c.notice.has_value() ? juce::String (c.activeKey) : juce::String ("Factory/Default"));

        // A notice is dismissed before settling, so no dialog is carried into the next case.
        if (c.notice.has_value())
            answer (1);
        settle();
    }
}

TEST_F (PresetFlows, TheDeleteAnswerRereadsTheActiveKey)
{
    writePreset (userFile ("Mine"), 0.0f);
    setActiveKey ("User/Mine");
    editor->deleteCurrentPreset();

    // While the question is open the slot moves on to a factory preset.
    setActiveKey ("Factory/Default");
    // OK rereads the slot, finds a factory key and closes without deleting anything or showing a
    // notice.
    answer (1);

    EXPECT_EQ (openDialogs(), 0);
    EXPECT_TRUE (userFile ("Mine").existsAsFile());
    EXPECT_EQ (activeKey(), "Factory/Default");
}

TEST_F (PresetFlows, ADialogAnsweredAfterTheEditorHasGoneDoesNothing)
{
    writePreset (userFile ("Mine"), 0.0f);
    setActiveKey ("User/Mine");
    editor->deleteCurrentPreset();
    // The OK handler is copied out of the dialog while the editor still exists; the copy is called
    // after the editor and its dialogs have been destroyed.
    auto press = open<VrkDialog::ConfirmContent>()->okButton.onClick;

    editor.reset();
    press();
    EXPECT_TRUE (userFile ("Mine").existsAsFile());
}

//==============================================================================
// Each dialog of the flows as it stands over the dimmed editor.
TEST_F (PresetFlows, EachDialogLooksRight)
{
    // A user preset for the overwrite and delete questions, and a loose root preset for the
    // refused delete.
    writePreset (userFile ("Warm Hug"), 0.0f);
    writePreset (rootFile ("Loose Take"), 0.0f);

    struct Case
    {
        const char* snapshot;
        std::function<void (PresetFlows&)> show;
    };
    const Case cases[] = {
        { "FlowNamePrompt",
          [] (PresetFlows& t) {
              t.setActiveKey ("Factory/Default");
              t.editor->showSavePresetDialog();
          } },
        { "FlowInvalidName",
          [] (PresetFlows& t) {
              t.editor->showSavePresetDialog();
              t.enterName ("  ");
          } },
        { "FlowOverwrite",
          [] (PresetFlows& t) {
              t.editor->showSavePresetDialog();
              t.enterName ("Warm Hug");
          } },
        { "FlowNoPresetSelected",
          [] (PresetFlows& t) {
              t.setActiveKey ({});
              t.editor->deleteCurrentPreset();
          } },
        { "FlowFactoryNotDeleted",
          [] (PresetFlows& t) {
              t.setActiveKey ("Factory/Default");
              t.editor->deleteCurrentPreset();
          } },
        { "FlowDeleteQuestion",
          [] (PresetFlows& t) {
              t.setActiveKey ("User/Warm Hug");
              t.editor->deleteCurrentPreset();
          } },
        { "FlowNotDeleted",
          [] (PresetFlows& t) {
              t.setActiveKey ("Loose Take");
              t.editor->deleteCurrentPreset();
              t.answer (1);
          } },
        { "FlowNotSaved",
          [] (PresetFlows& t) {
              t.store.userFolder.deleteRecursively();
              t.store.userFolder.replaceWithText ("not a folder");
              t.setActiveKey ("Factory/Default");
              t.editor->showSavePresetDialog();
              t.enterName ("Bus");
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.snapshot);
        c.show (*this);
        // Settling first removes any prompt still fading under a later dialog, so the picture
        // shows one dialog.
        settle();
        auto* host = openHost();
        ASSERT_NE (host, nullptr);
        // Waits for the host's own transition to end, so the picture is taken at rest.
        ASSERT_TRUE (pumpUntil ([host] { return ! host->isTransitionRunning(); }));

        // The content's area with a 16 pixel margin, cut from a paint of the whole editor so that
        // the dimmed backdrop around the dialog is included.
        const auto area = host->getDialogContent()->getBoundsInParent().expanded (16);
        const auto image = paintComponent (*editor).getClippedImage (area);
        // Compared against the stored reference image named by the case.
        EXPECT_TRUE (matchesReference (image, c.snapshot, { 2, 40 }));

        // Escape closes each dialog before the next case, and settle lets it leave the stack.
        host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        settle();
    }
}
} // namespace
