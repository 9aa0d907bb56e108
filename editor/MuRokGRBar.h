#pragma once

#include "editor/LedMeterColumns.h"
#include "uikit/controls/VrkUiTicker.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MuROKAudioProcessor;

// The gain-reduction meter: the total reduction of the left and right channel on fifteen LEDs each,
// 0.5 dB at the top down to 24 dB at the bottom. Deeper reduction shows at once; recovery is limited
// to 0.6 dB per tick (37.5 dB/s).
// It reads the processor's meter readings without a lock on every tick of the shared ticker, and
// drops to silence once no block has arrived for six ticks. The editor owns it.
class MuRokGRBar : public juce::Component,
             public VrkUiTicker::Client
{
public:
    explicit MuRokGRBar (MuROKAudioProcessor& processor);
    ~MuRokGRBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void tick() override;

    // Dark meter, shown values at rest, staleness counted from the present block count.
    void reset();

    float getShownDb (int channel) const noexcept { return shownDb[(size_t) channel]; }
    float getLedBrightness (int channel, int led) const noexcept { return ledBrightness[(size_t) channel][(size_t) led]; }
    const LedMeterColumns::ColumnBounds& getLedBounds (int channel) const noexcept { return ledBounds[(size_t) channel]; }
    const LedMeterColumns::Thresholds& getThresholds() const noexcept { return thresholdsDb; }

private:
    MuROKAudioProcessor& processor;
    LedMeterColumns::Thresholds thresholdsDb;
    std::array<float, 2> shownDb {};
    std::array<LedMeterColumns::Brightness, 2> ledBrightness {};
    std::array<LedMeterColumns::ColumnBounds, 2> ledBounds {};
    juce::Colour offColour { 0xFF2D2D2D };
    int lastMeterCount = 0;
    int staleTicks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuRokGRBar)
};
