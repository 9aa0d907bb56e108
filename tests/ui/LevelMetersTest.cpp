// The level and gain-reduction meters, driven tick by tick from readings written straight into the
// processor's meter atomics, as the audio thread writes them.

#include "editor/meters/MuRokGRBar.h"
#include "editor/meters/MuRokLEDBar.h"
#include "support/ComponentSnapshots.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using namespace murok::test;
using LedMeterColumns::ledSmoothstep;

// NaN and both infinities are the non-finite readings fed to both meters at the end; the meters
// must turn them into silence and no reduction, never into LED brightness.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// One processed block: new readings and a new block count.
void publishLevel (MuROKAudioProcessor& p, float left, float right)
{
    // Only slots 0 and 1 of outputPeakDb feed the level meter, left then right.
    p.outputPeakDb[0] = left;
    p.outputPeakDb[1] = right;
    // New readings alone do not count as a block: the meters tell a fresh block from a stale tick
    // only by this counter moving, as the stale-tick test shows.
    ++p.meterUpdateCount;
}

void publishReduction (MuROKAudioProcessor& p, float left, float right)
{
    // The reduction meter reads slots 6 and 7 of gainReductionDb; no other slot is touched.
    p.gainReductionDb[6] = left;
    p.gainReductionDb[7] = right;
    ++p.meterUpdateCount;
}

// Ticks with a fresh block before each tick, as while the host plays.
template <typename Meter, typename Publish>
void tickPlaying (Meter& meter, int ticks, Publish&& publish)
{
    // Publishing before every tick keeps the block counter moving, so the six-stale-tick rule
    // never fires while a reading is settled.
    for (int i = 0; i < ticks; ++i)
    {
        publish();
        meter.tick();
    }
}

// Counts only LEDs above 0.999; a partly reached LED peaks at 0.92 through ledSmoothstep, so the
// edge LED never counts as lit.
template <typename Meter>
int litLeds (const Meter& meter, int channel)
{
    int lit = 0;
    for (int i = 0; i < LedMeterColumns::numLeds; ++i)
        lit += meter.getLedBrightness (channel, i) > 0.999f ? 1 : 0;
    return lit;
}

// Each TEST_F gets a fresh processor, but the cases inside one test share it and build new meters
// for each case.
struct MeterTest : testing::Test
{
    MuROKAudioProcessor processor;
};

//==============================================================================
TEST (LedSmoothstep, PartlyReachedLedsShowBetweenTenAndNinetyTwoPercent)
{
    // Input is clamped to 0..1 before the smooth step 3x²-2x³; for 0.25 that is 0.1875-0.03125 =
    // 0.15625, above the 0.08 floor, then mapped onto 0.1..0.92.
    EXPECT_EQ (ledSmoothstep (-1.0f), 0.0f);
    EXPECT_EQ (ledSmoothstep (0.1f), 0.0f) << "0.028 of the smooth step is below the 8 % floor";
    EXPECT_NEAR (ledSmoothstep (0.25f), 0.1f + 0.82f * (0.15625f - 0.08f) / 0.92f, 1e-6f);
    EXPECT_NEAR (ledSmoothstep (0.5f), 0.1f + 0.82f * (0.5f - 0.08f) / 0.92f, 1e-6f);
    EXPECT_FLOAT_EQ (ledSmoothstep (1.0f), 0.92f);
    EXPECT_FLOAT_EQ (ledSmoothstep (7.0f), 0.92f);
}

TEST (LedBrightness, TurnsOnQuicklyFadesSlowlyAndReportsOnlyVisibleMoves)
{
    // Fifteen rising thresholds, one per LED from the bottom: the dB at which that LED counts as
    // reached.
    const LedMeterColumns::Thresholds thresholds { -65, -50, -45, -40, -35, -30, -26,  -22,
                                                   -18, -15, -12, -10, -7,  -3,  -0.5f };
    // All LEDs start dark, so the first tick moves each reached LED from 0 to 0.45.
    LedMeterColumns::Brightness b {};

    EXPECT_TRUE (LedMeterColumns::updateLedBrightness (0.0f, thresholds, b, LedMeterColumns::Mode::level));
    EXPECT_FLOAT_EQ (b[0], 0.45f) << "45 % of the way up per tick";
    EXPECT_FLOAT_EQ (b[14], 0.45f) << "0 dB reaches the top LED (-0.5 dB)";

    // The gap shrinks by 0.55 per tick, and 0.55^11 ≈ 0.0014 is already inside the 0.002 snap
    // window, so 20 more ticks leave every reached LED at exactly 1.
    for (int i = 0; i < 20; ++i)
        LedMeterColumns::updateLedBrightness (0.0f, thresholds, b, LedMeterColumns::Mode::level);
    EXPECT_EQ (b[0], 1.0f) << "snaps to the target once within 0.002";
    // The false return is what lets a caller skip the repaint when nothing moved.
    EXPECT_FALSE (LedMeterColumns::updateLedBrightness (0.0f, thresholds, b, LedMeterColumns::Mode::level))
        << "a steady value causes no repaint";

    // -100 dB reaches no threshold, so the target is 0 and LED 0 falls 15 % of its gap: 1 - 0.15 =
    // 0.85.
    EXPECT_TRUE (LedMeterColumns::updateLedBrightness (-100.0f, thresholds, b, LedMeterColumns::Mode::level));
    EXPECT_FLOAT_EQ (b[0], 0.85f) << "15 % of the way down per tick";
}

