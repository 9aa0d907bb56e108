// The AAX automation hooks without a window: the modifier rule, tagging, the shield's place and
// size, and which parameter a point inside the editor belongs to.

#include "support/AutomationEditorFixture.h"
#include "support/ComponentSnapshots.h"
#include "uikit/aax/AaxModifierState.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;
using vrkAaxAutomation::PhysicalKeys;

// The table sets the rule. A left click with ctrl and at least one Windows key gives 1, and adding
// alt gives 2. Shift, a right or middle button, or a missing ctrl or Windows key gives 0.
TEST (AaxModifierState, OnlyCtrlWithAWindowsKeyArmsAnAutomationClick)
{
    struct Case
    {
        const char* name;
        PhysicalKeys keys;
        int expected;
    };

    // Every set this builds has the left button down, so the cases differ only in modifiers and
    // extra buttons.
    auto keys = [] (bool ctrl, bool shift, bool alt, bool leftWin, bool rightWin, bool rightButton, bool middleButton) {
        PhysicalKeys k;
        k.ctrl = ctrl;
        k.shift = shift;
        k.alt = alt;
        k.leftWindows = leftWin;
        k.rightWindows = rightWin;
        k.leftButton = true;
        k.rightButton = rightButton;
        k.middleButton = middleButton;
        return k;
    };

    // Adding shift to "ctrl + windows + alt" drops the result from 2 to 0, so shift cancels the
    // alt form as well as the plain one.
    const Case cases[] = {
        { "nothing held", keys (false, false, false, false, false, false, false), 0 },
        { "ctrl", keys (true, false, false, false, false, false, false), 0 },
        { "left windows", keys (false, false, false, true, false, false, false), 0 },
        { "ctrl + left windows", keys (true, false, false, true, false, false, false), 1 },
        { "ctrl + right windows", keys (true, false, false, false, true, false, false), 1 },
        { "ctrl + both windows", keys (true, false, false, true, true, false, false), 1 },
        { "ctrl + windows + alt", keys (true, false, true, true, false, false, false), 2 },
        { "ctrl + windows + shift", keys (true, true, false, true, false, false, false), 0 },
        { "ctrl + windows + alt + shift", keys (true, true, true, true, false, false, false), 0 },
        { "ctrl + windows, right button", keys (true, false, false, true, false, true, false), 0 },
        { "ctrl + windows, middle button", keys (true, false, false, true, false, false, true), 0 },
        { "alt + windows", keys (false, false, true, true, false, false, false), 0 },
    };

    // The case name is streamed into the failure message, so a mismatch names its row.
    for (const auto& c : cases)
        EXPECT_EQ (vrkAaxAutomation::aaxModifierState (c.keys), c.expected) << c.name;
}

// While the ScopedPhysicalKeys lives, the argument-free aaxModifierState reads its keys. Changing
// held.keys.alt therefore moves the result from 1 to 2 without building anything new. Once it
// leaves scope, the platform reader answers again.
TEST (AaxModifierState, ReadsThePhysicalKeysThroughTheInstalledReader)
{
    {
        ScopedPhysicalKeys held (automationClickKeys());
        EXPECT_EQ (vrkAaxAutomation::aaxModifierState(), 1);
        held.keys.alt = true;
        EXPECT_EQ (vrkAaxAutomation::aaxModifierState(), 2);
    }

    // This platform's own reader knows no Windows key.
    EXPECT_EQ (vrkAaxAutomation::aaxModifierState(), 0);
}

// Under VST3, and under no wrapper at all, the editor gets no shield, no tag and no index. The
// point (300, 60) still reaches the slider itself.
TEST (AaxAutomation, InertUnderOtherWrappers)
{
    for (const auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_Undefined })
    {
        // The wrapper type is printed as an int, so a failure shows which pass of the loop it came
        // from.
        SCOPED_TRACE ((int) type);
        auto processor = makeProcessorAs (type);
        AutomationEditorFixture editor (*processor);
        // The automation keys are held, so the inert result cannot come from a missing modifier.
        ScopedPhysicalKeys held (automationClickKeys());

        EXPECT_EQ (editor.getGestureShield(), nullptr);
        EXPECT_FALSE (editor.ceiling.getProperties().contains (vrkAaxAutomation::parameterPropertyId()));
        EXPECT_EQ (editor.getControlParameterIndex (editor.ceiling), -1);
        EXPECT_EQ (editor.getControlParameterIndex (editor), -1);
        EXPECT_EQ (editor.getComponentAt (300, 60), &editor.ceiling);
    }
}

