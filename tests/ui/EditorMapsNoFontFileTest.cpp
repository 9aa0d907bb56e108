// Every text the editor draws comes from the embedded faces, or from installed fonts read through
// the checked stream: none goes to JUCE's own font list, which maps font files (one emptied in
// place later faults) and, the first time, opens every font of the system. Walked through in a
// fresh child process of this program, so that nothing was mapped before: the editor that
// createEditor makes, each panel, menu and dialog opened in turn, characters typed into the preset
// name (some the embedded faces lack) and the tooltip, the whole editor painted after each step.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorAtRest.h"
#include "support/MappedFontFiles.h"
#include "uikit/dialog/EmbeddedDialogHost.h"
#include "uikit/dialog/PresetNameContent.h"
#include "uikit/rescale/Editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
    // Typed into the preset name: Latin, accented, CJK (from an installed font) and an emoji (in no
    // installed font here: the box).
    const juce::String typed = juce::String::fromUTF8 ("Ab \xc3\xa9\xe4\xb8\xad\xe6\x96\x87\xf0\x9f\x98\x80");

    struct Step
    {
        const char* name;
        std::function<juce::String()> act; // empty, or what went wrong
    };

    const Step steps[] {
        { "opening the editor", [] { return juce::String(); } },
        { "opening the side panel",
          [&] {
              editor.sidePanelButton.triggerClick();
              return juce::String();
          } },
        { "opening the developer panel",
          [&] {
              editor.developerPanelVisible = true;
              editor.updateDeveloperPanelVisibility();
              return editor.developerPanel.isVisible() ? juce::String() : "the developer panel is hidden";
          } },
        { "opening the info panel",
          [&] {
              editor.infoToggleButton.triggerClick();
              return editor.infoPanel.isVisible() ? juce::String() : "the info panel is hidden";
          } },
        { "opening the preset menu",
          [&] {
              editor.infoDismissLayer.onClick();
              editor.showPresetBrowser();
              return editor.presetBrowser != nullptr ? juce::String() : "no preset menu";
          } },
        { "opening the A/B state menu",
          [&] {
              editor.showStateMenu (0, editor.slotAButton);
              return editor.stateMenuCallout != nullptr ? juce::String() : "no state menu";
          } },
        { "opening the interface size menu",
          [&] {
              editor.dismissStateMenu();
              wrapper->getSurface().showMenu();
              return juce::String();
          } },
        { "opening the save dialog",
          [&] {
              wrapper->getSurface().closeMenuNow();
              editor.showSavePresetDialog();
              return dynamic_cast<VrkDialog::PresetNameContent*> (topDialog (editor)) != nullptr ? juce::String()
                                                                                                 : "no save dialog";
          } },
        { "typing into the preset name",
          [&] {
              auto* dialog = dynamic_cast<VrkDialog::PresetNameContent*> (topDialog (editor));

              if (dialog == nullptr)
                  return juce::String ("no save dialog");

              dialog->textEditor.selectAll();

              for (auto c = typed.getCharPointer(); ! c.isEmpty();)
              {
                  const auto character = c.getAndAdvance();
                  dialog->textEditor.keyPressed (juce::KeyPress ((int) character, {}, character));
              }

              return dialog->textEditor.getText() == typed ? juce::String()
                                                           : "the field holds " + dialog->textEditor.getText();
          } },
        { "opening a question",
          [&] {
              if (auto* dialog = dynamic_cast<VrkDialog::PresetNameContent*> (topDialog (editor)))
                  dialog->cancelButton.onClick();

              editor.showConfirmDialog ("Delete Preset", "Delete " + typed + "?", "DELETE", "CANCEL", [] (int) {});
              return topDialog (editor) != nullptr ? juce::String() : "no question";
          } },
        { "showing a tooltip",
          [&] {
              // As the wrapper makes its own: a child of it.
              tooltips = std::make_unique<juce::TooltipWindow> (wrapper);
              auto& button = wrapper->getSurface().getResizeButton();
              const auto tip = button.getTooltip();

              if (tip.isEmpty())
                  return juce::String ("no tooltip on the size button");

              tooltips->displayTip (button.getScreenBounds().getCentre(), tip);
              return tooltips->isVisible() ? juce::String() : "the tooltip is hidden";
          } },
    };

    for (const auto& step : steps)
    {
        if (auto failure = step.act(); failure.isNotEmpty())
            return juce::String (step.name) + ": " + failure;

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

    EXPECT_EXIT (
        {
            const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
            const auto failure = walkThroughTheEditor();

            if (failure.isNotEmpty())
                std::fprintf (stderr, "%s\n", failure.toRawUTF8());

            // The child ends here, not back in main, which would remove its HOME.
            home.deleteRecursively();
            std::_Exit (failure.isEmpty() ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}
} // namespace
