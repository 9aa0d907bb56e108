#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A layer laid over another component to flash it briefly (pulse) or to fade a tinted or
// elevated-panel layer in and out (fadeIn, fadeOut). It never takes clicks, and every fade acts on
// the component's own alpha, which multiplies with the fill colour's alpha. Runs its own 16 ms
// timer, one fixed 1/60 s step per callback. Message thread only.
class EphemeralOverlay : public juce::Component, private juce::Timer
{
public:
    enum class Mode
    {
        pulse = 0,
        show = 1,
        hide = 2
    };

    static constexpr int periodMs = 16;
    static constexpr int fadeMs = 250;

    EphemeralOverlay();
    ~EphemeralOverlay() override;

    void setFillColour (juce::Colour colour);
    // Radius r, all four corners rounded when r > 0, none otherwise.
    void setCornerRadius (float r);
    void setCorners (float r, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight);
    // Paints an elevated panel instead of a flat fill (only when all four corners are rounded).
    void setPanelMode (bool shouldBePanel);

    // Fades from the current alpha to alpha (kept within 0..1) over 250 ms and holds there. Asking
    // again for the alpha it is already showing or fading to changes nothing.
    void fadeIn (float alpha);

    // Fades from the current alpha to 0 over 250 ms, then hides; hides at once when hidden already
    // or (nearly) transparent.
    void fadeOut();

    // Flashes up to peakAlpha in riseMs and back down in fallMs, count times (at least once). Place
    // and shape the overlay first.
    void pulse (int riseMs, int fallMs, float peakAlpha, int count);

    void paint (juce::Graphics& g) override;

    // One fade step of 1/60 s; the 16 ms timer calls it while a fade runs.
    void timerCallback() override;

    Mode getMode() const noexcept { return mode; }
    bool isAnimating() const noexcept { return isTimerRunning(); }

private:
    void startFadeTimer();

    Mode mode = Mode::pulse;
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float targetAlpha = 0.2f;
    float startAlpha = 0.0f;
    float elapsed = 0.0f;
    int phase = 0; // 0 rising, 1 falling
    int pulseCount = 0;
    float cornerRadius = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    bool panelMode = false;
    juce::Colour fillColour { juce::Colours::white.withAlpha ((juce::uint8) 0x33) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
