#include "editor/meters/MuRokGRBar.h"

#include "editor/layout/EditorLayout.h"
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
    : LedMeterBar (p, { EditorLayout::reductionThresholdsDb, LedMeterColumns::Mode::gainReduction, 0.0f, 0.6f,
                        EditorLayout::reductionLowestAtBottom, reductionLedColour, reductionReading })
{}
