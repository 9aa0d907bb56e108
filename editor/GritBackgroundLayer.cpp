#include "editor/GritBackgroundLayer.h"

#include "editor/ProductColours.h"

#include <cmath>

GritBackgroundLayer::GritBackgroundLayer()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

GritBackgroundLayer::~GritBackgroundLayer()
{
    stopTimer();
    backgroundImage = {};
    gritImage = {};
}

void GritBackgroundLayer::setBackgroundImage (juce::Image image)
{
    backgroundImage = std::move (image);
    repaint();
}

void GritBackgroundLayer::setGritImage (juce::Image image)
{
    gritImage = std::move (image);
    repaint();
}

void GritBackgroundLayer::setGrit (bool on, bool animate)
{
    const float target = on ? 1.0f : 0.0f;

    if (! animate)
    {
        stopTimer();
        gritOpacity = target;
        repaint();
        return;
    }

    if (std::abs (gritOpacity - target) < 0.0001f)
        return;

    fadeFrom = gritOpacity;
    fadeTo = target;
    fadeStartMs = millisecondClock();
    fadeDurationMs = 250;
    startTimer (16);
}

void GritBackgroundLayer::timerCallback()
{
    // Unsigned difference: right across the counter's wrap.
    const juce::uint32 elapsed = millisecondClock() - fadeStartMs;
    const float t = juce::jlimit (0.0f, 1.0f, (float) elapsed / (float) fadeDurationMs);

    gritOpacity = fadeFrom + (fadeTo - fadeFrom) * t;

    if (t >= 1.0f)
        stopTimer();

    repaint();
}

void GritBackgroundLayer::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, area, juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (juce::Colour (murok::colours::nearBlack));

    if (gritImage.isValid() && gritOpacity > 0.001f)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (juce::jlimit (0.0f, 1.0f, gritOpacity));
        g.drawImage (gritImage, area, juce::RectanglePlacement::stretchToFit);
    }
}
