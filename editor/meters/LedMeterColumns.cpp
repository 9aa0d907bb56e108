/*
 * Works out how lit each LED of a column should be for a shown value and eases its brightness
 * towards that. It also lays out the LED cells from EditorLayout's column geometry and paints the
 * discs directly. The ARGB word from litDiscColour doubles as the key that LedMeterBar and
 * LedMeterImage compare to find discs needing another draw, with 0 meaning unlit.
 */
#include "editor/meters/LedMeterColumns.h"

#include "editor/looks/ProductColours.h"

#include <cmath>

namespace LedMeterColumns
{
float ledSmoothstep (float fraction) noexcept
{
    const float t = juce::jlimit (0.0f, 1.0f, fraction);
    // Applies a smoothstep, then a dead zone below 0.08, then a rescale into 0.1..0.92. For
    // example, a fraction of 0.5 gives s = 0.5, and 0.1 + 0.82 * 0.42 / 0.92 ≈ 0.474.
    const float s = t * t * (3.0f - 2.0f * t);

    if (s < 0.08f)
        return 0.0f;

    return juce::jmin (0.1f + 0.82f * (s - 0.08f) / 0.92f, 0.92f);
}

float ledTarget (float x, const Thresholds& thresholdsDb, int index, Mode mode) noexcept
{
    const float threshold = thresholdsDb[(size_t) index];

    if (mode == Mode::level)
    {
        // At or above its threshold an LED is fully lit. Between the previous LED's threshold and
        // its own it is partly lit, so LED 0 is only ever fully lit or dark.
        if (x >= threshold)
            return 1.0f;

        if (index > 0)
        {
            const float previous = thresholdsDb[(size_t) index - 1];

            if (previous < x && x < threshold)
                return ledSmoothstep ((x - previous) / juce::jmax (threshold - previous, 0.001f));
        }

        return 0.0f;
    }

    // In gain reduction an LED is fully lit once the value is at or below its threshold. It is
    // partly lit while the value lies between its threshold and the previous LED's higher one.
    if (x <= threshold)
        return 1.0f;

    if (index > 0)
    {
        const float previous = thresholdsDb[(size_t) index - 1];

        if (threshold < x && x < previous)
            return ledSmoothstep ((previous - x) / juce::jmax (previous - threshold, 0.001f));
    }

    return 0.0f;
}

bool updateLedBrightness (float x, const Thresholds& thresholdsDb, Brightness& brightness, Mode mode) noexcept
{
    bool changed = false;

    for (int i = 0; i < numLeds; ++i)
    {
        const float target = ledTarget (x, thresholdsDb, i, mode);
        const float before = brightness[(size_t) i];
        // Rising targets are approached faster than falling ones; for example, from 0 towards 1
        // the first tick gives 0.45 and the next 0.6975.
        const float rate = target > before ? 0.45f : 0.15f;

        float next = before + (target - before) * rate;

        // A snap within 0.002 lets the easing end exactly on the target instead of creeping
        // towards it.
        if (std::abs (next - target) < 0.002f)
            next = target;

        next = juce::jlimit (0.0f, 1.0f, next);
        brightness[(size_t) i] = next;

        // Steps of 0.003 or less, such as most final snaps, are not reported as changes.
        if (std::abs (next - before) > 0.003f)
            changed = true;
    }

    return changed;
}

void layoutColumns (int width, int height, bool lowestAtBottom, std::array<ColumnBounds, 2>& bounds) noexcept
{
    const auto [led, gap, left, top] = EditorLayout::ledColumns (width, height);
    const float pitch = led + gap;
    // The second column starts one pitch to the right of the first.
    const float columnX[2] = { left, left + led + gap };

    for (size_t column = 0; column < 2; ++column)
    {
        for (int k = 0; k < numLeds; ++k)
        {
            // EditorLayout maps the LED index to a row, with the order flipped by lowestAtBottom.
            const int row = EditorLayout::ledRow (k, lowestAtBottom);
            bounds[column][(size_t) k] = { columnX[column], top + (float) row * pitch, led, led };
        }
    }
}

juce::Rectangle<float> discArea (juce::Rectangle<float> cell) noexcept
{
    constexpr auto inset = EditorLayout::ledDiscInset;
    // Width and height are clamped at zero for cells smaller than twice the inset.
    return { cell.getX() + inset, cell.getY() + inset, juce::jmax (cell.getWidth() - 2.0f * inset, 0.0f),
             juce::jmax (cell.getHeight() - 2.0f * inset, 0.0f) };
}

juce::Colour unlitDiscColour (juce::Colour offColour) noexcept
{
    return offColour.withAlpha (murok::colours::unlitLedAlpha);
}

juce::uint32 litDiscColour (juce::Colour litColour, float brightness) noexcept
{
    const float lit = juce::jlimit (0.0f, 1.0f, brightness);
    // Brightness becomes the lit colour's alpha. Near zero the result is 0, which callers treat as
    // unlit and skip.
    return lit > 0.001f ? litColour.withAlpha (lit).getARGB() : 0;
}

void paintColumns (juce::Graphics& g, const std::array<ColumnBounds, 2>& bounds,
                   const std::array<Brightness, 2>& brightness, juce::Colour offColour,
                   juce::Colour (*litColour) (int index))
{
    const auto unlit = unlitDiscColour (offColour);

    for (int i = 0; i < numLeds; ++i)
    {
        for (size_t column = 0; column < 2; ++column)
        {
            const auto area = discArea (bounds[column][(size_t) i]);

            // Every disc gets its unlit colour first, so a partly lit LED shows the lit colour
            // blended over the unlit one.
            g.setColour (unlit);
            g.fillEllipse (area);

            if (const auto lit = litDiscColour (litColour (i), brightness[column][(size_t) i]); lit != 0)
            {
                g.setColour (juce::Colour (lit));
                g.fillEllipse (area);
            }
        }
    }
}
} // namespace LedMeterColumns
