// Every text the editor draws comes from the embedded faces, or from installed fonts read through
// the checked stream: none goes to JUCE's own font list, which maps font files (one emptied in
// place later faults) and, the first time, opens every font of the system. Walked through in a
// fresh child process of this program, so that nothing was mapped before: the editor that
// createEditor makes, each panel, menu and dialog opened in turn, characters typed into the preset
// name (some the embedded faces lack) and the tooltip, the whole editor painted after each step.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ChildProcessCase.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorAtRest.h"
#include "support/MappedFontFiles.h"
#include "support/WrappedEditorFixture.h"
#include "uikit/dialog/ConfirmContent.h"
#include "uikit/dialog/EmbeddedDialogHost.h"
#include "uikit/dialog/PresetNameContent.h"
#include "uikit/rescale/Editor.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace murok::test;

// The dialog on top of the editor's stack, or null.
juce::Component* topDialog (MuROKAudioProcessorEditor& editor)
{
    for (auto it = editor.dialogStack.rbegin(); it != editor.dialogStack.rend(); ++it)
        if (auto* host = dynamic_cast<VrkDialog::EmbeddedDialogHost*> (it->get());
            host != nullptr && ! host->isClosing())
            return host->getDialogContent();

    return nullptr;
}

// Empty, or what went wrong.
juce::String walkThroughTheEditor()
{
    MuROKAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> made (processor.createEditor());
    auto* wrapper = dynamic_cast<vrkRescale::Editor*> (made.get());

    if (wrapper == nullptr)
        return "createEditor does not make the rescale wrapper";

    auto& editor = dynamic_cast<MuROKAudioProcessorEditor&> (wrapper->getWrappedEditor());
    std::unique_ptr<juce::TooltipWindow> tooltips;
    // Headless, the wrapper waits for ever for a host to show the size it asked for, and opens no
    // menu meanwhile: the size menu is opened on a surface of its own, made as createEditor makes the
    // wrapper's, around a stand-in editor.
    vrkRescale::Surface sizeMenuSurface (std::make_unique<WrappedEditorFixture> (processor), "muROK",
                                         VrkUI::montserratMediumFont (18.0f), [] (int, int) {});
    sizeMenuSurface.setBounds (0, 0, 800, 480);
    // Typed into the preset name: Latin, accented, CJK (from an installed font) and an emoji (in no
    // installed font here: the box).
    const juce::String typed = juce::String::fromUTF8 ("Ab \xc3\xa9\xe4\xb8\xad\xe6\x96\x87\xf0\x9f\x98\x80");

    struct Step
    {
        const char* name;
        std::function<void()> act;
        // What the step opened, once it shows (null until then). Headless, a callout lasts only
        // until the loop runs, so it is painted as soon as it shows.
        std::function<juce::Component*()> opened;
    };

    auto nameDialog = [&] { return dynamic_cast<VrkDialog::PresetNameContent*> (topDialog (editor)); };
    auto ifShown = [] (juce::Component* c) { return c != nullptr && c->isVisible() ? c : nullptr; };

    const Step steps[] {
        { "opening the editor", [] {}, [&] { return wrapper; } },
        { "opening the side panel", [&] { editor.sidePanelButton.triggerClick(); },
          [&] { return ifShown (&editor.sidePanel); } },
        { "opening the developer panel",
          [&] {
              editor.developerPanelVisible = true;
              editor.updateDeveloperPanelVisibility();
          },
          [&] { return ifShown (&editor.developerPanel); } },
        { "opening the info panel", [&] { editor.infoToggleButton.triggerClick(); },
          [&] { return ifShown (&editor.infoPanel); } },
        { "closing the info panel", [&] { editor.infoDismissLayer.onClick(); },
          [&] { return editor.infoPanel.isVisible() ? nullptr : wrapper; } },
        { "opening the preset menu", [&] { editor.showPresetBrowser(); },
          [&] { return ifShown (editor.presetBrowser.getComponent()); } },
        { "opening the A/B state menu", [&] { editor.showStateMenu (0, editor.slotAButton); },
          [&] { return ifShown (editor.stateMenuCallout.getComponent()); } },
        { "opening the interface size menu",
          [&] {
              editor.dismissStateMenu();
              sizeMenuSurface.showMenu();
          },
          [&] { return ifShown (sizeMenuSurface.getMenuBox()); } },
        { "opening the save dialog",
          [&] {
              sizeMenuSurface.closeMenuNow();
              editor.showSavePresetDialog();
          },
          [&] { return ifShown (nameDialog()); } },
        { "typing into the preset name",
          [&] {
              if (auto* dialog = nameDialog())
              {
                  dialog->textEditor.selectAll();

                  for (auto c = typed.getCharPointer(); ! c.isEmpty();)
                  {
                      const auto character = c.getAndAdvance();
                      dialog->textEditor.keyPressed (juce::KeyPress ((int) character, {}, character));
                  }
              }
          },
          [&] {
              return nameDialog() != nullptr && nameDialog()->textEditor.getText() == typed ? nameDialog() : nullptr;
          } },
        { "opening a question",
          [&] {
              if (auto* dialog = nameDialog())
                  dialog->cancelButton.onClick();

              editor.showConfirmDialog ("Delete Preset", "Delete " + typed + "?", "DELETE", "CANCEL", [] (int) {});
          },
          [&] { return ifShown (dynamic_cast<VrkDialog::ConfirmContent*> (topDialog (editor))); } },
        { "showing the size button's tooltip",
          [&] {
              // As the wrapper makes its own: a child of it.
              tooltips = std::make_unique<juce::TooltipWindow> (wrapper);
              auto& button = wrapper->getSurface().getResizeButton();
              tooltips->displayTip (button.getScreenBounds().getCentre(), button.getTooltip());
          },
          [&] { return tooltips->getWidth() > 0 ? ifShown (tooltips.get()) : nullptr; } },
    };

    for (const auto& step : steps)
    {
        step.act();
        juce::Component* opened = nullptr;

        if (! pumpUntil ([&] { return (opened = step.opened()) != nullptr; }))
            return juce::String (step.name) + ": not shown";

        // What opened (even while it fades in), then the whole editor once it has settled.
        paintImage (opened->getWidth(), opened->getHeight(), 1.0f,
                    [opened] (juce::Graphics& g) { opened->paintEntireComponent (g, true); });

        if (! settleEditor (processor, editor))
            return juce::String (step.name) + ": the editor does not settle";

        paintComponent (*wrapper);

        if (const auto mapped = describeMappedFontFiles(); ! mapped.empty())
            return juce::String (step.name) + ": " + juce::String (mapped);
    }

    tooltips.reset();
    return {};
}

TEST (EditorMapsNoFontFile, OpeningEveryPanelMenuDialogAndTooltipAndTypingMapsNoFontFile)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT (endChildCase (walkThroughTheEditor()), testing::ExitedWithCode (0), "");
}
} // namespace
