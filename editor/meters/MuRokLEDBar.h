#pragma once

#include "editor/meters/LedMeterBar.h"

// The output level meter: left and right output peaks on a column of LEDs each, rising from the
// bottom over EditorLayout's level thresholds. A rise shows at once; a fall is limited to 1.3125 dB
// per tick (82 dB/s). The editor owns it.
class MuRokLEDBar : public LedMeterBar
{
public:
    explicit MuRokLEDBar (MuROKAudioProcessor& processor);
};
