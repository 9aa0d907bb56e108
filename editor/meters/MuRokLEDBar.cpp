#include "editor/meters/MuRokLEDBar.h"

#include "editor/looks/ProductColours.h"

#include "engine/processor/MuROKAudioProcessor.h"

#include <cmath>

namespace
{
constexpr float silenceDb = -100.0f;

juce::Colour levelLedColour (int index)
{
    if (index <= 10)
        return juce::Colour (murok::colours::white);

    return juce::Colour (index <= 13 ? murok::colours::ledPink : murok::colours::ledRed);
}

// A reading that is not finite is silence; it is checked before the clamp, which would turn +inf
// into a full-scale reading.
float levelReading (const MuROKAudioProcessor& processor, int channel)
{
    const float db = processor.outputPeakDb[(size_t) channel].load();
    return std::isfinite (db) ? juce::jlimit (silenceDb, 6.0f, db) : silenceDb;
}
} // namespace

MuRokLEDBar::MuRokLEDBar (MuROKAudioProcessor& p)
    : LedMeterBar (p, { { -65.0f, -50.0f, -45.0f, -40.0f, -35.0f, -30.0f, -26.0f, -22.0f, -18.0f, -15.0f, -12.0f,
                          -10.0f, -7.0f, -3.0f, -0.5f },
                        LedMeterColumns::Mode::level,
                        silenceDb,
                        1.3125f,
                        true,
                        levelLedColour,
                        levelReading })
{}
