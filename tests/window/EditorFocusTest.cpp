// The editor in a real window, where keyboard focus exists: turning bypass on while a value is
// being typed (with the side panel open) leaves the typing alone.

#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorAtRest.h"
#include "support/EditorWindowFixture.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

class EditorFocus : public EditorInAWindow
{};

TEST_F (EditorFocus, BypassBringsTheSidePanelForwardWithoutTakingTheTypingFocus)
{
    editor.sidePanelButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return editor.sidePanel.isVisible(); }));

    // A half-typed value in an entry field over the IN label, where a level slider's entry opens.
    juce::TextEditor field;
    field.setBounds (32, 412, 96, 32);
    editor.addAndMakeVisible (field);
    field.setText ("12", false);
    holdFocusOn (field);

    setParameter (processor, murok::ids::bypassOn, 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return editor.bypassShown; }));
    ASSERT_TRUE (settleEditor (processor, editor));

    EXPECT_TRUE (field.hasKeyboardFocus (false));
    EXPECT_EQ (field.getText(), "12");
    EXPECT_TRUE (editor.isTextEditorFocused());
    EXPECT_GT (editor.getIndexOfChildComponent (&editor.sidePanel),
               editor.getIndexOfChildComponent (&editor.bypassOverlay));

    editor.removeChildComponent (&field);
}
} // namespace
