// The product window as built: every control's place, caption, font and colours, the parameter
// bindings, and snapshots of the whole window in its main states.

#include "editor/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "engine/parameters/ParameterIds.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorAtRest.h"
#include "support/ProcessorDriving.h"
#include "uikit/aax/ParameterTag.h"
#include "uikit/rescale/Editor.h"
#include "uikit/rescale/SizeSettings.h"

#include <gtest/gtest.h>

namespace
{
using namespace murok::test;
using Editor = MuROKAudioProcessorEditor;

// Each test builds its own processor and an 800 by 480 product editor from it, at default
// parameter values.
struct EditorLayoutTest : testing::Test
{
    MuROKAudioProcessor processor;
    std::unique_ptr<Editor> editor = std::make_unique<Editor> (processor);
};

// One expected placement: a name for failure messages, plain function pointers that fetch the
// control and its expected parent from a given editor, and the bounds expected in that parent's
// coordinates.
struct Placed
{
    const char* name;
    juce::Component* (*component) (Editor&);
    juce::Component* (*parent) (Editor&);
    juce::Rectangle<int> bounds;
};

// Both macros expand to captureless lambdas, which convert to the plain function pointers the
// Placed and Captioned rows hold. MEMBER takes the address of an editor member, and EDITOR returns
// the editor itself.
#define MEMBER(m) [] (Editor& e) -> juce::Component* { return &e.m; }
#define EDITOR [] (Editor& e) -> juce::Component* { return &e; }

// Bounds are relative to the listed parent. For example, modeButton at (48, 24) inside sidePanel,
// which sits at (568, 72), lands at (616, 96) in the window.
const Placed layoutTable[] = {
    { "joinedUnderlay", MEMBER (joinedUnderlay), EDITOR, { 0, 0, 800, 480 } },
    { "gritLayer", [] (Editor& e) -> juce::Component* { return e.gritLayer.get(); }, EDITOR, { 0, 0, 800, 480 } },
    { "prevPresetButton", MEMBER (prevPresetButton), EDITOR, { 172, 15, 34, 34 } },
    { "presetDisplayButton", MEMBER (presetDisplayButton), EDITOR, { 206, 15, 324, 34 } },
    { "nextPresetButton", MEMBER (nextPresetButton), EDITOR, { 530, 15, 34, 34 } },
    { "slotAButton", MEMBER (slotAButton), EDITOR, { 576, 15, 34, 34 } },
    { "slotBButton", MEMBER (slotBButton), EDITOR, { 610, 15, 34, 34 } },
    { "sidePanelButton", MEMBER (sidePanelButton), EDITOR, { 656, 15, 34, 34 } },
    { "bypassButton", MEMBER (bypassButton), EDITOR, { 702, 15, 50, 34 } },
    { "sidePanel", MEMBER (sidePanel), EDITOR, { 568, 72, 224, 280 } },
    { "developerPanel", MEMBER (developerPanel), EDITOR, { 360, 164, 192, 192 } },
    { "modeButton", MEMBER (modeButton), MEMBER (sidePanel), { 48, 24, 128, 32 } },
    { "linkModeButton", MEMBER (linkModeButton), MEMBER (sidePanel), { 48, 64, 128, 32 } },
    { "safeModeButton", MEMBER (safeModeButton), MEMBER (sidePanel), { 48, 104, 128, 32 } },
    { "hpfKnob", MEMBER (hpfKnob), MEMBER (sidePanel), { 40, 148, 64, 64 } },
    { "lpfKnob", MEMBER (lpfKnob), MEMBER (sidePanel), { 120, 148, 64, 64 } },
    { "hpfLabel", MEMBER (hpfLabel), MEMBER (sidePanel), { 40, 220, 64, 16 } },
    { "lpfLabel", MEMBER (lpfLabel), MEMBER (sidePanel), { 120, 220, 64, 16 } },
    { "versionLabel", MEMBER (versionLabel), MEMBER (sidePanel), { 16, 248, 192, 16 } },
    { "stageOneButton", MEMBER (stageOneButton), MEMBER (developerPanel), { 32, 24, 128, 32 } },
    { "stageTwoButton", MEMBER (stageTwoButton), MEMBER (developerPanel), { 32, 64, 128, 32 } },
    { "svButton", MEMBER (svButton), MEMBER (developerPanel), { 32, 104, 128, 32 } },
    { "infoToggleButton", MEMBER (infoToggleButton), EDITOR, { 32, 0, 128, 64 } },
    { "infoPanel", MEMBER (infoPanel), EDITOR, { 8, 72, 240, 288 } },
    { "manualButton", MEMBER (manualButton), MEMBER (infoPanel), { 56, 152, 128, 32 } },
    { "websiteButton", MEMBER (websiteButton), MEMBER (infoPanel), { 56, 192, 128, 32 } },
    { "shortcutsButton", MEMBER (shortcutsButton), MEMBER (infoPanel), { 56, 232, 128, 32 } },
    { "inGainSlider", MEMBER (inGainSlider), EDITOR, { 41, 96, 72, 336 } },
    { "clampSlider", MEMBER (clampSlider), EDITOR, { 137, 96, 40, 336 } },
    { "outGainSlider", MEMBER (outGainSlider), EDITOR, { 201, 96, 72, 336 } },
    { "inLabel", MEMBER (inLabel), EDITOR, { 32, 412, 96, 32 } },
    { "clampLabel", MEMBER (clampLabel), EDITOR, { 112, 412, 96, 32 } },
    { "outLabel", MEMBER (outLabel), EDITOR, { 192, 412, 96, 32 } },
    { "releaseKnob", MEMBER (releaseKnob), EDITOR, { 312, 128, 96, 96 } },
    { "warmButton", MEMBER (warmButton), EDITOR, { 424, 128, 64, 32 } },
    { "claraButton", MEMBER (claraButton), EDITOR, { 504, 128, 64, 32 } },
    { "trafoButton", MEMBER (trafoButton), EDITOR, { 424, 176, 64, 32 } },
    { "tubeButton", MEMBER (tubeButton), EDITOR, { 504, 176, 64, 32 } },
    { "gritButton", MEMBER (gritButton), EDITOR, { 424, 224, 64, 32 } },
    { "fxButton", MEMBER (fxButton), EDITOR, { 504, 224, 64, 32 } },
    { "grBar", MEMBER (grBar), EDITOR, { 616, 128, 48, 272 } },
    { "ledBar", MEMBER (ledBar), EDITOR, { 696, 128, 48, 272 } },
    { "bypassOverlay", MEMBER (bypassOverlay), EDITOR, { 0, 64, 800, 416 } },
};

// The window size is checked first, since every row with the editor as parent is laid out against
// 800 by 480.
TEST_F (EditorLayoutTest, EveryControlSitsWhereTheLayoutPutsIt)
{
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 480);