//==============================================================================
TEST_F (MeterTest, LevelRisesAtOnceAndFallsByAFixedStepPerTick)
{
    // Bounds are set before the first tick because a layout resets the meter to dark, as the
    // layout test further down shows.
    MuRokLEDBar bar (processor);
    bar.setBounds (696, 128, 48, 272);

    // The first tick shows each reading exactly, with no ramp.
    publishLevel (processor, 0.0f, -20.0f);
    bar.tick();
    EXPECT_EQ (bar.getShownDb (0), 0.0f);
    EXPECT_EQ (bar.getShownDb (1), -20.0f);

    // From 0 dB to silence: 1.3125 dB per tick, so the whole meter is crossed in 77 ticks (1.2 s).
    for (int k = 1; k <= 80; ++k)
    {
        // Tick k should show -1.3125k until the -100 floor: -99.75 at tick 76 and clamped to -100
        // at tick 77; ticks 78 to 80 check that it stays there.
        publishLevel (processor, -100.0f, -100.0f);
        bar.tick();
        ASSERT_NEAR (bar.getShownDb (0), juce::jmax (-1.3125f * (float) k, -100.0f), 1e-3f) << "tick " << k;
    }

    // The right column, starting at -20, passes -100 at tick 61 (-20 - 1.3125 × 61 ≈ -100.06) and
    // is clamped.
    EXPECT_EQ (bar.getShownDb (0), -100.0f);
    EXPECT_EQ (bar.getShownDb (1), -100.0f);

    publishLevel (processor, -3.0f, -3.0f);
    bar.tick();
    EXPECT_EQ (bar.getShownDb (0), -3.0f) << "a rise is shown at once";
}

TEST_F (MeterTest, GainReductionShowsAtOnceAndRecoversByAFixedStepPerTick)
{
    MuRokGRBar bar (processor);
    bar.setBounds (616, 128, 48, 272);

    // Reductions are negative dB; a deeper one is shown at once, like a rising level.
    publishReduction (processor, -24.0f, -3.0f);
    bar.tick();
    EXPECT_EQ (bar.getShownDb (0), -24.0f);
    EXPECT_EQ (bar.getShownDb (1), -3.0f);

    // Back to no reduction: 0.6 dB per tick, 40 ticks (0.64 s) from -24 dB.
    for (int k = 1; k <= 45; ++k)
    {
        // Recovery adds 0.6 dB a tick: -24 + 0.6 × 40 = 0 at tick 40, and ticks 41 to 45 check
        // that it caps at 0.
        publishReduction (processor, 0.0f, 0.0f);
        bar.tick();
        ASSERT_NEAR (bar.getShownDb (0), juce::jmin (-24.0f + 0.6f * (float) k, 0.0f), 1e-4f) << "tick " << k;
    }

    EXPECT_EQ (bar.getShownDb (0), 0.0f);
    EXPECT_EQ (bar.getShownDb (1), 0.0f);
}

