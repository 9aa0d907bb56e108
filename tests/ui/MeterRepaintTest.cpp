// What a meter tick costs the window: which areas it asks to repaint, and that a meter which draws
// the background behind it itself shows the pixels of its discs drawn over that background.

#include "editor/layout/EditorLayout.h"
#include "editor/looks/GritBackgroundLayer.h"
#include "editor/window/MuROKAudioProcessorEditor.h"
#include "editor/meters/MuRokGRBar.h"
#include "editor/meters/MuRokLEDBar.h"
#include "engine/parameters/ParameterIds.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "support/EditorAtRest.h"
#include "support/ProcessorDriving.h"
#include "ui/ProductImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace murok::test;

// Stands where a component's cached image would and keeps every area the component or one of its
// children asks to repaint, in the component's coordinates.
struct RepaintRecorder final : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        everything = true;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        asked.push_back (area);
        return false;
    }
    void releaseResources() override {}

    void clear()
    {
        areas.clear();
        asked.clear();
        everything = false;
    }

    juce::RectangleList<int> areas;
    std::vector<juce::Rectangle<int>> asked; // every call, as the window gets them
    bool everything = false;
};

void publish (MuROKAudioProcessor& p, float level, float reduction)
{
    p.outputPeakDb[0] = p.outputPeakDb[1] = level;
    p.gainReductionDb[6] = p.gainReductionDb[7] = reduction;
    ++p.meterUpdateCount;
}

// The whole editor painted at once, as a window shows it after a paint of everything.
juce::Image paintWhole (MuROKAudioProcessorEditor& editor, float scale)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt (EditorLayout::width * scale),
                       juce::roundToInt (EditorLayout::height * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintEntireComponent (g, true);
    return image;
}

TEST (MeterRepaint, ASteadyReadingAsksForNothingAndAMovingOneForTheMeterAlone)
{
    MuROKAudioProcessor processor;
    MuROKAudioProcessorEditor editor (processor);
    editor.setVisible (true);
    auto* recorder = new RepaintRecorder();
    editor.setCachedComponentImage (recorder); // the editor owns it

    auto tickMeters = [&] {
        editor.ledBar.tick();
        editor.grBar.tick();
    };

    for (int i = 0; i < 60; ++i)
    {
        publish (processor, -9.0f, -6.0f);
        tickMeters();
    }

    recorder->clear();
    for (int i = 0; i < 10; ++i)
    {
        publish (processor, -9.0f, -6.0f);
        tickMeters();
    }
    EXPECT_FALSE (recorder->everything);
    EXPECT_TRUE (recorder->areas.isEmpty()) << "a steady reading repaints nothing";

    publish (processor, -1.0f, -6.0f);
    tickMeters();
    EXPECT_FALSE (recorder->everything);
    EXPECT_FALSE (recorder->areas.isEmpty());
    EXPECT_TRUE (editor.ledBar.getBounds().contains (recorder->areas.getBounds()))
        << "a rising level repaints within its meter alone";

    for (int i = 0; i < 60; ++i)
    {
        publish (processor, -1.0f, -6.0f);
        tickMeters();
    }
    recorder->clear();
    publish (processor, -1.0f, -14.0f);
    tickMeters();
    EXPECT_FALSE (recorder->areas.isEmpty());
    EXPECT_TRUE (editor.grBar.getBounds().contains (recorder->areas.getBounds()))
        << "a deeper reduction repaints within its meter alone";
}

// Where a meter's disc lies in the editor, with the margin that its anti-aliased edge may reach.
juce::Rectangle<int> discInEditor (const LedMeterBar& meter, int channel, int led)
{
    return LedMeterColumns::discArea (meter.getLedBounds (channel)[(size_t) led]).getSmallestIntegerContainer()
           + meter.getPosition();
}