    for (const auto& row : layoutTable)
    {
        // gritLayer is reached through a smart pointer, so its accessor is the only one in the
        // table that can return null; every other accessor returns a member's address.
        auto* c = row.component (*editor);
        ASSERT_NE (c, nullptr) << row.name;
        // The parent is compared as well as the bounds, because the same rectangle would mean a
        // different window position under another parent.
        EXPECT_EQ (c->getParentComponent(), row.parent (*editor)) << row.name;
        EXPECT_EQ (c->getBounds(), row.bounds) << row.name;
    }
}

// One bar button's expected caption, font height and keyboard-focus flag, fetched through a
// function pointer like the layout rows.
struct Captioned
{
    const char* name;
    BarButton* (*button) (Editor&);
    const char* caption;
    float fontHeight;
    bool focusable;
};

#define BUTTON(m) [] (Editor& e) -> BarButton* { return &e.m; }

const Captioned captionTable[] = {
    { "prev", BUTTON (prevPresetButton), "<", 18.0f, false },
    { "next", BUTTON (nextPresetButton), ">", 18.0f, false },
    { "display", BUTTON (presetDisplayButton), " Default ", 17.0f, false }, // the name, padded by a blank a side
    { "A", BUTTON (slotAButton), "A", 18.0f, false },
    { "B", BUTTON (slotBButton), "B", 18.0f, false },
    { "side", BUTTON (sidePanelButton), "+", 23.0f, false },
    { "bypass", BUTTON (bypassButton), "BYP", 18.0f, false },
    { "mode", BUTTON (modeButton), "MODERN", 15.0f, false },
    { "limiter", BUTTON (safeModeButton), "SAFE", 15.0f, false }, // the Default preset's mode
    { "link", BUTTON (linkModeButton), "STEREO", 15.0f, false },
    { "stage one", BUTTON (stageOneButton), "ONE OFF", 15.0f, true },
    { "stage two", BUTTON (stageTwoButton), "TWO OFF", 15.0f, true },
    { "filters", BUTTON (svButton), "SV TPT", 15.0f, true },
    { "manual", BUTTON (manualButton), "MANUAL", 15.0f, false },
    { "website", BUTTON (websiteButton), "WEBSITE", 15.0f, false },
    { "shortcuts", BUTTON (shortcutsButton), "SHORTCUTS", 15.0f, false },
};

