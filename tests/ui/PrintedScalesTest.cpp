// The scales that murok-artwork prints on the background against the editor's own controls: each
// printed value is where the control shows that value. Both sides take their numbers from
// editor/layout/EditorLayout.h, but each derives positions in its own way (JUCE's slider layout and the
// looks in the editor, plain arithmetic in the tool), so the two can still part.

#include "editor/window/MuROKAudioProcessorEditor.h"
#include "engine/processor/MuROKAudioProcessor.h"
#include "support/ComponentSnapshots.h"
#include "tools/artwork/EditorGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace murok::test;
using Editor = MuROKAudioProcessorEditor;
namespace geo = artwork::geometry;

struct PrintedScales : testing::Test
{
    MuROKAudioProcessor processor;
    std::unique_ptr<Editor> editor = std::make_unique<Editor> (processor);
};

struct Fader
{
    const char* name;
    juce::Slider& (*slider) (Editor&);
    juce::Image (*picture) (Editor&);
    int thumbWidth;
    float centreX;
    float (*printedY) (float value);
    std::initializer_list<float> printedValues;
};

// The fader's thumb, painted by the editor, against the thumb drawn where the artwork prints the
// value: centred on the fader's printed centre line, with its middle row on the printed tick.
TEST_F (PrintedScales, EachFaderThumbCentresOnTheValuePrintedForIt)
{
    const Fader faders[] = {
        { "in",
          [] (Editor& e) -> juce::Slider& { return e.inGainSlider; },
          [] (Editor& e) { return e.sliderPinkImage; },
          EditorLayout::gainThumbWidth,
          geo::faderCentreXIn,
          geo::gainFaderY,
          { -30.0f, -20.0f, -10.0f, -5.0f, 0.0f, 10.0f, 20.0f, 30.0f } },
        { "clamp",
          [] (Editor& e) -> juce::Slider& { return e.clampSlider; },
          [] (Editor& e) { return e.sliderWhiteImage; },
          EditorLayout::clampThumbWidth,
          geo::faderCentreXClamp,
          geo::clampFaderY,
          { 0.0f, -5.0f, -10.0f, -15.0f, -20.0f, -25.0f, -30.0f } },
        { "out",
          [] (Editor& e) -> juce::Slider& { return e.outGainSlider; },
          [] (Editor& e) { return e.sliderPinkImage; },
          EditorLayout::gainThumbWidth,
          geo::faderCentreXOut,
          geo::gainFaderY,
          { -30.0f, -15.0f, 0.0f, 25.0f, 30.0f } },
    };

    for (const auto& fader : faders)
    {
        auto& slider = fader.slider (*editor);
        const auto picture = fader.picture (*editor);
        ASSERT_EQ (picture.getWidth(), fader.thumbWidth) << fader.name;
        ASSERT_EQ (picture.getHeight(), EditorLayout::thumbHeight) << fader.name;

        for (const auto value : fader.printedValues)
        {
            slider.setValue (value, juce::sendNotificationSync);
            ASSERT_FLOAT_EQ ((float) slider.getValue(), value) << fader.name;

            const auto expected = paintImage (slider.getWidth(), slider.getHeight(), 1.0f, [&] (juce::Graphics& g) {
                g.drawImageAt (picture, juce::roundToInt (fader.centreX) - picture.getWidth() / 2 - slider.getX(),
                               juce::roundToInt (fader.printedY (value) - geo::thumbHalfHeight) - slider.getY());
            });

            EXPECT_TRUE (matchesImage (paintComponent (slider), expected,
                                       juce::String ("PrintedScale-") + fader.name + "-" + juce::String (value),
                                       { 0, 0 }))
                << fader.name << " at " << value;
        }
    }
}

// The release knob's pointer turns to the angle at which the artwork prints each value.
TEST_F (PrintedScales, TheReleaseKnobPointsAtEachPrintedValue)
{
    auto& knob = editor->releaseKnob;
    const auto sweep = knob.getRotaryParameters();

    for (const auto ms : { 1.0f, 10.0f, 50.0f, 100.0f, 150.0f, 500.0f, 1000.0f, 2000.0f })
    {
        const auto proportion = (float) knob.valueToProportionOfLength (ms);
        const auto shown = sweep.startAngleRadians + proportion * (sweep.endAngleRadians - sweep.startAngleRadians);
        const auto printed = geo::knobAngle (geo::releaseProportion (ms));
        const auto apart = std::remainder (shown - printed, juce::MathConstants<float>::twoPi);

        // A ten-thousandth of a radian is well under a hundredth of a pixel on the scale's radius.
        EXPECT_NEAR (apart, 0.0f, 1.0e-4f) << ms << " ms";
    }
}

struct Meter
{
    const char* name;
    LedMeterBar& (*meter) (Editor&);
    const juce::Rectangle<float>& printedMeter;
    float (*printedDb) (int rowFromTop);
    void (*store) (MuROKAudioProcessor&, int channel, float db); // one block's reading
    float shortOfIt; // added to a printed value: a reading that just does not reach it
};

void storeLevel (MuROKAudioProcessor& p, int channel, float db) { p.outputPeakDb[(size_t) channel] = db; }

void storeReduction (MuROKAudioProcessor& p, int channel, float db) { p.gainReductionDb[(size_t) (6 + channel)] = db; }

// Beside each LED row the artwork prints a reading: the LED in that row, in either column, lights
// fully at that reading and not just short of it.
TEST_F (PrintedScales, EachMetersPrintedReadingLightsTheLedsBesideIt)
{
    const Meter meters[] = {
        { "level", [] (Editor& e) -> LedMeterBar& { return e.ledBar; }, geo::levelMeter, geo::levelDbAtRow, storeLevel,
          -0.05f },
        { "reduction", [] (Editor& e) -> LedMeterBar& { return e.grBar; }, geo::gainReductionMeter,
          geo::reductionDbAtRow, storeReduction, 0.05f },
    };

    for (const auto& m : meters)
    {
        auto& meter = m.meter (*editor);

        // The brightness of one LED once the meter has settled on db in both columns.
        const auto brightnessAt = [&] (float db, int channel, int led) {
            meter.reset();
            for (int tick = 0; tick < 200; ++tick)
            {
                m.store (processor, 0, db);
                m.store (processor, 1, db);
                ++processor.meterUpdateCount;
                meter.tick();
            }
            return meter.getLedBrightness (channel, led);
        };

        for (int row = 0; row < geo::ledRows; ++row)
        {
            const auto printedY = geo::ledRowCentreY (m.printedMeter, row);
            const auto printedDb = m.printedDb (row);

            for (int channel = 0; channel < 2; ++channel)
            {
                int led = -1;
                for (int i = 0; i < LedMeterColumns::numLeds; ++i)
                {
                    const auto centreY = (float) meter.getY() + meter.getLedBounds (channel)[(size_t) i].getCentreY();
                    if (std::abs (centreY - printedY) < 0.01f)
                        led = i;
                }

                ASSERT_GE (led, 0) << m.name << ": no LED on row " << row << " of column " << channel;
                EXPECT_GT (brightnessAt (printedDb, channel, led), 0.999f)
                    << m.name << " row " << row << " column " << channel << " at " << printedDb;
                EXPECT_LT (brightnessAt (printedDb + m.shortOfIt, channel, led), 0.999f)
                    << m.name << " row " << row << " column " << channel << " at " << printedDb + m.shortOfIt;
            }
        }
    }
}
} // namespace
