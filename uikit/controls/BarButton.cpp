/*
 * Draws and animates the toolkit's flat button. Setters store a field and repaint, and paintButton
 * derives fill, caption, shape and ring from those fields and the hover level. animateHighlightTo
 * registers the button with the shared ticker until tick has eased the level to its target. Right
 * presses are split off from the juce::Button click path.
 */
#include "uikit/controls/BarButton.h"

#include <cmath>

namespace
{
juce::Path cornerShape (juce::Rectangle<float> r, float radius, bool tl, bool tr, bool bl, bool br)
{
    juce::Path path;
    path.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), radius, radius, tl, tr, bl, br);
    return path;
}
} // namespace

BarButton::BarButton (const juce::String& name, const juce::Font& f) : juce::Button (name), font (f) {}

// The button leaves the ticker here in case a fade was still running, so the ticker keeps no
// pointer to a destroyed button.
BarButton::~BarButton() { VrkUiTicker::getInstance().removeClient (this); }

void BarButton::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void BarButton::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

void BarButton::setBrightText (bool shouldBeBright)
{
    brightText = shouldBeBright;
    repaint();
}

void BarButton::setCorners (float radius, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    cornerRadius = radius;
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomLeft = bottomLeft;
    roundBottomRight = bottomRight;
    repaint();
}

void BarButton::setCornerRadius (float radius)
{
    // A zero or negative radius turns all four corners off, so paint takes the plain rectangle
    // path.
    const bool rounded = radius > 0.0f;
    setCorners (radius, rounded, rounded, rounded, rounded);
}

void BarButton::setSolidStyle()
{
    solidStyle = true;
    repaint();
}

void BarButton::hideOutline() { repaint(); }

void BarButton::setMenuRowStyle (bool shouldBeMenuRow)
{
    menuRowStyle = shouldBeMenuRow;
    repaint();
}

void BarButton::setAccentColour (juce::Colour colour)
{
    accentColour = colour;
    accentHover = true;
    repaint();
}

void BarButton::setCustomColours (juce::Colour fill, juce::Colour caption)
{
    customFill = fill;
    customCaption = caption;
    customColours = true;
    repaint();
}

void BarButton::setHoverRing (bool shouldShowRing)
{
    hoverRing = shouldShowRing;
    repaint();
}

void BarButton::setJustification (int justificationFlags)
{
    justification = justificationFlags;
    repaint();
}

void BarButton::setTextInset (int insetPx)
{
    textInset = insetPx;
    repaint();
}

void BarButton::animateHighlightTo (float target)
{
    // The fade starts from the current level, so reversing mid-fade is continuous: at level 0.4 a
    // fade to 0 runs from 0.4 to 0 over a full 250 ms.
    hoverFrom = hoverLevel;
    hoverTo = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = currentMillis();

    // inTicker keeps the button registered only once; a restarted fade only resets its start time,
    // start level and target.
    if (! inTicker)
    {
        inTicker = true;
        VrkUiTicker::getInstance().addClient (this);
    }
}

void BarButton::tick()
{
    if (! inTicker)
        return;

    // Unsigned 32-bit difference: right across the counter's wrap.
    const juce::uint32 elapsedMs = currentMillis() - hoverStartMs;
    // Progress runs from 0 to 1 over hoverFadeMs; 125 ms elapsed gives p = 0.5.
    const float p = juce::jlimit (0.0f, 1.0f, (float) elapsedMs / (float) hoverFadeMs);

    hoverLevel = hoverFrom + (hoverTo - hoverFrom) * smoothStep (p);

    if (p >= 1.0f)
    {
        inTicker = false;
        VrkUiTicker::getInstance().removeClient (this);
    }

    repaint();
}

void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    animateHighlightTo (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    if (! (bool) getProperties()["menuHoverLock"])
        animateHighlightTo (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        // The press is marked so that mouseUp swallows its release, and juce::Button never sees a
        // right click.
        rightPress = true;
        animateHighlightTo (1.0f);

        // A copy: the callback may delete this button (and with it the stored function).
        if (auto callback = onRightClick)
            callback (e);

        return;
    }

    // A right press whose release never came (the menu it opened took the mouse) must not swallow
    // this press's release.
    rightPress = false;

    // Button::mouseDown may run click callbacks that delete this button, so the safe pointer is
    // checked before any member is touched.
    const juce::Component::SafePointer<BarButton> self (this);
    juce::Button::mouseDown (e);

    if (self != nullptr)
        animateHighlightTo (1.0f);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    if (rightPress)
    {
        rightPress = false;
        return;
    }

    juce::Button::mouseUp (e);
}

