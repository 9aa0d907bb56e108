#pragma once

// The product editor on the desktop in a window of its own, with the window's keyboard focus
// settled before a test types.

#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"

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

    // The window's focus arrives from the X server as events, which JUCE turns into a focus change
    // of its own (to the window's last focused component, or the editor) whenever it handles them.
    // A test that types goes on only once the focus has stayed on its target for a while.
    void holdFocusOn (juce::Component& target)
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            target.grabKeyboardFocus();
            pumpMessages (150);
            if (target.hasKeyboardFocus (false))
                return;
        }
        FAIL() << "the focus does not stay on the target";
    }

    void waitForTheWindowsFocus()
    {
        peer->grabFocus();
        ASSERT_TRUE (pumpUntil ([this] { return peer->isFocused(); }));
        holdFocusOn (editor);
    }

    MuROKAudioProcessor processor;
    MuROKAudioProcessorEditor editor { processor };
    juce::ComponentPeer* peer = nullptr;
};
} // namespace murok::test
