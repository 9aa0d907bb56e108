#pragma once

// The product editor on the desktop in a window of its own, with the window's keyboard focus
// settled before a test types.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "support/FocusWaits.h"

#include <gtest/gtest.h>

namespace murok::test
{
class EditorInAWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        editor.setTopLeftPosition (50, 50);
        editor.addToDesktop (0);
        editor.setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return editor.isShowing(); }));
        peer = editor.getPeer();
        ASSERT_NE (peer, nullptr);
        waitForTheWindowsFocus();
    }

    void TearDown() override { editor.removeFromDesktop(); }

    // A test that types goes on only once the focus has stayed on its target (support/FocusWaits.h).
    void holdFocusOn (juce::Component& target)
    {
        if (! holdKeyboardFocus (target))
            FAIL() << "the focus does not stay on the target";
    }

    void waitForTheWindowsFocus()
    {
        ASSERT_TRUE (takeWindowFocus (*peer));
        holdFocusOn (editor);
    }

    MuROKAudioProcessor processor;
    MuROKAudioProcessorEditor editor { processor };
    juce::ComponentPeer* peer = nullptr;
};
} // namespace murok::test
