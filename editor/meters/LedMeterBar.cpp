/*
 * Drives a two-column LED meter. poll decides whether a tick is due. tick reads the processor's
 * two readings, moves the shown values with a limited return step and eases each LED's brightness.
 * It then asks for a repaint of only the discs whose lit colour changed. shownKeys holds the
 * colours last asked for and shownDb the values last shown, so reset must follow any change that
 * makes them stale, as resized does. Painting copies from the cached LedMeterImage when a backdrop
 * is set and the picture can be used; otherwise the backdrop, discs and any overlay panel are
 * drawn directly.
 */
#include "editor/meters/LedMeterBar.h"

#include "engine/processor/MuROKAudioProcessor.h"

LedMeterBar::LedMeterBar (MuROKAudioProcessor& p, const Settings& s) : processor (p), settings (s)
{
    // The meter is display only, so clicks pass through to whatever lies beneath it.
    setInterceptsMouseClicks (false, false);
    reset();
}

LedMeterBar::~LedMeterBar() = default;

void LedMeterBar::reset()
{
    shownDb = { settings.restDb, settings.restDb };

    for (auto& column : ledBrightness)
        column.fill (0.0f);

    // Staleness is counted from the present block, so after a reset six more unchanged ticks pass
    // before the meter falls to rest.
    lastMeterCount = processor.meterUpdateCount.load();
    staleTicks = 0;
    // With every brightness zeroed, any disc still keyed as lit is repainted dark.
    repaintChangedDiscs();
}

void LedMeterBar::repaintChangedDiscs()
{
    // A disc's pixels follow from its lit colour alone, so only the discs whose colour changed need
    // drawing: under a panel over the meter, every pixel asked for is drawn through the panel too.
    // They are asked for as one area, since the window sends every area asked for on its own.
    juce::Rectangle<int> changed;

    for (size_t channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < LedMeterColumns::numLeds; ++i)
        {
            const auto key =
                LedMeterColumns::litDiscColour (settings.litColour (i), ledBrightness[channel][(size_t) i]);
            auto& shown = shownKeys[channel][(size_t) i];

            if (key != shown)
            {
                shown = key;
                // The area is widened by a pixel so that the antialiased edge of the disc is
                // covered too.
                changed = changed.getUnion (LedMeterColumns::discArea (ledBounds[channel][(size_t) i])
                                                .getSmallestIntegerContainer()
                                                .expanded (1));
            }
        }
    }

    changed = changed.getIntersection (getLocalBounds());

    if (! changed.isEmpty())
        repaint (changed);
}

bool LedMeterBar::isDarkAtRest() const noexcept
{
    for (size_t channel = 0; channel < 2; ++channel)
    {
        // Resting needs both shown values at rest, and every LED dark with no lit colour still
        // keyed.
        if (shownDb[channel] != settings.restDb)
            return false;

        for (int i = 0; i < LedMeterColumns::numLeds; ++i)
            if (ledBrightness[channel][(size_t) i] != 0.0f || shownKeys[channel][(size_t) i] != 0)
                return false;
    }

    return true;
}

bool LedMeterBar::hasNewReadingOffRest()
{
    const int count = processor.meterUpdateCount.load();

    // No new block has arrived, so the rest holds and the count stays as it was.
    if (count == lastMeterCount)
        return false;

    const float left = settings.read (processor, 0);
    // A mono processor shows its single reading in both columns.
    const float right = processor.getTotalNumOutputChannels() <= 1 ? left : settings.read (processor, 1);

    // Blocks of silence (or of no reduction) leave the meter dark: it keeps resting. The tick that
    // ends the rest sees the new block itself.
    if (left != settings.restDb || right != settings.restDb)
        return true;

    // Only a block at rest is consumed here. One off rest is left for tick to count as new, so its
    // staleness count starts from zero.
    lastMeterCount = count;
    return false;
}

void LedMeterBar::poll()
{
    if (resting && ! hasNewReadingOffRest())
        return;

    tick();
}

void LedMeterBar::resized()
{
    // New cell positions invalidate both the cached picture and the keys of what was drawn.
    LedMeterColumns::layoutColumns (getWidth(), getHeight(), settings.lowestAtBottom, ledBounds);
    image.reset();
    reset();
}

void LedMeterBar::paint (juce::Graphics& g)
{
    // The overlay is asked for at the physical scale this paint runs at.
    const auto overlay = overlaySource ? overlaySource (g.getInternalContext().getPhysicalPixelScaleFactor())
                                       : LedMeterImage::Overlay {};

    // When image.paint declines, for example when the bounds do not cover whole pixels at this
    // scale, the meter falls back to drawing directly.
    if (backdrop
        && image.paint (g, backdrop, ledBounds, getWidth(), getHeight(), ledBrightness, offColour, settings.litColour,
                        overlay))
        return;

    if (backdrop)
        backdrop (g);

    LedMeterColumns::paintColumns (g, ledBounds, ledBrightness, offColour, settings.litColour);

    // Drawn directly, the meter paints the panel over itself from the panel's origin.
    if (overlay.panel != nullptr)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (overlay.origin);
        overlay.panel->paint (g);
    }
}

void LedMeterBar::setOverlay (OverlaySource source)
{
    overlaySource = std::move (source);
    repaint();
}

void LedMeterBar::setBackdrop (LedMeterImage::Backdrop paintBehind)
{
    backdrop = std::move (paintBehind);
    // The meter is opaque only with a backdrop, because only then does it paint what lies behind
    // it.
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
    float right = processor.getTotalNumOutputChannels() <= 1 ? left : settings.read (processor, 1);

    const int count = processor.meterUpdateCount.load();

    if (count == lastMeterCount)
    {
        // The count is capped at 6. From the sixth tick without a new block, about 96 ms at 16 ms
        // per tick, both readings are taken as rest.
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

    for (size_t channel = 0; channel < 2; ++channel)
    {
        const float value = values[channel];
        auto& shown = shownDb[channel];

        // In level mode a rise shows at once, while a fall moves by at most returnStepDb; for
        // example, shown -6 dB, value -30 dB and a step of 2 give -8 dB. Gain reduction mirrors
        // this: a lower value shows at once, and a higher one returns by the step.
        if (level)
            shown = value >= shown ? value : juce::jmax (shown - settings.returnStepDb, value);
        else
            shown = value <= shown ? value : juce::jmin (shown + settings.returnStepDb, value);

        LedMeterColumns::updateLedBrightness (shown, settings.thresholdsDb, ledBrightness[channel], settings.mode);
    }

    repaintChangedDiscs();

    // Resting needs the readings themselves at rest, not only the shown values, and everything
    // already dark.
    resting = left == settings.restDb && right == settings.restDb && isDarkAtRest();
}