// A window sends every area asked for on its own: a tick asks for one area a meter, around all the
// discs that changed, however many they are.
TEST (MeterRepaint, ATickAsksForOneAreaAMeterAroundEveryDiscThatChanged)
{
    MuROKAudioProcessor processor;
    MuROKAudioProcessorEditor editor (processor);
    editor.setVisible (true);
    auto* recorder = new RepaintRecorder();
    editor.setCachedComponentImage (recorder);

    auto tickMeters = [&] {
        editor.ledBar.tick();
        editor.grBar.tick();
    };

    for (int i = 0; i < 60; ++i)
    {
        publish (processor, -100.0f, 0.0f);
        tickMeters();
    }

    // From dark to loud at once: most discs of both meters light in one tick.
    recorder->clear();
    publish (processor, -1.0f, -30.0f);
    tickMeters();
    ASSERT_EQ (recorder->asked.size(), 2u) << "one area for each meter";
    EXPECT_TRUE (editor.ledBar.getBounds().contains (recorder->asked[0]));
    EXPECT_TRUE (editor.grBar.getBounds().contains (recorder->asked[1]));
    for (int channel = 0; channel < 2; ++channel)
    {
        for (int led : { 0, 14 })
        {
            EXPECT_TRUE (recorder->asked[0].contains (discInEditor (editor.ledBar, channel, led)));
            EXPECT_TRUE (recorder->asked[1].contains (discInEditor (editor.grBar, channel, led)));
        }
    }

    // Falling back, tick after tick, never more than one area a meter.
    for (int t = 0; t < 120; ++t)
    {
        recorder->clear();
        publish (processor, (float) (-9.0 + 8.0 * std::sin (t * 0.7)), (float) (-6.0 - 5.0 * std::sin (t * 0.45)));
        tickMeters();
        ASSERT_LE (recorder->asked.size(), 2u) << "tick " << t;
        for (const auto& area : recorder->asked)
            EXPECT_TRUE (editor.ledBar.getBounds().contains (area) || editor.grBar.getBounds().contains (area));
    }
}

TEST (MeterRepaint, AMovingReadingRepaintsTheDiscsThatChangeAndNotTheSteadyOnes)
{
    MuROKAudioProcessor processor;
    MuROKAudioProcessorEditor editor (processor);
    editor.setVisible (true);
    auto* recorder = new RepaintRecorder();
    editor.setCachedComponentImage (recorder);

    for (int i = 0; i < 60; ++i)
    {
        publish (processor, -9.0f, -6.0f);
        editor.ledBar.tick();
    }
    const auto before = editor.ledBar.getLedBrightness (0, 0);
    ASSERT_GT (before, 0.99f) << "the lowest LED is lit";

    recorder->clear();
    publish (processor, -7.0f, -6.0f);
    editor.ledBar.tick();

    ASSERT_FALSE (recorder->areas.isEmpty());
    EXPECT_EQ (editor.ledBar.getLedBrightness (0, 0), before);
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_FALSE (recorder->areas.intersects (discInEditor (editor.ledBar, channel, 0)))
            << "the steady lowest disc is left as it is, channel " << channel;
}

// What a window shows when it paints only the areas asked for, tick after tick, is what a paint
// of the whole editor shows: nothing under the side panel is left behind.
TEST (MeterRepaint, PaintingOnlyWhatTheMetersAskForShowsWhatAWholePaintShowsUnderTheSidePanel)
{
    MuROKAudioProcessor processor;
    juce::Component window;
    window.setSize (EditorLayout::width, EditorLayout::height);
    auto* recorder = new RepaintRecorder();
    window.setCachedComponentImage (recorder);
    MuROKAudioProcessorEditor editor (processor);
    window.addAndMakeVisible (editor);
    window.setVisible (true);
    editor.sidePanelButton.triggerClick();
    ASSERT_TRUE (settleEditor (processor, editor)); // the panel's fade
    ASSERT_TRUE (editor.sidePanel.isVisible());
    ASSERT_EQ (editor.sidePanel.getAlpha(), 1.0f);

    auto paintAll = [&] (float scale) { return paintWhole (editor, scale); };

    for (const float scale : { 1.0f, 2.0f })
    {
        auto shown = paintAll (scale);
        for (int t = 0; t < 40; ++t)
        {
            recorder->clear();
            publish (processor, (float) (-9.0 + 8.0 * std::sin (t * 0.3)), (float) (-6.0 - 5.0 * std::sin (t * 0.2)));
            editor.ledBar.tick();
            editor.grBar.tick();
            ASSERT_FALSE (recorder->everything);

            if (! recorder->areas.isEmpty())
            {
                juce::Graphics g (shown);
                g.addTransform (juce::AffineTransform::scale (scale));
                g.reduceClipRegion (recorder->areas);
                editor.paintEntireComponent (g, true);
            }
        }

        // The knobs' rotated pictures are resampled along the rows repainted, so where a repaint
        // ends inside a knob a few of its pixels may differ by a level or so: not compared.
        juce::Image knobs (juce::Image::ARGB, shown.getWidth(), shown.getHeight(), true);
        {
            juce::Graphics g (knobs);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.setColour (juce::Colours::white);
            for (const auto* knob : { &editor.hpfKnob, &editor.lpfKnob })
                g.fillRect (knob->getBounds() + editor.sidePanel.getPosition());
        }

        EXPECT_TRUE (matchesImage (shown, paintAll (scale),
                                   "MetersRepaintedUnderSidePanel" + juce::String (juce::roundToInt (scale * 100.0f)),
                                   {}, knobs));
    }
}

