/*
 * The output peak meter uses the same tick scheme as the gain-reduction bar, in the level
 * direction. Readings are clamped to -100..+6 dB, and a non-finite reading becomes -100. After six
 * stale ticks both columns drop to that floor. Shown values rise at once and fall 1.3125 dB per
 * tick. LEDs are laid out lowest at the bottom, so the -65 dB threshold sits at the foot, and each
 * LED is coloured by its index.
 */
#include "editor/MuRokLEDBar.h"

#include "engine/MuROKAudioProcessor.h"

#include <cmath>

namespace
{
// Well below the lowest threshold, -65 dB.
constexpr float silenceDb = -100.0f;

juce::Colour levelLedColour (int index)
{
    // With these thresholds, indices 0 to 10 run up to -10 dB, 11 to 13 cover -7 to -0.5 dB, and
    // 14 is -0.5 dB.
    if (index <= 10)
        return juce::Colour (0xFFFFFFFF);

    return juce::Colour (index <= 13 ? 0xFFD864AC : 0xFFC01C2C);
}

// A reading that is not finite is silence; it is checked before the clamp, which would turn +inf
// into a full-scale reading.
float levelReading (float db) noexcept
{
    return std::isfinite (db) ? juce::jlimit (silenceDb, 6.0f, db) : silenceDb;
}
} // namespace

MuRokLEDBar::MuRokLEDBar (MuROKAudioProcessor& p)
    : processor (p),
      thresholdsDb { -65.0f, -50.0f, -45.0f, -40.0f, -35.0f, -30.0f, -26.0f, -22.0f,
                     -18.0f, -15.0f, -12.0f, -10.0f, -7.0f, -3.0f, -0.5f }
{
    setInterceptsMouseClicks (false, false);
    shownDb = { silenceDb, silenceDb };
    reset();
    // Registered after the state is set; the destructor unregisters it, so ticks never reach a
    // destroyed bar.
    VrkUiTicker::getInstance().addClient (this);
}

MuRokLEDBar::~MuRokLEDBar()
{
    VrkUiTicker::getInstance().removeClient (this);
}

void MuRokLEDBar::reset()
{
    shownDb = { silenceDb, silenceDb };

    for (auto& column : ledBrightness)
        column.fill (0.0f);

    lastMeterCount = processor.meterUpdateCount.load();
    staleTicks = 0;
}

void MuRokLEDBar::resized()
{
    // true puts the first threshold, -65 dB, at the bottom.
    LedMeterColumns::layoutColumns (getWidth(), getHeight(), true, ledBounds);
    reset();
}

void MuRokLEDBar::paint (juce::Graphics& g)
{
    LedMeterColumns::paintColumns (g, ledBounds, ledBrightness, offColour, levelLedColour);
}

void MuRokLEDBar::tick()
{
    float left = levelReading (processor.outputPeakDb[0].load());
    float right = processor.getTotalNumOutputChannels() <= 1 ? left : levelReading (processor.outputPeakDb[1].load());

    const int count = processor.meterUpdateCount.load();

    if (count == lastMeterCount)
    {
        // Capped at 6; from the sixth unchanged count on, both columns show silence.
        staleTicks = juce::jmin (staleTicks + 1, 6);

        if (staleTicks >= 6)
            left = right = silenceDb;
    }
    else
    {
        lastMeterCount = count;
        staleTicks = 0;
    }

    const float values[2] = { left, right };

    for (size_t channel = 0; channel < 2; ++channel)
    {
        const float value = values[channel];
        auto& shown = shownDb[channel];
        // Example: shown -6 and reading -30 give jmax(-7.3125, -30), which is -7.3125, so the fall
        // takes many ticks.
        shown = value >= shown ? value : juce::jmax (shown - 1.3125f, value);
    }

    // Computed in separate statements, so neither column's update is skipped by short-circuiting.
    const bool leftChanged = LedMeterColumns::updateLedBrightness (shownDb[0], thresholdsDb, ledBrightness[0],
                                                                   LedMeterColumns::Mode::level);
    const bool rightChanged = LedMeterColumns::updateLedBrightness (shownDb[1], thresholdsDb, ledBrightness[1],
                                                                    LedMeterColumns::Mode::level);

    if (leftChanged || rightChanged)
        repaint();
}
