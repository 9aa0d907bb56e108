// A value typed into a level slider's capsule, in the editor as a host shows it (inside the
// rescale wrapper): once the capsule closes, by Return or by Escape, the keyboard focus is back
// on the editor, so its shortcuts work without another click.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "support/FocusWaits.h"
#include "uikit/rescale/Editor.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;

// The editor as processor.createEditor builds it, the product editor inside the rescale wrapper,
// put on the desktop so the X server gives it a peer and window focus.
struct LevelEntryInTheHostsWindow : testing::Test
{
    void SetUp() override
    {
        window->setTopLeftPosition (50, 50);
        window->addToDesktop (0);
        window->setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return window->isShowing(); }));
        peer = window->getPeer();
        // The window's focus arrives from the X server and lands on the product editor.
        ASSERT_TRUE (takeWindowFocus (*peer));
        ASSERT_TRUE (holdKeyboardFocus (editor()));
        ASSERT_TRUE (editor().hasKeyboardFocus (false));
    }

    void TearDown() override { window->removeFromDesktop(); }

    MuROKAudioProcessorEditor& editor()
    {
        // Relies on createEditor returning a vrkRescale::Editor whose wrapped editor is a
        // MuROKAudioProcessorEditor; both casts are unchecked.
        return static_cast<MuROKAudioProcessorEditor&> (static_cast<vrkRescale::Editor&> (*window).getWrappedEditor());
    }

    void mouse (juce::Point<int> at, bool down)
    {
        // The timestamp moves 30 ms before each event, so two press and release pairs read as one
        // double click.
        time += 30;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(),
                                down ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys::noModifiers,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                time);
    }

    void press (const juce::KeyPress& key)
    {
        peer->handleKeyPress (key);
        ASSERT_TRUE (pumpPostedMessages()); // the field's posted key callbacks
    }

    // Declared before `window`, so the processor is built before the editor it creates and
    // destroyed after it.
    MuROKAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> window { processor.createEditor() };
    juce::ComponentPeer* peer = nullptr;
    juce::int64 time = juce::Time::currentTimeMillis();
};

TEST_F (LevelEntryInTheHostsWindow, ShortcutsWorkAgainOnceTheEntryCloses)
{
    struct Case
    {
        const char* name;
        InteractiveSlider& slider;
        juce::KeyPress closingKey;
    };

    const Case cases[] = {
        { "IN, Return", editor().inGainSlider, juce::KeyPress (juce::KeyPress::returnKey) },
        { "CLAMP, Escape", editor().clampSlider, juce::KeyPress (juce::KeyPress::escapeKey) },
        { "OUT, Return", editor().outGainSlider, juce::KeyPress (juce::KeyPress::returnKey) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto onSlider = c.slider.getBounds().getCentre();
        // Two press and release pairs at the slider's centre make the double click that opens its
        // capsule.
        for (const bool down : { true, false, true, false })
            mouse (onSlider, down);
        ASSERT_TRUE (pumpUntil ([&c] { return c.slider.getCapsule() != nullptr; }));

        auto* capsule = c.slider.getCapsule();
        ASSERT_NE (capsule, nullptr);
        ASSERT_TRUE (pumpUntil ([capsule] { return capsule->getTextEditor().hasKeyboardFocus (false); }));

        // A digit in the field gives Return something to commit; Escape in the CLAMP case closes
        // with it unused.
        press (juce::KeyPress ('3', {}, '3'));
        press (c.closingKey);
        ASSERT_TRUE (pumpUntil ([&c] { return c.slider.getCapsule() == nullptr; }));
        ASSERT_TRUE (pumpUntil ([this] { return editor().hasKeyboardFocus (false); })); // handed back

        EXPECT_TRUE (editor().hasKeyboardFocus (false));
        // The A key toggles the slot, and each iteration toggles it again, so the check compares
        // with the state just before rather than a fixed slot.
        const bool wasA = processor.isStateA.load();
        press (juce::KeyPress ('A', {}, 'a'));
        EXPECT_NE (processor.isStateA.load(), wasA) << "the A key did nothing";
    }
}
} // namespace