// While the side panel lies right over the meters they blend it over themselves, and the panel
// leaves that part out: the editor must look as it does with the panel drawing itself there. With
// bypass on, its overlay lies between them, and the panel draws itself again.
TEST (MeterRepaint, MetersBlendingTheSidePanelOverThemselvesShowWhatThePanelDrawnOverThemShows)
{
    struct State
    {
        const char* name;
        bool bypass, grit;
    };

    for (const auto& state :
         { State { "panel", false, false }, State { "grit", false, true }, State { "bypass", true, false } })
    {
        SCOPED_TRACE (state.name);
        MuROKAudioProcessor processor;
        setParameter (processor, murok::ids::bypassOn, state.bypass ? 1.0f : 0.0f);
        setParameter (processor, murok::ids::grit, state.grit ? 1.0f : 0.0f);
        MuROKAudioProcessorEditor editor (processor);
        editor.setVisible (true);
        editor.sidePanelButton.triggerClick();
        ASSERT_TRUE (settleEditor (processor, editor)); // the panel's and the overlay's fades
        ASSERT_EQ (editor.sidePanel.getAlpha(), 1.0f);
        ASSERT_EQ (editor.bypassOverlay.isVisible(), state.bypass);
        EXPECT_EQ (editor.sidePanel.areasBlendedBelow().isEmpty(), state.bypass);

        for (int t = 0; t < 12; ++t)
        {
            publish (processor, -4.0f - (float) t, -9.0f + 0.5f * (float) t);
            editor.ledBar.tick();
            editor.grBar.tick();
        }

        auto paintAll = [&] (float scale) { return paintWhole (editor, scale); };

        const auto blended = std::make_pair (paintAll (1.0f), paintAll (2.0f));

        editor.ledBar.setOverlay ({});
        editor.grBar.setOverlay ({});
        editor.sidePanel.areasBlendedBelow = nullptr;

        // Drawn in the editor, the panel's rounded corners may come out a level apart from its
        // pictures where the window's clip splits them; nothing more.
        EXPECT_TRUE (matchesImage (blended.first, paintAll (1.0f), "MetersBlendingSidePanel100", { 1, 0 }));
        EXPECT_TRUE (matchesImage (blended.second, paintAll (2.0f), "MetersBlendingSidePanel200", { 1, 0 }));
    }
}

// Settled on uneven readings, then falling for a few ticks: fully, partly and not lit LEDs.
template <typename Meter>
void settle (MuROKAudioProcessor& processor, Meter& meter, float from, float to)
{
    for (int i = 0; i < 40; ++i)
    {
        publish (processor, from, from);
        meter.tick();
    }
    for (int i = 0; i < 3; ++i)
    {
        publish (processor, to, to);
        meter.tick();
    }
}

TEST (MeterRepaint, AMeterThatDrawsItsBackdropShowsItsDiscsOverThatBackdrop)
{
    MuROKAudioProcessor processor;
    juce::Component window;
    window.setSize (800, 480);
    GritBackgroundLayer background;
    background.setBackgroundImage (backgroundImage());
    background.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (background);

    MuRokLEDBar level (processor);
    MuRokGRBar reduction (processor);
    level.setBounds (696, 128, 48, 272);
    reduction.setBounds (616, 128, 48, 272);
    window.addAndMakeVisible (level);
    window.addAndMakeVisible (reduction);
    settle (processor, level, -2.0f, -30.0f);
    settle (processor, reduction, -13.0f, 0.0f);

    for (LedMeterBar* meter : { (LedMeterBar*) &level, (LedMeterBar*) &reduction })
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            const auto name = juce::String (meter == &level ? "LevelMeter" : "GainReductionMeter") + "OverBackdrop"
                              + juce::String (juce::roundToInt (scale * 100.0f));

            meter->setBackdrop (nullptr);
            const auto drawnOver = window.createComponentSnapshot (meter->getBounds(), true, scale);

            meter->setBackdrop ([&background, meter] (juce::Graphics& g) {
                g.setOrigin (-meter->getPosition());
                background.paint (g);
            });
            EXPECT_TRUE (meter->isOpaque());
            const auto ownBackdrop = window.createComponentSnapshot (meter->getBounds(), true, scale);

            EXPECT_TRUE (matchesImage (ownBackdrop, drawnOver, name));
        }
    }
}
} // namespace
