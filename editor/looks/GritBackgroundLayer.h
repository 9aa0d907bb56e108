#pragma once

#include "editor/pictures/RenderedBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The rearmost layer of the window: the background picture, with the grit picture cross-faded
// over it (linearly, 250 ms) when the grit stage is switched. At rest it copies the pictures
// composed once at the size on screen, shared with every layer that shows them alike.
class GritBackgroundLayer : public juce::Component, private juce::Timer
{
public:
    GritBackgroundLayer();
    ~GritBackgroundLayer() override;

    void setBackgroundImage (juce::Image image);

    // The background already composed at some size: copied instead of the full picture wherever the
    // layer covers exactly that many physical pixels. The full picture is fetched from loadFull only
    // once the layer is shown at another size.
    void setBackgroundImages (juce::Image composed, std::function<juce::Image()> loadFull);
    void setGritImage (juce::Image image);

    // Until the grit picture is there: the layer asks decoded on each step of a fade to grit, and the
    // fade goes on (without it) until it comes. It joins the fade where it is, or fades in from
    // nothing if the fade's time is over.
    void awaitGritImage (std::function<juce::Image()> decoded);

    // Shows the grit picture (on) or not; animate cross-fades from the present opacity, otherwise
    // the change is immediate (and ends a running fade).
    void setGrit (bool on, bool animate);

    float getGritOpacity() const noexcept { return gritOpacity; }
    bool isFading() const noexcept { return isTimerRunning(); } // the grit picture awaited too
    bool hasGritImage() const noexcept { return gritImage.isValid(); }

    // The composed picture the layer copies at rest, if it has painted at rest yet.
    std::shared_ptr<const RenderedBackground> getRendered() const noexcept { return rendered; }

    void paint (juce::Graphics& g) override;

    // One step of a running fade; the timer calls it every 16 ms.
    void timerCallback() override;

    // Called whenever what the layer shows changes.
    std::function<void()> onChange;

    // The millisecond counter the fade is timed by; tests put a clock of their own here.
    juce::uint32 (*millisecondClock)() = juce::Time::getMillisecondCounter;

private:
    void changed();
    bool paintRendered (juce::Graphics& g);
    void paintPictures (juce::Graphics& g) const;
    bool fitsAsShown (const juce::Image& picture, float scale) const;
    bool composedFits (juce::Graphics& g) const;
    void loadFullBackground();
    bool takeAwaitedGritImage();

    juce::Image backgroundImage;
    juce::Image composedBackground;
    std::function<juce::Image()> loadFullBackgroundImage;
    juce::Image gritImage;
    std::function<juce::Image()> awaitedGritImage;
    float gritOpacity = 0.0f;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    juce::uint32 fadeStartMs = 0;
    int fadeDurationMs = 250;
    std::shared_ptr<const RenderedBackground> rendered;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GritBackgroundLayer)
};
