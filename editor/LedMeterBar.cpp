/*
 * A two-column LED meter configured by Settings. On each tick of the shared ticker it reads two
 * values through settings.read and blanks them to restDb once the processor's meterUpdateCount has
 * stopped moving. It then eases the shown values toward the readings, turns them into per-LED
 * brightness and repaints only on a change. With a backdrop set, painting goes through
 * LedMeterImage and falls back to direct drawing when that returns false; a new layout or backdrop
 * discards the image.
 */
#include "editor/LedMeterBar.h"

#include "engine/processor/MuROKAudioProcessor.h"

LedMeterBar::LedMeterBar (MuROKAudioProcessor& p, const Settings& s) : processor (p), settings (s)
{
    setInterceptsMouseClicks (false, false);
    // Seeds lastMeterCount from the processor's present count before the ticker can call tick.
    reset();
    // Registered only after the state is set; the destructor removes the client again, so the
    // ticker never reaches a destroyed meter.
    VrkUiTicker::getInstance().addClient (this);
}

LedMeterBar::~LedMeterBar() { VrkUiTicker::getInstance().removeClient (this); }

void LedMeterBar::reset()
{
    shownDb = { settings.restDb, settings.restDb };

    for (auto& column : ledBrightness)
        column.fill (0.0f);

    lastMeterCount = processor.meterUpdateCount.load();
    staleTicks = 0;
}

void LedMeterBar::resized()
{
    LedMeterColumns::layoutColumns (getWidth(), getHeight(), settings.lowestAtBottom, ledBounds);
    // The cached picture bakes in ledBounds, so it must be rebuilt on the next paint.
    image.reset();
    reset();
}

void LedMeterBar::paint (juce::Graphics& g)
{
    // The image path declines when the physical scale does not give whole pixels; drawing then
    // falls through to the backdrop and the columns below.
    if (backdrop
        && image.paint (g, backdrop, ledBounds, getWidth(), getHeight(), ledBrightness, offColour, settings.litColour))
        return;

    if (backdrop)
        backdrop (g);

    LedMeterColumns::paintColumns (g, ledBounds, ledBrightness, offColour, settings.litColour);
}

void LedMeterBar::setBackdrop (LedMeterImage::Backdrop paintBehind)
{
    backdrop = std::move (paintBehind);
    // Opaque only with a backdrop, so JUCE skips painting whatever lies behind the meter.
    setOpaque (backdrop != nullptr);
    backdropChanged();
}

void LedMeterBar::backdropChanged()
{
    image.reset();
    repaint();
}

void LedMeterBar::tick()
{
    float left = settings.read (processor, 0);
    // A mono output shows the left reading in both columns.
    float right = processor.getTotalNumOutputChannels() <= 1 ? left : settings.read (processor, 1);

    const int count = processor.meterUpdateCount.load();

    if (count == lastMeterCount)
    {
        // Capped at 6, so the counter cannot grow without bound during a long pause; from the
        // sixth unchanged tick on, both columns read restDb.
        staleTicks = juce::jmin (staleTicks + 1, 6);

        if (staleTicks >= 6)
            left = right = settings.restDb;
    }
    else
    {
        lastMeterCount = count;
        staleTicks = 0;
    }

    const float values[2] = { left, right };
    const bool level = settings.mode == LedMeterColumns::Mode::level;
    bool changed = false;

    for (size_t channel = 0; channel < 2; ++channel)
    {
        const float value = values[channel];
        auto& shown = shownDb[channel];

        // Level mode rises at once and falls by returnStepDb per tick; the other mode does the
        // reverse. Example: shown -10, reading -30, step 1.5 gives -11.5.
        if (level)
            shown = value >= shown ? value : juce::jmax (shown - settings.returnStepDb, value);
        else
            shown = value <= shown ? value : juce::jmin (shown + settings.returnStepDb, value);

        // changed is placed after the call, so the second column's brightness is updated even when
        // the first one already changed.
        changed =
            LedMeterColumns::updateLedBrightness (shown, settings.thresholdsDb, ledBrightness[channel], settings.mode)
            || changed;
    }

    if (changed)
        repaint();
}
