#include "editor/meters/MuRokLEDBar.h"

#include "editor/layout/EditorLayout.h"
#include "editor/looks/ProductColours.h"

#include "engine/processor/MuROKAudioProcessor.h"

#include <cmath>

namespace
{
constexpr float silenceDb = -100.0f;

juce::Colour levelLedColour (int index)
{
    if (index < EditorLayout::firstPinkLevelLed)
        return juce::Colour (murok::colours::white);

    return juce::Colour (index < EditorLayout::redLevelLed ? murok::colours::ledPink : murok::colours::ledRed);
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
    : LedMeterBar (p, { EditorLayout::levelThresholdsDb, LedMeterColumns::Mode::level, silenceDb, 1.3125f,
                        EditorLayout::levelLowestAtBottom, levelLedColour, levelReading })
{}
