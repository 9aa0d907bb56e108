#include "editor/meters/MuRokGRBar.h"

#include "editor/looks/ProductColours.h"

#include "engine/processor/MuROKAudioProcessor.h"

#include <cmath>

namespace
{
juce::Colour reductionLedColour (int) { return juce::Colour (murok::colours::pink); }

// Entries 6 and 7 are the total reduction of the left and of the right channel. A reading that is
// not finite is no reduction; it is checked before any arithmetic, which would pass a NaN through.
float reductionReading (const MuROKAudioProcessor& processor, int channel)
{
    const float db = processor.gainReductionDb[(size_t) (6 + channel)].load();
    return std::isfinite (db) ? juce::jlimit (-60.0f, 0.0f, db) : 0.0f;
}
} // namespace

MuRokGRBar::MuRokGRBar (MuROKAudioProcessor& p)
    : LedMeterBar (p, { { -0.5f, -1.0f, -2.0f, -3.0f, -4.0f, -5.0f, -6.0f, -8.0f, -10.0f, -12.0f, -14.0f, -16.0f,
                          -18.0f, -20.0f, -24.0f },
                        LedMeterColumns::Mode::gainReduction,
                        0.0f,
                        0.6f,
                        false,
                        reductionLedColour,
                        reductionReading })
{}
