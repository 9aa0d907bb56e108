#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Varnok::ui
{
// A full-editor layer that dims what lies below it and fades its content in and out over 250 ms.
// It swallows every click over its area. When hosts are stacked only one of them paints the
// backdrop (the newest that is not closing), so the dim never doubles up.
class ModalTransitionHost : public juce::Component, private juce::Timer
{
public:
    explicit ModalTransitionHost (std::unique_ptr<juce::Component> contentToOwn);
    ~ModalTransitionHost() override;

    // Takes the backdrop over from a sibling host and fades in. Call once the host has a parent.
    void beginOpen();

    // Fades out, then calls onClosed once. A second call is ignored. The content stops taking
    // clicks at once.
    void beginClose (std::function<void()> onClosed);

    bool isClosing() const noexcept { return closing; }
    bool ownsTheBackdrop() const noexcept { return ownsBackdrop; }
    float getDimLevel() const noexcept { return dimLevel; }
    bool isTransitionRunning() const noexcept { return isTimerRunning(); }

    void paint (juce::Graphics&) override;

    static constexpr int transitionMs = 250;
    static constexpr float backdropOpacity = 0.55f;

private:
    void timerCallback() override;

    std::unique_ptr<juce::Component> content;
    std::function<void()> onClosed;
    double transitionStartMs = 0.0;
    float closeStartAlpha = 0.0f;
    float dimFrom = 0.0f;
    float dimLevel = 0.0f;
    bool closing = false;
    bool ownsBackdrop = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTransitionHost)
};
} // namespace Varnok::ui