// Under AAX, building the editor tags each control with the index that its parameter identifier
// has in the processor.
TEST (AaxAutomation, TagsAutomatableParametersWithTheirIndexUnderAax)
{
    auto processor = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
    AutomationEditorFixture editor (*processor);
    const auto& id = vrkAaxAutomation::parameterPropertyId();

    // The property's name is pinned as text, so renaming it fails here.
    EXPECT_EQ (id.toString(), "vrkAaxAutomationParameter");
    EXPECT_EQ ((int) editor.ceiling.getProperties()[id], parameterIndexOf (*processor, "clampCeilDb"));
    EXPECT_EQ ((int) editor.warm.getProperties()[id], parameterIndexOf (*processor, "warm"));

    // An unknown identifier takes away an earlier tag.
    vrkAaxAutomation::tagParameterControl (editor.ceiling, processor->apvts, "noSuchParameter");
    // Tagging with an unknown identifier removes the property rather than keeping the old index.
    EXPECT_FALSE (editor.ceiling.getProperties().contains (id));
}

// The shield must stay the last child even after later additions, and it must follow the editor's
// size. It must also stay out of keyboard focus and accessibility.
TEST (AaxAutomation, ShieldStaysOnTopAndCoversTheEditor)
{
    auto processor = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
    AutomationEditorFixture editor (*processor);
    auto* shield = editor.getGestureShield();
    ASSERT_NE (shield, nullptr);

    // The last child is the frontmost one, so it is hit-tested before every sibling.
    EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), shield);
    EXPECT_EQ (shield->getBounds(), juce::Rectangle<int> (0, 0, 800, 480));
    EXPECT_TRUE (shield->isVisible());
    EXPECT_FALSE (shield->getWantsKeyboardFocus());
    EXPECT_FALSE (shield->getMouseClickGrabsKeyboardFocus());
    EXPECT_FALSE (shield->isAccessible());

    // A child added after construction would normally sit on top. The expectation is that the
    // shield is still frontmost afterwards.
    juce::Component overlay;
    editor.addAndMakeVisible (overlay);
    EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), shield);

    // Resizing the editor resizes the shield to the same bounds, here from 800 x 480 to 600 x 360.
    editor.setSize (600, 360);
    EXPECT_EQ (shield->getBounds(), juce::Rectangle<int> (0, 0, 600, 360));
    // The overlay is declared after the editor, so it is destroyed first. It is taken out of the
    // editor before that happens.
    editor.removeChildComponent (&overlay);
}

// The cases show the rules. A label on the slider counts as the slider, a text field does not
// count, and a control in a disabled panel is not found. Each half of the gain pair gives its own
// parameter.
TEST (AaxAutomation, FindsTheParameterControlUnderAPoint)
{
    auto processor = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
    AutomationEditorFixture editor (*processor);
    auto& shield = *editor.getGestureShield();

    struct Case
    {
        const char* where;
        juce::Point<int> point;
        bool found;
        int index;
    };

    // "tag without such a parameter" expects found with index -1, so found and index are two
    // separate answers.
    const Case cases[] = {
        { "slider", { 300, 60 }, true, parameterIndexOf (*processor, "clampCeilDb") },
        { "label on the slider", { 60, 60 }, true, parameterIndexOf (*processor, "clampCeilDb") },
        { "text field", { 60, 130 }, false, -1 },
        { "toggle in a disabled panel", { 440, 80 }, false, -1 },
        { "left of the gain pair", { 60, 220 }, true, parameterIndexOf (*processor, "inGainDb") },
        { "right of the gain pair", { 200, 220 }, true, parameterIndexOf (*processor, "outGainDb") },
        { "tag without such a parameter", { 420, 220 }, true, -1 },
        { "empty editor", { 700, 400 }, false, -1 },
        { "outside", { 900, 600 }, false, -1 },
    };

    for (const auto& c : cases)
    {
        const auto hit = shield.findParameterAt (c.point);
        EXPECT_EQ (hit.found, c.found) << c.where;
        EXPECT_EQ (hit.index, c.index) << c.where;
    }

    // Enabling the panel makes its toggle findable. Disabling the toggle itself hides it again, so
    // both the control's own enablement and its parent's count.
    editor.panel.setEnabled (true);
    EXPECT_EQ (shield.findParameterAt ({ 440, 80 }).index, parameterIndexOf (*processor, "warm"));
    editor.warm.setEnabled (false);
    EXPECT_FALSE (shield.findParameterAt ({ 440, 80 }).found);
}