TEST_F (MeterTest, SixTicksWithoutANewBlockDropTheReadingsAndOneBlockRestartsTheCount)
{
    MuRokLEDBar level (processor);
    MuRokGRBar reduction (processor);

    // The same writes publishLevel and publishReduction make, with a single count bump for both
    // meters.
    processor.outputPeakDb[0] = 0.0f;
    processor.outputPeakDb[1] = 0.0f;
    processor.gainReductionDb[6] = -10.0f;
    processor.gainReductionDb[7] = -10.0f;
    ++processor.meterUpdateCount;

    // This tick takes in the block: level 0 dB, reduction -10 dB.
    level.tick();
    reduction.tick();

    // The readings stay where the last block left them; five ticks without a block hold them.
    for (int k = 1; k <= 5; ++k)
    {
        level.tick();
        reduction.tick();
        ASSERT_EQ (level.getShownDb (0), 0.0f) << "stale tick " << k;
        ASSERT_EQ (reduction.getShownDb (0), -10.0f) << "stale tick " << k;
    }

    // The sixth stale tick aims at -100 and 0, but the shown values still move at the normal pace:
    // 0 - 1.3125 and -10 + 0.6 = -9.4.
    level.tick();
    reduction.tick();
    EXPECT_FLOAT_EQ (level.getShownDb (0), -1.3125f) << "the sixth stale tick forces silence";
    EXPECT_FLOAT_EQ (reduction.getShownDb (0), -9.4f) << "the sixth stale tick forces no reduction";

    // A bumped count with unchanged readings is a new block, so the level rises back to 0 and the
    // reduction deepens back to -10 at once.
    ++processor.meterUpdateCount; // one new block with the same readings
    level.tick();
    reduction.tick();
    EXPECT_EQ (level.getShownDb (0), 0.0f);
    EXPECT_EQ (reduction.getShownDb (0), -10.0f);

    // Five more stale ticks hold again, which shows the count restarted at the block rather than
    // carrying on from six.
    for (int k = 1; k <= 5; ++k)
    {
        level.tick();
        reduction.tick();
    }
    EXPECT_EQ (level.getShownDb (0), 0.0f) << "the stale count started again at the new block";
    EXPECT_EQ (reduction.getShownDb (0), -10.0f);
}

struct LevelCase
{
    float db;
    int fullyLit; // LEDs 0..fullyLit-1 settle fully lit
    float nextBrightness; // the LED above them settles here
};

TEST_F (MeterTest, LevelLightsTheLedsItReaches)
{
    // -12 dB is exactly LED 10's threshold, while -11.5 dB is a quarter of the way to LED 11's -10
    // dB, so LED 11 settles at ledSmoothstep(0.25). -65 reaches only LED 0, and -70 reaches none.
    const LevelCase cases[] = {
        { 20.0f, 15, 0.0f }, // clamped to +6 dB: everything
        { 6.0f, 15, 0.0f },
        { -0.5f, 15, 0.0f },
        { -12.0f, 11, 0.0f }, // -10 dB not lit at all
        { -11.5f, 11, 0.1f + 0.82f * (0.15625f - 0.08f) / 0.92f },
        { -65.0f, 1, 0.0f },
        { -70.0f, 0, 0.0f },
        { -100.0f, 0, 0.0f },
    };

    for (const auto& c : cases)
    {
        MuRokLEDBar bar (processor);
        // Forty ticks are far more than the eleven that the 45 % rise needs to snap, so every LED
        // has settled.
        tickPlaying (bar, 40, [&] { publishLevel (processor, c.db, c.db); });

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < LedMeterColumns::numLeds; ++i)
            {
                const float expected = i < c.fullyLit ? 1.0f : (i == c.fullyLit ? c.nextBrightness : 0.0f);
                // The 0.003 tolerance covers the 0.002 window in which a fading LED snaps to its
                // target.
                EXPECT_NEAR (bar.getLedBrightness (ch, i), expected, 0.003f) << c.db << " dB, LED " << i;
            }
        }
    }
}

TEST_F (MeterTest, GainReductionLightsDownToItsDepthAndStopsAtSixtyDecibels)
{
    struct Case
    {
        float db;
        float shown;
        int fullyLit;
    };
    // -61 is clamped to -60, and +3 to 0; no case lights a partial LED that litLeds would miss.
    const Case cases[] = {
        { 0.0f, 0.0f, 0 },      { -0.5f, -0.5f, 1 },    { -5.0f, -5.0f, 6 },
        { -30.0f, -30.0f, 15 }, { -61.0f, -60.0f, 15 }, { 3.0f, 0.0f, 0 }, // a positive reading is no reduction
    };

    for (const auto& c : cases)
    {
        MuRokGRBar bar (processor);
        // A reduction shows on its first tick, so the other 39 ticks only let the LEDs settle.
        tickPlaying (bar, 40, [&] { publishReduction (processor, c.db, c.db); });

        EXPECT_EQ (bar.getShownDb (0), c.shown) << c.db;
        EXPECT_EQ (litLeds (bar, 0), c.fullyLit) << c.db;
        EXPECT_EQ (litLeds (bar, 1), c.fullyLit) << c.db;
    }
}

