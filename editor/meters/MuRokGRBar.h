#pragma once

#include "editor/meters/LedMeterBar.h"

// The gain-reduction meter: the total reduction of the left and right channel on fifteen LEDs each,
// 0.5 dB at the top down to 24 dB at the bottom. Deeper reduction shows at once; recovery is limited
// to 0.6 dB per tick (37.5 dB/s). The editor owns it.
class MuRokGRBar : public LedMeterBar
{
public:
    explicit MuRokGRBar (MuROKAudioProcessor& processor);
};
