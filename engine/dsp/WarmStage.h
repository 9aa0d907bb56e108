#pragma once

#include "engine/dsp/CharacterDspState.h"
#include "engine/dsp/FilterSections.h"
#include "engine/dsp/TransferCurves.h"

namespace murok
{
// Modern: the resonant 45 Hz high-pass; Vintage: low shelf, broad presence and 8 kHz low-pass in
// series. The mode amount crossfades the two, the amount blends with the dry sample. A sample at
// an amount of at most 1e-4 passes untouched and leaves the filters where they are.
template <typename Sample>
class WarmStage
{
public:
    void prepare (const CharacterDspState& state) noexcept
    {
        using D = CharacterDspState;
        take (lowShelf, state.warmSections[D::warmLowShelf]);
        take (presence, state.warmSections[D::warmPresence]);
        take (lowPass, state.warmSections[D::warmLowPass]);
        take (highPass, state.warmSections[D::warmHighPass]);
    }

    void reset() noexcept
    {
        for (auto* section : { &lowShelf, &presence, &lowPass, &highPass })
            section->reset();
    }

    forcedinline Sample process (Sample x, float amount, float mode) noexcept
    {
        if (amount <= 1.0e-4f)
            return x;

        const Sample vintage = lowPass.process (presence.process (lowShelf.process (x)));
        const Sample modern = highPass.process (x);
        return dsp::blend (x, dsp::blend (modern, vintage, splat<Sample> (mode)), splat<Sample> (amount));
    }

    void store (CharacterDspState& state) const noexcept
    {
        using D = CharacterDspState;
        give (lowShelf, state.warmSections[D::warmLowShelf]);
        give (presence, state.warmSections[D::warmPresence]);
        give (lowPass, state.warmSections[D::warmLowPass]);
        give (highPass, state.warmSections[D::warmHighPass]);
    }

private:
    using Section = dsp::FlushingBiquadSection<Sample>;

    static void take (Section& section, const std::array<WarmBiquad, 2>& channels) noexcept
    {
        section.prepare (channels[0].coefficients().data(), channels[0].state(), channels[1].state());
    }

    static void give (const Section& section, std::array<WarmBiquad, 2>& channels) noexcept
    {
        dsp::SectionState left, right;
        section.store (left, right);
        channels[0].setState (left);

        if constexpr (! std::is_same_v<Sample, float>)
            channels[1].setState (right);
    }

    Section lowShelf, presence, lowPass, highPass;
};
} // namespace murok