void BarButton::mouseDrag (const juce::MouseEvent& e) { juce::Button::mouseDrag (e); }

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    const int w = getWidth(), h = getHeight();
    const float t = juce::jlimit (0.0f, 1.0f, hoverLevel);
    const bool enabled = isEnabled();

    juce::Colour fill (plainFill), caption (whiteCaption);
    bool drawRing = false;

    if (solidStyle)
    {
        // Custom colours replace the defaults outright, even when disabled; only the default
        // caption turns grey.
        fill = customColours ? customFill : juce::Colour (plainFill);
        caption = customColours ? customCaption : juce::Colour (whiteCaption);

        if (! enabled && ! customColours)
            caption = juce::Colour (disabledCaption);

        // With an accent set, the fill blends towards it by the hover level, half way at t = 0.5.
        if (accentHover && t > 0.001f)
            fill = fill.interpolatedWith (accentColour, t);

        if (brightText)
            caption = juce::Colour (whiteCaption);
    }
    else if (menuRowStyle)
    {
        // Disabled menu rows never show hover. Their caption is dark unless the row is enabled and
        // toggled, selected or bright.
        const float weight = enabled ? t : 0.0f;
        fill = juce::Colour (menuRowFill).interpolatedWith (juce::Colour (menuRowHoverFill), weight);
        caption = juce::Colour (enabled && (getToggleState() || selected || brightText) ? brightCaption : darkCaption);
    }
    else
    {
        drawRing = hoverRing && hoverLevel > 0.001f;
    }

    const bool allRounded = roundTopLeft && roundTopRight && roundBottomLeft && roundBottomRight;
    const bool someRounded = roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight;
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h);

    g.setColour (fill);

    // When all four corners are rounded, the rounded-rectangle fill is used. A mix needs the
    // per-corner path. A zero radius, or no rounded corner, fills a plain rectangle.
    if (cornerRadius > 0.0f && allRounded)
        g.fillRoundedRectangle (area, cornerRadius);
    else if (cornerRadius > 0.0f && someRounded)
        g.fillPath (cornerShape (area, cornerRadius, roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight));
    else
        g.fillRect (area);

    g.setColour (caption);
    g.setFont (font);

    int inset = textInset;
    int captionJustification = justification;

    // A preset display measures its caption: one wider than the button plus 4 px gets at least an
    // 8 px inset, for example a 130 px caption in a 120 px button. The caption is centred whatever
    // setJustification said.
    if ((bool) getProperties()["isPresetDisplay"])
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, getButtonText(), 0.0f, 0.0f);
        const float captionWidth = glyphs.getBoundingBox (0, -1, false).getWidth();

        if ((int) std::ceil (captionWidth) > w + 4)
            inset = juce::jmax (inset, 8);

        captionJustification = juce::Justification::centred;
    }

    // The inset applies to both sides, with the width clamped at zero, so 8 px in a 120 px button
    // leaves 104 px. The final true draws an ellipsis when the text still doesn't fit.
    g.drawText (getButtonText(), inset, 0, juce::jmax (juce::jmax (w - inset, 0) - inset, 0), h,
                juce::Justification (captionJustification), true);

    if (drawRing)
    {
        // Ring opacity follows the hover level: a level of 0.5 gives alpha 128.
        const auto alpha = (juce::uint8) (hoverLevel <= 0.0f   ? 0
                                          : hoverLevel >= 1.0f ? 255
                                                               : juce::roundToInt (hoverLevel * 255.0f));
        g.setColour (juce::Colours::white.withAlpha (alpha));

        // The 1 px stroke is centred on a rectangle inset by half a pixel, so it falls on whole
        // pixels inside the bounds. Its radius shrinks by the same half pixel to follow the fill's
        // curve.
        const float ringRadius = juce::jmax (cornerRadius - 0.5f, 0.0f);

        if (ringRadius > 0.0f && someRounded)
            g.strokePath (
                cornerShape ({ 0.5f, 0.5f, juce::jmax ((float) w - 1.0f, 0.0f), juce::jmax ((float) h - 1.0f, 0.0f) },
                             ringRadius, roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight),
                juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        else
            g.drawRect (0, 0, w, h, 1);
    }
}
