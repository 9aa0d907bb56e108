#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The invisible hit area over the product name that opens the info panel: it shows only as a
// near-black rounded shade while pointed at, and draws no caption.
class VarnokHitboxLNF : public juce::LookAndFeel_V4
{
public:
    // A button that fades its own hover shade (the info-panel toggle) tells the look how far it is.
    struct HoverLevelSource
    {
        virtual ~HoverLevelSource() = default;
        virtual float getHoverLevel() const noexcept = 0; // 0..1
    };

    VarnokHitboxLNF() = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnokHitboxLNF)
};