TEST_F (EditorLayoutTest, BarButtonsCarryTheirCaptionsFontsAndFocusRules)
{
    for (const auto& row : captionTable)
    {
        auto* b = row.button (*editor);
        // The captions of the mode, limiter and link buttons reflect parameter values, so this
        // checks the starting state as well as the text.
        EXPECT_EQ (b->getButtonText(), row.caption) << row.name;
        EXPECT_FLOAT_EQ (b->getFont().getHeight(), row.fontHeight) << row.name;
        // Every bar button is expected to use Montserrat Medium; only the height differs from row
        // to row.
        EXPECT_EQ (b->getFont().getTypefaceName(), "Montserrat") << row.name;
        EXPECT_EQ (b->getFont().getTypefaceStyle(), "Medium") << row.name;
        EXPECT_EQ (b->getWantsKeyboardFocus(), row.focusable) << row.name;
    }

    // The display button is marked through a component property, not by its type, and the check
    // reads that flag back as a bool.
    EXPECT_TRUE ((bool) editor->presetDisplayButton.getProperties()["isPresetDisplay"]);
    EXPECT_TRUE (editor->sidePanelButton.getClickingTogglesState());
    EXPECT_TRUE (editor->bypassButton.getClickingTogglesState());
    // Slot A starts selected and slot B does not.
    EXPECT_TRUE (editor->slotAButton.isSelected());
    EXPECT_FALSE (editor->slotBButton.isSelected());

    // Corners: the joined pairs round only their outer ends; the display is square.
    EXPECT_TRUE (editor->prevPresetButton.isTopLeftRounded());
    EXPECT_FALSE (editor->prevPresetButton.isTopRightRounded());
    EXPECT_FALSE (editor->nextPresetButton.isBottomLeftRounded());
    EXPECT_TRUE (editor->nextPresetButton.isBottomRightRounded());
    // A corner radius of zero makes every corner of the display square, whatever its per-corner
    // flags say.
    EXPECT_FLOAT_EQ (editor->presetDisplayButton.getCornerRadius(), 0.0f);
    EXPECT_TRUE (editor->slotAButton.isBottomLeftRounded());
    EXPECT_FALSE (editor->slotBButton.isTopLeftRounded());
}

