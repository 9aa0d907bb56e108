// The side, developer and info panels: opening and closing, the mode buttons setting their
// parameters inside change gestures, the developer values reaching the processor, and the links.

#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorAtRest.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;
namespace ids = murok::ids;

// Records the host's view of parameter changes: gestures and values, in order.
struct HostRecorder : juce::AudioProcessorListener
{
    // Each entry reads "begin", "set" or "end" followed by the parameter's name. The mode test
    // clears this list before every click, so its checks see only the events of that one click.
    juce::StringArray events;

    // The host reports a parameter by its index in the processor's parameter list, and the name is
    // looked up there, cut to 64 characters. The value is not recorded because the tests read it
    // from the parameter state instead.
    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float) override
    {
        events.add ("set " + p->getParameters()[index]->getName (64));
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int index) override
    {
        events.add ("begin " + p->getParameters()[index]->getName (64));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int index) override
    {
        events.add ("end " + p->getParameters()[index]->getName (64));
    }
    // Left empty: the tests look only at per-parameter events, not at whole-processor change
    // notices.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

// Every mode at its first value when the window opens.
MuROKAudioProcessor& withModesAtZero (MuROKAudioProcessor& p)
{
    // Sets the limiter mode, the mode and the link mode to 0 before the editor exists, so captions
    // and click cycles start from a known value. Returning p lets this run inside the editor
    // member's initialiser.
    for (auto* id : { ids::safeLimiterMode, ids::mode, ids::clampLinkMode })
        setParameter (p, id, 0.0f);
    return p;
}

// The processor is declared before the editor, so it is built first and destroyed last; the editor
// holds a reference to it.
struct EditorPanelsTest : testing::Test
{
    MuROKAudioProcessor processor;
    std::unique_ptr<MuROKAudioProcessorEditor> editor =
        std::make_unique<MuROKAudioProcessorEditor> (withModesAtZero (processor));

    // triggerClick posts the click as a message rather than handling it at once. settleEditor then
    // pumps until the editor has caught up; if it never does, the ASSERT returns from this helper
    // and the test fails.
    void click (juce::Button& b)
    {
        b.triggerClick();
        ASSERT_TRUE (settleEditor (processor, *editor));
    }

    // Reads the raw value, which for these choice parameters is the choice index, and truncates it
    // to int.
    int choice (const char* id) { return (int) processor.apvts.getRawParameterValue (id)->load(); }
};

TEST_F (EditorPanelsTest, PlusOpensAndClosesTheSidePanel)
{
    EXPECT_FALSE (editor->sidePanel.isVisible());
    click (editor->sidePanelButton);
    EXPECT_TRUE (editor->sidePanel.isVisible());
    EXPECT_EQ (editor->sidePanelButton.getButtonText(), "-");
    click (editor->sidePanelButton);
    EXPECT_FALSE (editor->sidePanel.isVisible());
    EXPECT_EQ (editor->sidePanelButton.getButtonText(), "+");
}

// The dismiss layer covers the whole editor, so its hit-test coordinates are editor coordinates.
TEST_F (EditorPanelsTest, InfoPanelOpensWithItsDismissLayerAndClosesOnAClickOutside)
{
    click (editor->infoToggleButton);
    ASSERT_TRUE (editor->infoPanel.isVisible());
    EXPECT_TRUE (editor->infoDismissLayer.isVisible());
    EXPECT_EQ (editor->infoDismissLayer.getBounds(), editor->getLocalBounds());

    // Inside the panel the layer lets the click through; anywhere else it takes it.
    EXPECT_FALSE (editor->infoDismissLayer.hitTest (100, 200));
    // Point (100, 200) lies over the info panel and falls through; point (500, 200) lies outside
    // it and is caught.
    EXPECT_TRUE (editor->infoDismissLayer.hitTest (500, 200));

    // The info panel sits in front of the layer, the toggle area in front of both.
    auto order = [this] (juce::Component& c) { return editor->getIndexOfChildComponent (&c); };
    // A higher child index is painted later and is offered the mouse first, so it counts as being
    // in front.
    EXPECT_GT (order (editor->infoPanel), order (editor->infoDismissLayer));
    EXPECT_GT (order (editor->infoToggleButton), order (editor->infoPanel));

    // Calls the layer's handler directly instead of sending a mouse event.
    editor->infoDismissLayer.onClick();
    EXPECT_FALSE (editor->infoPanel.isVisible());
    EXPECT_FALSE (editor->infoDismissLayer.isVisible());
}