TEST_F (MeterTest, NonFiniteReadingsAreSilenceAndNoReduction)
{
    for (const float bad : { nan, inf, -inf })
    {
        MuRokLEDBar level (processor);
        MuRokGRBar reduction (processor);

        // A shown reduction and level first, then the bad readings.
        tickPlaying (level, 20, [&] { publishLevel (processor, -6.0f, -6.0f); });
        // A visible level and reduction come first, so the bad readings must move them rather than
        // start from rest.
        tickPlaying (reduction, 20, [&] { publishReduction (processor, -24.0f, -24.0f); });

        // From -6 dB at 1.3125 dB a tick, the level reaches the -100 floor by tick 72, within
        // these 80.
        tickPlaying (level, 80, [&] { publishLevel (processor, bad, bad); });
        // One tick gives -24 + 0.6 = -23.4: a non-finite reduction aims at 0 and recovers at the
        // normal pace.
        tickPlaying (reduction, 1, [&] { publishReduction (processor, bad, bad); });

        EXPECT_FLOAT_EQ (reduction.getShownDb (0), -23.4f) << bad << ": recovering at the normal pace, not stuck";
        // The 60 ticks cover the 39 that -23.4 needs to climb back to 0 at 0.6 a tick.
        tickPlaying (reduction, 60, [&] { publishReduction (processor, bad, bad); });

        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (level.getShownDb (ch), -100.0f) << bad;
            EXPECT_EQ (reduction.getShownDb (ch), 0.0f) << bad;
            EXPECT_EQ (litLeds (level, ch), 0) << bad;
            EXPECT_EQ (litLeds (reduction, ch), 0) << bad;

            for (int i = 0; i < LedMeterColumns::numLeds; ++i)
            {
                EXPECT_TRUE (std::isfinite (level.getLedBrightness (ch, i)));
                EXPECT_TRUE (std::isfinite (reduction.getLedBrightness (ch, i)));
            }
        }
    }
}

TEST_F (MeterTest, WithAMonoOutputBothColumnsShowTheLeftReading)
{
    // With one output channel, the right column ignores the -90 and 0 readings and copies the left
    // ones.
    ASSERT_TRUE (setChannels (processor, 1));
    MuRokLEDBar level (processor);
    MuRokGRBar reduction (processor);

    publishLevel (processor, -6.0f, -90.0f);
    publishReduction (processor, -8.0f, 0.0f);
    level.tick();
    reduction.tick();

    EXPECT_EQ (level.getShownDb (1), -6.0f);
    EXPECT_EQ (reduction.getShownDb (1), -8.0f);

    // Back in stereo, the right column follows its own readings from where it stood: -90 is a fall
    // of 1.3125 from -6, and 0 recovers from -8 to -7.4.
    ASSERT_TRUE (setChannels (processor, 2));
    publishLevel (processor, -6.0f, -90.0f);
    publishReduction (processor, -8.0f, 0.0f);
    level.tick();
    reduction.tick();

    EXPECT_EQ (level.getShownDb (1), -6.0f - 1.3125f) << "stereo: the right reading, falling from -6";
    EXPECT_FLOAT_EQ (reduction.getShownDb (1), -7.4f);
}

TEST_F (MeterTest, LedsSitInTwoColumnsWithTheLevelRisingUpAndTheReductionGrowingDown)
{
    MuRokLEDBar level (processor);
    MuRokGRBar reduction (processor);
    level.setBounds (696, 128, 48, 272);
    reduction.setBounds (616, 128, 48, 272);

    // A 272-high component leaves 270 inside, and its ratio to the design's 276 scales the 17-px
    // LEDs and 1.5-px gaps. Two columns are centred in the inner 46 px, and 15 LEDs with 14 gaps
    // are centred in the inner 270 px, each offset by the 1-px inset.
    const float s = 270.0f / 276.0f;
    const float led = 17.0f * s;
    const float gap = 1.5f * s;
    const float leftX = (46.0f - (2.0f * led + gap)) / 2.0f + 1.0f;
    const float top = (270.0f - (14.0f * gap + 15.0f * led)) / 2.0f + 1.0f;

    for (int k = 0; k < LedMeterColumns::numLeds; ++k)
    {
        const auto up = level.getLedBounds (0)[(size_t) k];
        const auto down = reduction.getLedBounds (1)[(size_t) k];

        EXPECT_NEAR (up.getX(), leftX, 1e-4f);
        // Level LED 0 sits at the bottom of the column, while reduction LED 0 sits at the top.
        EXPECT_NEAR (up.getY(), top + (float) (14 - k) * (led + gap), 1e-3f) << "level LED " << k;
        EXPECT_NEAR (up.getWidth(), led, 1e-4f);
        EXPECT_NEAR (up.getHeight(), led, 1e-4f);
        EXPECT_NEAR (down.getX(), leftX + led + gap, 1e-4f);
        EXPECT_NEAR (down.getY(), top + (float) k * (led + gap), 1e-3f) << "reduction LED " << k;
    }

    // The design height gives 17-pixel LEDs with 1.5-pixel gaps.
    level.setSize (48, 278);
    // A height of 278 gives the design's 276 inside, so the scale is 1: 17-px LEDs, with a pitch
    // of 17 + 1.5 = 18.5 px.
    EXPECT_FLOAT_EQ (level.getLedBounds (0)[0].getWidth(), 17.0f);
    EXPECT_FLOAT_EQ (level.getLedBounds (0)[0].getY() - level.getLedBounds (0)[1].getY(), 18.5f);
}

