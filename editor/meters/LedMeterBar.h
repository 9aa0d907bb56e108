#pragma once

#include "editor/meters/LedMeterImage.h"
#include "editor/meters/LedMeterColumns.h"
#include "editor/looks/ProductColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MuROKAudioProcessor;

// A meter of two LED columns that reads two of the processor's readings without a lock on every
// tick, which its owner gives it every 16 ms (poll). A change towards more lit LEDs shows at once;
// the way back is limited to a fixed step per tick. Once no block has arrived for six ticks it
// falls back to its rest value. The level and gain-reduction meters differ only in the settings
// they give it.
//
// A meter that has settled dark on readings at rest rests: until a block brings a reading off rest
// again, a poll only looks at the block counter.
class LedMeterBar : public juce::Component
{
public:
    struct Settings
    {
        LedMeterColumns::Thresholds thresholdsDb;
        LedMeterColumns::Mode mode;
        float restDb; // what the meter shows without signal
        float returnStepDb; // how far the shown value may move back per tick
        bool lowestAtBottom;
        juce::Colour (*litColour) (int index);
        float (*read) (const MuROKAudioProcessor&, int channel); // finite, within the meter's range
    };

    LedMeterBar (MuROKAudioProcessor& processor, const Settings& settings);
    ~LedMeterBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // One step of the meter towards the present readings.
    void tick();

    // What the owner calls every 16 ms: a tick, or while resting a look for a reading off rest
    // (two atomic reads when no block came), which ends the rest with a tick.
    void poll();

    // Dark meter, shown values at rest, staleness counted from the present block count.
    void reset();

    // Lets the meter draw what lies behind it (painted in the meter's own coordinates) and so be
    // opaque: a tick then repaints the meter's pixels alone, copied from a picture made once per
    // size. backdropChanged says that the picture behind has changed.
    void setBackdrop (LedMeterImage::Backdrop paintBehind);
    void backdropChanged();

    // Gives, for the scale the meter is drawn at, the panel lying right over it, if any.
    using OverlaySource = std::function<LedMeterImage::Overlay (float scale)>;
    void setOverlay (OverlaySource source);

    // True while the meter is dark, waiting for a reading off rest.
    bool isResting() const noexcept { return resting; }

    float getShownDb (int channel) const noexcept { return shownDb[(size_t) channel]; }
    float getLedBrightness (int channel, int led) const noexcept
    {
        return ledBrightness[(size_t) channel][(size_t) led];
    }
    const LedMeterColumns::ColumnBounds& getLedBounds (int channel) const noexcept
    {
        return ledBounds[(size_t) channel];
    }

private:
    // Asks for one repaint around the discs whose lit colour differs from what was last asked for.
    void repaintChangedDiscs();

    bool isDarkAtRest() const noexcept;
    bool hasNewReadingOffRest();

    MuROKAudioProcessor& processor;
    const Settings settings;
    std::array<float, 2> shownDb {};
    std::array<LedMeterColumns::Brightness, 2> ledBrightness {};
    std::array<LedMeterColumns::ColumnBounds, 2> ledBounds {};
    std::array<std::array<juce::uint32, LedMeterColumns::numLeds>, 2> shownKeys {};
    juce::Colour offColour { murok::colours::darkGrey };
    LedMeterImage image;
    LedMeterImage::Backdrop backdrop;
    OverlaySource overlaySource;
    int lastMeterCount = 0;
    int staleTicks = 0;
    bool resting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedMeterBar)
};