TEST_F (EditorLayoutTest, LabelsAndSlidersCarryTheirFontsAndColours)
{
    struct LabelRow
    {
        juce::Label* label;
        const char* text;
        const char* face;
        const char* style;
        float height;
        juce::uint32 colour;
    };
    // Colours are written as ARGB integers and compared through getARGB. The version label's text
    // is joined at compile time with JucePlugin_VersionString, so it follows the build's version.
    const LabelRow labels[] = {
        { &editor->inLabel, "IN", "Jost", "Black", 26.0f, 0xFF2D2D2D },
        { &editor->clampLabel, "CLAMP", "Jost", "Black", 26.0f, 0xFFEA7993 },
        { &editor->outLabel, "OUT", "Jost", "Black", 26.0f, 0xFF2D2D2D },
        { &editor->hpfLabel, "hpf", "Montserrat", "Medium", 16.0f, 0xFFFFFFFF },
        { &editor->lpfLabel, "lpf", "Montserrat", "Medium", 16.0f, 0xFFFFFFFF },
        { &editor->versionLabel, "muROK v" JucePlugin_VersionString, "Montserrat", "Bold", 16.0f, 0xFFEA7993 },
    };
    for (const auto& row : labels)
    {
        EXPECT_EQ (row.label->getText(), row.text);
        EXPECT_EQ (row.label->getFont().getTypefaceName(), row.face) << row.text;
        EXPECT_EQ (row.label->getFont().getTypefaceStyle(), row.style) << row.text;
        EXPECT_FLOAT_EQ (row.label->getFont().getHeight(), row.height) << row.text;
        EXPECT_EQ (row.label->findColour (juce::Label::textColourId).getARGB(), row.colour) << row.text;
        EXPECT_EQ (row.label->getJustificationType(), juce::Justification::centred) << row.text;
        // Both flags start true, so the check below only passes if the call has written false into
        // self.
        bool self = true, children = true;
        row.label->getInterceptsMouseClicks (self, children);
        // Labels do not take clicks, so clicks fall through to what lies beneath. inLabel spans
        // rows 412 to 444 and overlaps the bottom 20 rows of inGainSlider, which runs from 96 to
        // 432.
        EXPECT_FALSE (self) << row.text;
        EXPECT_TRUE (row.label->isVisible()) << row.text;
    }

    struct SliderRow
    {
        InteractiveSlider* slider;
        juce::Slider::SliderStyle style;
        juce::uint32 text;
        int decimals;
    };
    // hpfKnob and lpfKnob show no decimals and use a darker text colour than the large controls,
    // which show two decimals.
    const SliderRow sliders[] = {
        { &editor->inGainSlider, juce::Slider::LinearVertical, 0xFF2D2D2D, 2 }, // grit off: dark text
        { &editor->clampSlider, juce::Slider::LinearVertical, 0xFFEA7993, 2 },
        { &editor->outGainSlider, juce::Slider::LinearVertical, 0xFF2D2D2D, 2 },
        { &editor->releaseKnob, juce::Slider::RotaryHorizontalVerticalDrag, 0xFF2D2D2D, 2 },
        { &editor->hpfKnob, juce::Slider::RotaryHorizontalVerticalDrag, 0xFF1C1C1C, 0 },
        { &editor->lpfKnob, juce::Slider::RotaryHorizontalVerticalDrag, 0xFF1C1C1C, 0 },
    };
    for (const auto& row : sliders)
    {
        EXPECT_EQ (row.slider->getSliderStyle(), row.style) << row.slider->getName();
        // No slider has a text box, so the text colour and decimal count checked here only matter
        // to whatever draws the value itself.
        EXPECT_EQ (row.slider->getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (row.slider->findColour (juce::Slider::textBoxTextColourId).getARGB(), row.text);
        EXPECT_EQ (row.slider->getNumDecimalPlacesToDisplay(), row.decimals);
        EXPECT_FALSE (row.slider->getWantsKeyboardFocus());
    }
    // The filter knobs name their parameter through a component property.
    EXPECT_EQ (editor->hpfKnob.getProperties()["filterParam"].toString(), "inputHpf");
    EXPECT_EQ (editor->lpfKnob.getProperties()["filterParam"].toString(), "inputLpf");
    // The look-and-feels are compared by address, so each control must share the editor's own
    // instance and not hold a copy.
    EXPECT_EQ (&editor->inGainSlider.getLookAndFeel(), editor->thumbPinkLookAndFeel.get());
    EXPECT_EQ (&editor->clampSlider.getLookAndFeel(), editor->thumbWhiteLookAndFeel.get());
    EXPECT_EQ (&editor->releaseKnob.getLookAndFeel(), editor->knobLookAndFeel.get());
    EXPECT_EQ (&editor->hpfKnob.getLookAndFeel(), editor->smallKnobLookAndFeel.get());
    EXPECT_EQ (&editor->warmButton.getLookAndFeel(), &editor->toggleLookAndFeel);

    // The six character toggles all flip on click and never take keyboard focus.
    for (auto* toggle : { &editor->warmButton, &editor->trafoButton, &editor->tubeButton, &editor->claraButton,
                          &editor->gritButton, &editor->fxButton })
    {
        EXPECT_TRUE (toggle->getClickingTogglesState());
        EXPECT_FALSE (toggle->getWantsKeyboardFocus());
    }
}

TEST_F (EditorLayoutTest, PanelButtonsShowTheirStartingValues)
{
    EXPECT_EQ (editor->modeButton.getButtonText(), "MODERN");
    EXPECT_EQ (editor->safeModeButton.getButtonText(), "SAFE");
    EXPECT_EQ (editor->stageOneButton.getButtonText(), "ONE OFF");
    EXPECT_EQ (editor->svButton.getButtonText(), "SV TPT");
    EXPECT_TRUE (editor->svButton.getToggleState());
    EXPECT_TRUE (editor->shortcutsButton.getToggleState());
}

// Values are set on the processor first and the editor is then left to settle, so the controls
// must pick them up from the parameters. The last step checks the opposite direction.
TEST_F (EditorLayoutTest, ControlsAreBoundToTheirParameters)
{
    namespace ids = murok::ids;
    setParameter (processor, ids::inGainDb, 6.0f);
    setParameter (processor, ids::releaseMs, 200.0f);
    setParameter (processor, ids::warm, 1.0f);
    setParameter (processor, ids::bypassOn, 1.0f);
    ASSERT_TRUE (settleEditor (processor, *editor));

    EXPECT_NEAR (editor->inGainSlider.getValue(), 6.0, 1e-3);
    EXPECT_NEAR (editor->releaseKnob.getValue(), 200.0, 1e-3);
    EXPECT_TRUE (editor->warmButton.getToggleState());
    EXPECT_TRUE (editor->bypassButton.getToggleState());

    // With a synchronous notification, the parameter is written before setValue returns, so the
    // very next line can read it.
    editor->clampSlider.setValue (-3.0, juce::sendNotificationSync);
    EXPECT_NEAR (processor.apvts.getRawParameterValue (ids::clampCeilDb)->load(), -3.0f, 1e-3f);
}

// Counts the changes of one parameter's value, as a host would see them.
struct ValueChanges : juce::AudioProcessorParameter::Listener
{
    // The listener is added on construction and removed on destruction, so its lifetime, one loop
    // pass in the toggle test, decides which changes are counted.
    explicit ValueChanges (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ValueChanges() override { parameter.removeListener (this); }
    // Every value change of this one parameter counts, whatever index is reported.
    void parameterValueChanged (int, float) override { ++count; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    int count = 0;
};

TEST_F (EditorLayoutTest, ClickingACharacterToggleFlashesItAndTogglesItsParameterOnce)
{
    namespace ids = murok::ids;
    struct Toggle
    {
        const char* id;
        juce::Button& button;
        EphemeralOverlay& flash;
    };
    const Toggle toggles[] {
        { ids::warm, editor->warmButton, editor->warmFlash },
        { ids::clara, editor->claraButton, editor->claraFlash },
        { ids::trafo, editor->trafoButton, editor->trafoFlash },
        { ids::tube, editor->tubeButton, editor->tubeFlash },
        { ids::grit, editor->gritButton, editor->gritFlash },
        { ids::fx, editor->fxButton, editor->fxFlash },
    };

    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.id);
        auto* parameter = processor.apvts.getParameter (t.id);
        // The value is read before the listener exists, so this read cannot add to the count.
        const float before = parameter->getValue();
        ValueChanges changes (*parameter);

        t.button.triggerClick();
        // The flash appears only once messages have been pumped after the click, not within
        // triggerClick itself.
        ASSERT_TRUE (pumpUntil ([&] { return t.flash.isVisible(); }));
        EXPECT_EQ (t.flash.getBounds(), t.button.getBounds());
        // A higher child index means the flash is painted after the button, that is, over it.
        EXPECT_GT (editor->getIndexOfChildComponent (&t.flash), editor->getIndexOfChildComponent (&t.button));

        // One pulse up to 0.6 (a bar button's flash peaks at 0.4), then gone.
        float peak = 0.0f;
        // The alpha is sampled on every pump until the flash hides, keeping the largest value
        // seen.
        ASSERT_TRUE (pumpUntil ([&] {
            peak = juce::jmax (peak, t.flash.getAlpha());
            return ! t.flash.isVisible();
        }));
        EXPECT_NEAR (peak, 0.6f, 0.05f);
        // The near check allows 0.05 either way, so this separate bound keeps the peak from ever
        // going above 0.6.
        EXPECT_LE (peak, 0.6001f);

        // One click must give exactly one value change, not a pair such as a set and a reset.
        EXPECT_EQ (changes.count, 1);
        // The toggle flips: a value below 0.5 becomes 1, and anything else becomes 0.
        EXPECT_EQ (parameter->getValue(), before < 0.5f ? 1.0f : 0.0f);
        // Afterwards, the button's state follows the parameter.
        EXPECT_EQ (t.button.getToggleState(), parameter->getValue() > 0.5f);
    }
}

// Bypass is switched on before the editor exists, so the constructor alone must bring the overlay
// up.
TEST (EditorWithBypassOn, OpensWithTheOverlayAlreadyAtItsFullStrength)
{
    MuROKAudioProcessor processor;
    setParameter (processor, murok::ids::bypassOn, 1.0f);
    Editor editor (processor);

    EXPECT_TRUE (editor.bypassShown);
    EXPECT_TRUE (editor.bypassOverlay.isVisible());
    // The overlay's full strength is an alpha of 0.8, not 1.
    EXPECT_FLOAT_EQ (editor.bypassOverlay.getAlpha(), 0.8f);
    EXPECT_FALSE (editor.bypassOverlay.isAnimating()) << "no fade at opening";
    // These bounds match the bypassOverlay row of the layout table: everything below the 64-pixel
    // top bar.
    EXPECT_EQ (editor.bypassOverlay.getBounds(), juce::Rectangle<int> (0, 64, 800, 416));

    // Over everything below the top bar, and it stays there as the editor settles.
    for (juce::Component* below : { (juce::Component*) &editor.inGainSlider, (juce::Component*) &editor.releaseKnob,
                                    (juce::Component*) &editor.fxButton, (juce::Component*) &editor.ledBar })
        EXPECT_GT (editor.getIndexOfChildComponent (&editor.bypassOverlay), editor.getIndexOfChildComponent (below));

    // Nothing is expected to happen: 200 ms hold a dozen of the editor's 16 ms poller ticks, any of
    // which would start a fade if the opening had left one to do.
    for (int i = 0; i < 10; ++i)
    {
        // Ten rounds of 20 ms make the roughly 200 ms that the comment above counts in poller
        // ticks, with alpha and visibility checked after each round.
        pumpMessages (20);
        EXPECT_FLOAT_EQ (editor.bypassOverlay.getAlpha(), 0.8f);
        EXPECT_TRUE (editor.bypassOverlay.isVisible());
    }
}

// The host-facing editor is the rescale wrapper. The product editor inside it keeps its own 800 by
// 480 size.
TEST (EditorFactory, TheHostGetsTheRescaleWrapperAroundTheProductEditor)
{
    MuROKAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> made (processor.createEditor());
    auto* wrapper = dynamic_cast<vrkRescale::Editor*> (made.get());
    ASSERT_NE (wrapper, nullptr);
    auto* product = dynamic_cast<MuROKAudioProcessorEditor*> (&wrapper->getWrappedEditor());
    ASSERT_NE (product, nullptr);
    EXPECT_EQ (product->getWidth(), 800);
    EXPECT_EQ (product->getHeight(), 480);
}

//==============================================================================
// The printed scales of the three level sliders: the end ticks sit at rows 116 (top) and 412
// (bottom) of the window, the middle one (0 dB on IN and OUT, -15 dB on CLAMP) at 264.
TEST (LevelSliderThumbs, SitOnThePrintedTicksAtTheEndsAndTheMiddleAtEveryScale)
{
    struct Tick
    {
        double proportion;
        int row;
    };
    // Proportion 0 is the bottom of the travel and 1 is the top. The middle row, 264, is halfway
    // between 412 and 116.
    const Tick ticks[] = { { 0.0, 412 }, { 0.5, 264 }, { 1.0, 116 } };
    const auto labelsTop = 412; // the name labels are drawn over the lowest rows of the sliders

    // Each scale writes the stored percent first and only then makes the processor and editor, so
    // the wrapper built afterwards opens at that scale.
    for (const int percent : { 100, 200 })
    {
        ASSERT_TRUE (vrkRescale::writeStoredPercent ("Rescale-muROK", percent));
        MuROKAudioProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> wrapper (processor.createEditor());
        auto& editor = static_cast<Editor&> (static_cast<vrkRescale::Editor&> (*wrapper).getWrappedEditor());
        // The scale is 1 at 100 percent and 2 at 200 percent.
        const auto scale = (float) percent / 100.0f;
        ASSERT_TRUE (settleEditor (processor, editor));

        struct Level
        {
            const char* name;
            InteractiveSlider* slider;
            const juce::Image* thumb;
        };
        const Level levels[] = { { "IN", &editor.inGainSlider, &editor.sliderPinkImage },
                                 { "CLAMP", &editor.clampSlider, &editor.sliderWhiteImage },
                                 { "OUT", &editor.outGainSlider, &editor.sliderPinkImage } };

        for (const auto& level : levels)
        {
            auto& slider = *level.slider;
            // The compared area is the slider's column from row 96 down to the labels. At 200
            // percent, inGainSlider's column (41, 96, 72, 316) becomes (82, 192, 144, 632) in
            // pixels.
            const auto column = slider.getBounds().withTop (96).withBottom (labelsTop);
            const auto columnPixels =
                column.toFloat().transformedBy (juce::AffineTransform::scale (scale)).toNearestInt();

            // Hiding the slider gives the background without its thumb, and it is shown again
            // before any tick is set.
            slider.setVisible (false);
            const auto background = paintComponent (*wrapper);
            slider.setVisible (true);

            for (const auto& tick : ticks)
            {
                const auto name =
                    juce::String (level.name) + "-" + juce::String (percent) + "-" + juce::String (tick.proportion);
                SCOPED_TRACE (name);
                // proportionOfLengthToValue maps each tick's proportion through the slider's own
                // range, so a skewed range still lands on the tick's value.
                slider.setValue (slider.proportionOfLengthToValue (tick.proportion), juce::sendNotificationSync);

                // The mouse and the value meet at the tick too.
                EXPECT_NEAR (slider.getY() + slider.getPositionOfValue (slider.getValue()), (float) tick.row, 0.5f);

                // Expected: the background with the thumb picture centred on the tick's row.
                auto expected = background.createCopy();
                {
                    // The transform lets the thumb be placed in window coordinates, which the
                    // scale then turns into pixels as the wrapper paints.
                    juce::Graphics g (expected);
                    g.addTransform (juce::AffineTransform::scale (scale));
                    const auto x = slider.getX() + 3 + (slider.getWidth() - level.thumb->getWidth()) / 2;
                    // Subtracting half the thumb's height centres the picture on the tick's row.
                    const auto y = tick.row - level.thumb->getHeight() / 2;
                    g.drawImageTransformed (*level.thumb, juce::AffineTransform::translation ((float) x, (float) y));
                }

                const auto painted = paintComponent (*wrapper);
                // Only the column is compared, so the rest of the window cannot change the result.
                EXPECT_TRUE (matchesImage (painted.getClippedImage (columnPixels),
                                           expected.getClippedImage (columnPixels), "LevelThumb-" + name));
            }
        }
    }

    // The stored scale is deleted afterwards, so later tests do not open at 200 percent.
    vrkRescale::getSettingsFile ("Rescale-muROK").deleteFile();
}

//==============================================================================
struct WindowState
{
    // A named window state, and how to reach it from a freshly made processor and editor.
    const char* name;
    void (*prepare) (MuROKAudioProcessor&, Editor&);
};

// Grit and bypass are reached through parameters, and the two panels through their buttons. The
// developer panel has no button in this table and is switched on directly.
const WindowState windowStates[] = {
    { "EditorDefault", [] (MuROKAudioProcessor&, Editor&) {} },
    { "EditorGritOn", [] (MuROKAudioProcessor& p, Editor&) { setParameter (p, murok::ids::grit, 1.0f); } },
    { "EditorBypassOn", [] (MuROKAudioProcessor& p, Editor&) { setParameter (p, murok::ids::bypassOn, 1.0f); } },
    { "EditorSidePanel", [] (MuROKAudioProcessor&, Editor& e) { e.sidePanelButton.triggerClick(); } },
    { "EditorInfoPanel", [] (MuROKAudioProcessor&, Editor& e) { e.infoToggleButton.triggerClick(); } },
    { "EditorDeveloperPanel",
      [] (MuROKAudioProcessor&, Editor& e) {
          e.developerPanelVisible = true;
          // The flag is set directly, then the visibility update is called to bring the panel up.
          e.updateDeveloperPanelVisibility();
      } },
};

TEST (EditorSnapshots, TheWindowInEachOfItsMainStates)
{
    for (const auto& state : windowStates)
    {
        // Each state starts from a fresh processor and editor, so no state carries over into the
        // next snapshot.
        MuROKAudioProcessor processor;
        Editor editor (processor);
        state.prepare (processor, editor);
        // Every fade and flash finished.
        ASSERT_TRUE (settleEditor (processor, editor));
        // The product editor is painted at its own 800 by 480, without the rescale wrapper.
        const auto image = paintComponent (editor, 800, 480);
        // The state's name chooses the reference image to compare against.
        EXPECT_TRUE (matchesReference (image, state.name, { 2, 40 })) << state.name;
    }
}
} // namespace
