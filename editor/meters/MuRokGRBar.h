#pragma once

#include "editor/meters/LedMeterBar.h"

// The gain-reduction meter: the total reduction of the left and right channel on a column of LEDs
// each, growing down from the top over EditorLayout's reduction thresholds. Deeper reduction shows
// at once; recovery is limited to 0.6 dB per tick (37.5 dB/s). The editor owns it.
class MuRokGRBar : public LedMeterBar
{
public:
    explicit MuRokGRBar (MuROKAudioProcessor& processor);
};