TEST_F (MeterTest, ALayoutStartsFromADarkMeter)
{
    MuRokLEDBar bar (processor);
    tickPlaying (bar, 30, [&] { publishLevel (processor, 0.0f, 0.0f); });
    ASSERT_EQ (litLeds (bar, 0), 15);

    // A new layout drops the shown level to -100 and zeroes every brightness at once, with no
    // fade.
    bar.setBounds (0, 0, 48, 272);
    EXPECT_EQ (bar.getShownDb (0), -100.0f);
    EXPECT_EQ (litLeds (bar, 0), 0);
    EXPECT_EQ (bar.getLedBrightness (0, 0), 0.0f);
}

TEST_F (MeterTest, MetersTakeNoMouseInput)
{
    MuRokLEDBar level (processor);
    MuRokGRBar reduction (processor);

    // Both flags start true, so the test proves that the getter writes false.
    bool self = true, children = true;
    level.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    reduction.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

//==============================================================================
// Both meters over the dark well of the background picture, settled on uneven readings: a partly
// lit LED at the edge of each column.
TEST_F (MeterTest, Snapshots)
{
    MuRokLEDBar level (processor);
    MuRokGRBar reduction (processor);
    level.setBounds (696, 128, 48, 272);
    reduction.setBounds (616, 128, 48, 272);

    // The left level -11.5 leaves LED 11 partly lit, while the right level -2 lights up to LED 13
    // and leaves the -0.5 dB top LED dark.
    tickPlaying (level, 40, [&] { publishLevel (processor, -11.5f, -2.0f); });
    tickPlaying (reduction, 40, [&] { publishReduction (processor, -4.6f, -13.0f); });

    const juce::Colour well (0xFF1C1C1C);
    EXPECT_TRUE (matchesReference (paintComponent (level, 48, 272, 2.0f, well), "LevelMeter"));
    EXPECT_TRUE (matchesReference (paintComponent (reduction, 48, 272, 2.0f, well), "GainReductionMeter"));

    // Lit colours, sampled at LED centres (2x scale): white up to -12 dB, magenta to -3 dB, red at
    // -0.5 dB; the reduction in the product pink.
    auto centreOf = [] (const juce::Rectangle<float>& cell) { return (cell.getCentre() * 2.0f).toInt(); };

    // At -2 dB the right column lights LED 10 (-12 dB) white and LED 13 (-3 dB) magenta, while the
    // left column, at -11.5, leaves LED 13 unlit.
    const auto white = centreOf (level.getLedBounds (1)[10]);
    const auto magenta = centreOf (level.getLedBounds (1)[13]);
    const auto unlit = centreOf (level.getLedBounds (0)[13]);
    const auto pink = centreOf (reduction.getLedBounds (0)[0]);

    // The images are painted at 2× to match centreOf, which doubles the LED centres into pixel
    // coordinates.
    const auto levelImage = paintComponent (level, 48, 272, 2.0f, well);
    const auto reductionImage = paintComponent (reduction, 48, 272, 2.0f, well);
    EXPECT_EQ (pixelAt (levelImage, white.x, white.y), juce::Colour (0xFFFFFFFF));
    EXPECT_EQ (pixelAt (levelImage, magenta.x, magenta.y), juce::Colour (0xFFD864AC));
    EXPECT_EQ (pixelAt (reductionImage, pink.x, pink.y), juce::Colour (0xFFEA7993));
    // An unlit LED is dark grey at alpha 230 over the well; only red is compared, within one level
    // of rounding.
    const auto off = well.overlaidWith (juce::Colour (0xFF2D2D2D).withAlpha ((juce::uint8) 230));
    EXPECT_NEAR (pixelAt (levelImage, unlit.x, unlit.y).getRed(), off.getRed(), 1) << "unlit: dark grey at alpha 230";
}
} // namespace
