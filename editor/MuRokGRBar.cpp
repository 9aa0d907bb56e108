/*
 * The gain-reduction meter draws its columns directly through LedMeterColumns, with no cached
 * picture. Each tick reads entries 6 and 7 of gainReductionDb, clamps them to -60..0 dB and treats
 * a non-finite reading as 0. After six ticks with no new block it forces 0. Shown values follow
 * deeper reduction at once and recover 0.6 dB per tick. Brightness is then recomputed in
 * gainReduction mode, and the meter repaints when either column changed.
 */
#include "editor/MuRokGRBar.h"

#include "engine/MuROKAudioProcessor.h"

#include <cmath>

namespace
{
// Every LED gets the same colour, whatever its index.
juce::Colour reductionLedColour (int)
{
    return juce::Colour (0xFFEA7993);
}

// A reading that is not finite is no reduction. It is checked before any arithmetic: std::min
// would pass a NaN straight through.
float reductionReading (float db) noexcept
{
    // Example: -75 becomes -60, +2 becomes 0, and NaN becomes 0.
    return std::isfinite (db) ? juce::jlimit (-60.0f, 0.0f, db) : 0.0f;
}
} // namespace

MuRokGRBar::MuRokGRBar (MuROKAudioProcessor& p)
    : processor (p),
      thresholdsDb { -0.5f, -1.0f, -2.0f, -3.0f, -4.0f, -5.0f, -6.0f, -8.0f,
                     -10.0f, -12.0f, -14.0f, -16.0f, -18.0f, -20.0f, -24.0f }
{
    setInterceptsMouseClicks (false, false);
    reset();
    // Added only after reset has set the state; the destructor removes it again.
    VrkUiTicker::getInstance().addClient (this);
}

MuRokGRBar::~MuRokGRBar()
{
    VrkUiTicker::getInstance().removeClient (this);
}

void MuRokGRBar::reset()
{
    shownDb = { 0.0f, 0.0f };

    for (auto& column : ledBrightness)
        column.fill (0.0f);

    lastMeterCount = processor.meterUpdateCount.load();
    staleTicks = 0;
}

void MuRokGRBar::resized()
{
    // false puts the first threshold, -0.5 dB, at the top of each column.
    LedMeterColumns::layoutColumns (getWidth(), getHeight(), false, ledBounds);
    reset();
}

void MuRokGRBar::paint (juce::Graphics& g)
{
    LedMeterColumns::paintColumns (g, ledBounds, ledBrightness, offColour, reductionLedColour);
}

void MuRokGRBar::tick()
{
    // Entries 6 and 7: the total reduction of the left and of the right channel.
    float left = reductionReading (processor.gainReductionDb[6].load());
    float right = processor.getTotalNumOutputChannels() <= 1 ? left : reductionReading (processor.gainReductionDb[7].load());

    const int count = processor.meterUpdateCount.load();

    if (count == lastMeterCount)
    {
        // Capped at 6 so the count stays bounded during a long pause; from then on, both readings
        // are no reduction.
        staleTicks = juce::jmin (staleTicks + 1, 6);

        if (staleTicks >= 6)
            left = right = 0.0f;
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
        // Example: shown -12 and reading -3 give jmin(-11.4, -3), which is -11.4; a reading of -20
        // is shown at once.
        shown = value <= shown ? value : juce::jmin (shown + 0.6f, value);
    }

    // Two separate statements, so both columns are always updated; a combined || could skip the
    // right one.
    const bool leftChanged = LedMeterColumns::updateLedBrightness (shownDb[0], thresholdsDb, ledBrightness[0],
                                                                   LedMeterColumns::Mode::gainReduction);
    const bool rightChanged = LedMeterColumns::updateLedBrightness (shownDb[1], thresholdsDb, ledBrightness[1],
                                                                    LedMeterColumns::Mode::gainReduction);

    if (leftChanged || rightChanged)
        repaint();
}
