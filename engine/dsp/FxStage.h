/*
 * A telephone-band effect: four filters load coefficients and memory from the shared
 * CharacterDspState in prepare and hand the memory back in store, with process called once per
 * sample in between. Each sample passes a wide and a narrow band (high-pass into low-pass); mode
 * blends the wide band with a saturated narrow band, and amount blends the dry signal with that
 * result.
 */
#pragma once

#include "engine/dsp/CharacterDspState.h"
#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/TransferCurves.h"

namespace murok
{
// Telephone band: 350 Hz .. 3 kHz (Modern) or a narrower, saturated 500 Hz .. 2.2 kHz (Vintage).
// Both bands always run while the stage runs.
template <typename Sample>
class FxStage
{
public:
    void prepare (const CharacterDspState& state) noexcept
    {
        highPassA.prepare (state.fxBandA.highPass);
        lowPassA.prepare (state.fxBandA.lowPass);
        highPassB.prepare (state.fxBandB.highPass);
        lowPassB.prepare (state.fxBandB.lowPass);
    }

    void reset() noexcept
    {
        for (auto* filter : { &highPassA, &lowPassA, &highPassB, &lowPassB })
            filter->reset();
    }

    forcedinline Sample process (Sample x, float amount, float mode, bool modernOnly) noexcept
    {
        // Below this amount the filters are not stepped, so their memory holds still rather than
        // decaying.
        if (amount <= 1.0e-4f)
            return x;

        const Sample modern = lowPassA.process (highPassA.process (x));
        const Sample narrow = lowPassB.process (highPassB.process (x));
        Sample target = modern;

        if (! modernOnly)
        {
            const Sample drive = splat<Sample> (1.8f);
            // Adds 35 % of the gap between the drive-normalised saturation and the clean narrow
            // band.
            const Sample vintage = narrow + splat<Sample> (0.35f) * (padeSaturate (drive * narrow) / drive - narrow);
            target = dsp::blend (modern, vintage, splat<Sample> (mode));
        }

        return dsp::blend (x, target, splat<Sample> (amount));
    }

    void store (CharacterDspState& state) const noexcept
    {
        highPassA.store (state.fxBandA.highPass);
        lowPassA.store (state.fxBandA.lowPass);
        highPassB.store (state.fxBandB.highPass);
        lowPassB.store (state.fxBandB.lowPass);
    }

private:
    ChannelBiquad<Sample> highPassA, lowPassA, highPassB, lowPassB;
};
} // namespace murok
