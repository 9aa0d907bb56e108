#pragma once

#include "engine/dsp/CharacterDspState.h"
#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/TransferCurves.h"

namespace murok
{
// A presence peak: 3 kHz +3 dB (Modern) or 2.4 kHz +5 dB (Vintage). Both filters run so either can
// take over without a stale state.
template <typename Sample>
class ClaraStage
{
public:
    void prepare (const CharacterDspState& state) noexcept
    {
        modernPeak.prepare (state.claraPeakModern);
        vintagePeak.prepare (state.claraPeakVintage);
    }

    void reset() noexcept
    {
        modernPeak.reset();
        vintagePeak.reset();
    }

    forcedinline Sample process (Sample x, float amount, float mode, bool modernOnly) noexcept
    {
        if (amount <= 1.0e-4f)
            return x;

        const Sample modern = modernPeak.process (x);
        const Sample vintage = vintagePeak.process (x);
        const Sample target = modernOnly ? modern : dsp::blend (modern, vintage, splat<Sample> (mode));
        return dsp::blend (x, target, splat<Sample> (amount));
    }

    void store (CharacterDspState& state) const noexcept
    {
        modernPeak.store (state.claraPeakModern);
        vintagePeak.store (state.claraPeakVintage);
    }

private:
    ChannelBiquad<Sample> modernPeak, vintagePeak;
};
} // namespace murok
