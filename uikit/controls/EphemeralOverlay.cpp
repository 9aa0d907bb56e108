/*
 * A component that takes no clicks and fades itself in and out on a timer. fadeIn and fadeOut move
 * its alpha from the current value to a target or to zero, and pulse ramps from zero to a peak and
 * back a given number of times. Each of these sets the shared mode, phase, timing and start values
 * before starting the timer. timerCallback then advances whichever phase is running. paint either
 * fills the bounds with a colour, rounding the chosen corners, or draws the default elevated
 * panel.
 */
#include "uikit/controls/EphemeralOverlay.h"

#include "uikit/controls/ElevatedPanel.h"

EphemeralOverlay::EphemeralOverlay()
{
    setVisible (false);
    setInterceptsMouseClicks (false, false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay() { stopTimer(); }

void EphemeralOverlay::setFillColour (juce::Colour colour)
{
    fillColour = colour;
    repaint();
}

void EphemeralOverlay::setCornerRadius (float r)
{
    // A zero or negative radius makes every corner square.
    const bool rounded = r > 0.0f;
    setCorners (r, rounded, rounded, rounded, rounded);
}

void EphemeralOverlay::setCorners (float r, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    cornerRadius = r;
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomLeft = bottomLeft;
    roundBottomRight = bottomRight;
    repaint();
}

void EphemeralOverlay::setPanelMode (bool shouldBePanel)
{
    panelMode = shouldBePanel;
    repaint();
}

void EphemeralOverlay::startFadeTimer() { startTimer (periodMs); }

void EphemeralOverlay::fadeIn (float alpha)
{
    const float target = juce::jlimit (0.0f, 1.0f, alpha);

    // A repeated call for the same target while already showing returns here, so the running fade
    // is not restarted.
    if (isVisible() && mode == Mode::show && juce::approximatelyEqual (targetAlpha, target))
        return;

    mode = Mode::show;
    fadeInMs = fadeMs;
    targetAlpha = target;
    elapsed = 0.0f;
    phase = 0;
    // Starting from the current alpha lets a fade-in take over from a fade-out without a jump.
    startAlpha = getAlpha();

    setVisible (true);
    toFront (false);
    startFadeTimer();
}

void EphemeralOverlay::fadeOut()
{
    fadeOutMs = fadeMs;
    startAlpha = getAlpha();

    // With nothing visible to fade, the overlay is hidden at once instead of running the timer.
    if (! isVisible() || startAlpha <= 0.001f)
    {
        stopTimer();
        setAlpha (0.0f);
        setVisible (false);
        return;
    }

    mode = Mode::hide;
    elapsed = 0.0f;
    phase = 1;
    startFadeTimer();
}

// Each pulse rises from 0 to peakAlpha over riseMs, then falls to 0 over fallMs. A count of 0 or 1
// still gives one pulse, because the count is checked only after the first fall.
void EphemeralOverlay::pulse (int riseMs, int fallMs, float peakAlpha, int count)
{
    mode = Mode::pulse;
    fadeInMs = riseMs;
    fadeOutMs = fallMs;
    targetAlpha = peakAlpha;
    startAlpha = 0.0f;
    pulseCount = count;
    elapsed = 0.0f;
    phase = 0;

    setAlpha (0.0f);
    setVisible (true);
    toFront (false);
    startFadeTimer();
}

void EphemeralOverlay::timerCallback()
{
    // A fixed step per callback: late callbacks stretch the fade rather than skip it.
    elapsed += 1.0f / 60.0f;

    if (phase == 0)
    {
        // Progress is elapsed time over the fade time, clamped to 0..1, with at least 1 ms so that
        // a zero time cannot divide by zero. With fadeInMs 200 it reaches 1 after 12 callbacks.
        const float p = juce::jlimit (0.0f, 1.0f, elapsed / ((float) juce::jmax (fadeInMs, 1) / 1000.0f));
        setAlpha (startAlpha + (targetAlpha - startAlpha) * p);

        if (p >= 1.0f)
        {
            if (mode == Mode::pulse)
            {
                // A pulse turns to its fall from the peak. A plain fade-in stops here and leaves
                // the overlay visible at its target.
                startAlpha = targetAlpha;
                phase = 1;
                elapsed = 0.0f;
            }
            else
            {
                stopTimer();
            }
        }
    }
    else
    {
        const float p = juce::jlimit (0.0f, 1.0f, elapsed / ((float) juce::jmax (fadeOutMs, 1) / 1000.0f));
        setAlpha (startAlpha * (1.0f - p));

        if (p >= 1.0f)
        {
            --pulseCount;

            // The count drops once per completed fall; the last fall hides the overlay.
            if (mode == Mode::pulse && pulseCount > 0)
            {
                phase = 0;
                elapsed = 0.0f;
                startAlpha = 0.0f;
                setAlpha (0.0f);
            }
            else
            {
                stopTimer();
                setVisible (false);
            }
        }
    }

    repaint();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool allRounded = roundTopLeft && roundTopRight && roundBottomLeft && roundBottomRight;
    const bool someRounded = roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight;

    // Panel mode needs a positive radius and all four corners rounded. fillColour is then ignored
    // and the default panel style is drawn with this radius.
    if (panelMode && cornerRadius > 0.0f && allRounded)
    {
        auto style = VrkUI::defaultPanelStyle();
        style.cornerRadius = cornerRadius;
        VrkUI::drawElevatedPanel (g, bounds, style);
        return;
    }

    g.setColour (fillColour);

    if (cornerRadius > 0.0f && allRounded)
    {
        g.fillRoundedRectangle (bounds, cornerRadius);
    }
    else if (cornerRadius > 0.0f && someRounded)
    {
        // With only some corners rounded, the path rounds those and leaves the others square.
        juce::Path path;
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerRadius,
                                  cornerRadius, roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
        g.fillPath (path);
    }
    else
    {
        g.fillRect (bounds);
    }
}
