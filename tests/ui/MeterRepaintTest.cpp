// What a meter tick costs the window: which areas it asks to repaint, and that a meter which draws
// the background behind it itself shows the pixels of its discs drawn over that background.

#include "editor/GritBackgroundLayer.h"
#include "editor/MuROKAudioProcessorEditor.h"
#include "editor/MuRokGRBar.h"
#include "editor/MuRokLEDBar.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "ui/ProductImages.h"

#include <gtest/gtest.h>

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
        return false;
    }
    void releaseResources() override {}

    void clear()
    {
        areas.clear();
        everything = false;
    }

    juce::RectangleList<int> areas;
    bool everything = false;
};

void publish (MuROKAudioProcessor& p, float level, float reduction)
{
    p.outputPeakDb[0] = p.outputPeakDb[1] = level;
    p.gainReductionDb[6] = p.gainReductionDb[7] = reduction;
    ++p.meterUpdateCount;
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
    EXPECT_EQ (recorder->areas.getBounds(), editor.ledBar.getBounds()) << "a rising level repaints its meter alone";

    for (int i = 0; i < 60; ++i)
    {
        publish (processor, -1.0f, -6.0f);
        tickMeters();
    }
    recorder->clear();
    publish (processor, -1.0f, -14.0f);
    tickMeters();
    EXPECT_EQ (recorder->areas.getBounds(), editor.grBar.getBounds()) << "a deeper reduction repaints its meter alone";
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