TEST_F (EditorPanelsTest, ModeButtonsSetTheirParametersInsideChangeGestures)
{
    HostRecorder recorder;
    processor.addListener (&recorder);

    // values are the choice indices expected after each successive click from 0, and captions are
    // the matching button text. For example, the limiter goes 0 → 1 "SAFE" → 2 "AGGRO" → 0 "OFF",
    // so three clicks bring it back to where it started.
    struct Case
    {
        BarButton* button;
        const char* id;
        std::vector<int> values;
        std::vector<juce::String> captions;
    };
    const Case cases[] = {
        { &editor->safeModeButton, ids::safeLimiterMode, { 1, 2, 0 }, { "SAFE", "AGGRO", "OFF" } },
        { &editor->modeButton, ids::mode, { 1, 0 }, { "VINTAGE", "MODERN" } },
        { &editor->linkModeButton, ids::clampLinkMode, { 1, 0 }, { "DUAL MONO", "STEREO" } },
    };

    for (const auto& c : cases)
    {
        for (size_t i = 0; i < c.values.size(); ++i)
        {
            recorder.events.clear();
            click (*c.button);
            EXPECT_EQ (choice (c.id), c.values[i]) << c.id;
            EXPECT_EQ (c.button->getButtonText(), c.captions[i]) << c.id;
            // A click must yield at least begin, set and end. Further events may come between the
            // set and the end, so only the first two events and the last one are checked.
            ASSERT_GE (recorder.events.size(), 3) << c.id;
            EXPECT_TRUE (recorder.events[0].startsWith ("begin")) << recorder.events.joinIntoString (", ");
            EXPECT_TRUE (recorder.events[1].startsWith ("set")) << recorder.events.joinIntoString (", ");
            EXPECT_TRUE (recorder.events[recorder.events.size() - 1].startsWith ("end"));
        }
    }

    processor.removeListener (&recorder);
}

// Starting from mode 0, successive clicks give SAFE, AGGRO and OFF, which is the order of fills
// below.
TEST_F (EditorPanelsTest, LimiterModeColoursFollowItsThreeStates)
{
    // SAFE pink with white caption, AGGRO white with pink caption, OFF dark with white caption:
    // painted, the centre pixel of the button's fill tells them apart.
    const juce::uint32 fills[] = { 0xFFEA7993, 0xFFFFFFFF, 0xFF2D2D2D };
    for (auto fill : fills)
    {
        click (editor->safeModeButton);
        const auto image = paintComponent (editor->safeModeButton);
        EXPECT_EQ (pixelAt (image, 6, 16).getARGB(), fill) << editor->safeModeButton.getButtonText();
    }
}

// This is a plain test without the fixture because the channel count must be set before the editor
// is constructed.
TEST (EditorPanelsMono, TheChannelModeButtonReadsMonoAndIgnoresClicks)
{
    MuROKAudioProcessor processor;
    ASSERT_TRUE (setChannels (processor, 1));
    // The link mode is set to 1 so the test can show two things: the caption reads MONO regardless
    // of it, and the ignored click leaves it at 1.
    setParameter (processor, ids::clampLinkMode, 1.0f);
    MuROKAudioProcessorEditor editor (processor);

    EXPECT_EQ (editor.linkModeButton.getButtonText(), "MONO");
    EXPECT_FALSE (editor.linkModeButton.isEnabled());
    EXPECT_FALSE (editor.linkModeButton.getToggleState());
    // Calling buttonClicked directly gets past the disabled button, so this checks that the
    // handler itself ignores the mono case.
    editor.buttonClicked (&editor.linkModeButton);
    EXPECT_EQ ((int) processor.apvts.getRawParameterValue (ids::clampLinkMode)->load(), 1);
}