// With the automation keys held, hitTest claims only points over a parameter control. Elsewhere it
// returns false, so getComponentAt falls through to the control beneath.
TEST (AaxAutomation, ShieldClaimsOnlyAutomationClicksOnParameterControls)
{
    auto processor = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
    AutomationEditorFixture editor (*processor);
    auto& shield = *editor.getGestureShield();
    ScopedPhysicalKeys held (automationClickKeys());

    EXPECT_TRUE (shield.hitTest (300, 60));
    EXPECT_EQ (editor.getComponentAt (300, 60), &shield);
    EXPECT_FALSE (shield.hitTest (60, 130)); // text field
    EXPECT_FALSE (shield.hitTest (700, 400)); // nothing there
    EXPECT_EQ (editor.getComponentAt (60, 130), &editor.releaseField);

    // Alt keeps the claim (state 2). Shift then drops it, and the slider underneath receives the
    // point.
    held.keys.alt = true;
    EXPECT_TRUE (shield.hitTest (300, 60));

    held.keys.shift = true;
    EXPECT_FALSE (shield.hitTest (300, 60));
    EXPECT_EQ (editor.getComponentAt (300, 60), &editor.ceiling);
    held.keys.shift = false;

    held.keys.rightButton = true;
    EXPECT_FALSE (shield.hitTest (300, 60));
    held.keys.rightButton = false;

    // With the left button released, the held keys alone claim nothing.
    held.keys.leftButton = false; // hovering with the keys held
    EXPECT_FALSE (shield.hitTest (300, 60));
    held.keys.leftButton = true;

    // While a modal component is up, the shield does not claim. Exiting the modal state completes
    // through the message loop, so the test pumps until no modal component is left before checking
    // again.
    juce::Component modal;
    modal.enterModalState (false);
    EXPECT_FALSE (shield.hitTest (300, 60));
    modal.exitModalState (0);
    EXPECT_TRUE (pumpUntil ([&] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_TRUE (shield.hitTest (300, 60));
}

// mouseDown on the shield records the parameter under the click, and getControlParameterIndex on
// the shield returns it. Misses, other buttons and a missing ctrl all record -1.
TEST (AaxAutomation, ShieldRecordsTheClickedParameterForTheWrapper)
{
    auto processor = makeProcessorAs (juce::AudioProcessor::wrapperType_AAX);
    AutomationEditorFixture editor (*processor);
    auto& shield = *editor.getGestureShield();
    ScopedPhysicalKeys held (automationClickKeys());

    // The event is built by hand with the shield as both event and originator component and passed
    // straight to mouseDown, so no window or real pointer is needed.
    auto press = [&] (juce::Point<int> at, juce::ModifierKeys mods) {
        const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(), mods,
                                  juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                  juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                  juce::MouseInputSource::defaultTiltY, &shield, &shield, juce::Time::getCurrentTime(),
                                  at.toFloat(), juce::Time::getCurrentTime(), 1, false);
        shield.mouseDown (e);
        return editor.getControlParameterIndex (shield);
    };

    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    const auto ceilingIndex = parameterIndexOf (*processor, "clampCeilDb");

    EXPECT_EQ (press ({ 300, 60 }, left), ceilingIndex);
    EXPECT_EQ (press ({ 700, 400 }, left), -1);
    // A right button added to the left one records -1, and a middle button alone does too.
    EXPECT_EQ (press ({ 300, 60 }, left.withFlags (juce::ModifierKeys::rightButtonModifier)), -1);
    EXPECT_EQ (press ({ 300, 60 }, juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier)), -1);

    // The event's mods still carry ctrlModifier, yet the result is -1. The physical key reader
    // decides, not the event's modifiers.
    held.keys.ctrl = false;
    EXPECT_EQ (press ({ 300, 60 }, left), -1);

    // Only the shield answers for a recorded click.
    held.keys.ctrl = true;
    EXPECT_EQ (press ({ 300, 60 }, left), ceilingIndex);
    // After a recorded click, asking about the slider directly still gives -1.
    EXPECT_EQ (editor.getControlParameterIndex (editor.ceiling), -1);
}
} // namespace