// devStageOne steps 0 → 1 → 2 → 0. On pass i the value is (i + 1) % 3, so the captions read SOFT,
// ROUND, OFF in turn, and the toggle is lit for any value other than 0.
TEST_F (EditorPanelsTest, DeveloperButtonsCycleTheProcessorsDeveloperValues)
{
    const char* stageCaptions[] = { "ONE SOFT", "ONE ROUND", "ONE OFF" };
    for (int i = 0; i < 3; ++i)
    {
        editor->buttonClicked (&editor->stageOneButton);
        EXPECT_EQ (processor.devStageOne.load(), (i + 1) % 3);
        EXPECT_EQ (editor->stageOneButton.getButtonText(), stageCaptions[i]);
        EXPECT_EQ (editor->stageOneButton.getToggleState(), (i + 1) % 3 > 0);
    }

    editor->buttonClicked (&editor->stageTwoButton);
    EXPECT_EQ (processor.devStageTwo.load(), 1);
    EXPECT_EQ (editor->stageTwoButton.getButtonText(), "TWO SOFT");

    // The SV button has the inverted sense: devSvfOff 1 shows "OFF" with the toggle unlit, and 0
    // shows "SV TPT".
    editor->buttonClicked (&editor->svButton);
    EXPECT_EQ (processor.devSvfOff.load(), 1);
    EXPECT_EQ (editor->svButton.getButtonText(), "OFF");
    EXPECT_FALSE (editor->svButton.getToggleState());
    editor->buttonClicked (&editor->svButton);
    EXPECT_EQ (processor.devSvfOff.load(), 0);
    EXPECT_EQ (editor->svButton.getButtonText(), "SV TPT");
}

TEST_F (EditorPanelsTest, ManualAndWebsiteOpenOneFixedAddressEach)
{
    juce::StringArray opened;
    // Replacing openWebLink captures the addresses instead of opening them.
    editor->openWebLink = [&opened] (const juce::String& address) { opened.add (address); };

    editor->buttonClicked (&editor->manualButton);
    editor->buttonClicked (&editor->websiteButton);
    editor->buttonClicked (&editor->manualButton);

    ASSERT_EQ (opened.size(), 3);
    // The two manual clicks must give the same address and the website click a different one.
    EXPECT_EQ (opened[0], opened[2]);
    EXPECT_NE (opened[0], opened[1]);
    EXPECT_TRUE (opened[0].startsWith ("https://"));
    EXPECT_TRUE (opened[1].startsWith ("https://"));
}

TEST_F (EditorPanelsTest, ShortcutsButtonSwitchesThePreferenceAndShowsIt)
{
    // The shortcuts preference starts enabled. Only its lowest bit is compared below.
    ASSERT_TRUE (editor->shortcutsButton.getToggleState());
    editor->buttonClicked (&editor->shortcutsButton);
    EXPECT_EQ (processor.uiShortcutsEnabled.load() & 1, 0);
    EXPECT_FALSE (editor->shortcutsButton.getToggleState());
    editor->buttonClicked (&editor->shortcutsButton);
    EXPECT_EQ (processor.uiShortcutsEnabled.load() & 1, 1);
    EXPECT_TRUE (editor->shortcutsButton.getToggleState());
}

TEST_F (EditorPanelsTest, APressFlashFollowsTheClickedButtonIntoItsParent)
{
    // The flash is moved into the clicked button's parent and given the button's bounds in that
    // parent's coordinates. The safe-mode button lives in the side panel, while bypass sits
    // directly on the editor.
    editor->buttonClicked (&editor->safeModeButton);
    EXPECT_EQ (editor->pressFlash.getParentComponent(), &editor->sidePanel);
    EXPECT_EQ (editor->pressFlash.getBounds(), editor->safeModeButton.getBounds());
    editor->buttonClicked (&editor->bypassButton);
    EXPECT_EQ (editor->pressFlash.getParentComponent(), editor.get());
    EXPECT_EQ (editor->pressFlash.getBounds(), editor->bypassButton.getBounds());

    // The preset display opens its browser on the press, without a flash.
    editor->pressFlash.setBounds ({});
    editor->buttonClicked (&editor->presetDisplayButton);
    EXPECT_TRUE (editor->pressFlash.getBounds().isEmpty());
}
} // namespace
