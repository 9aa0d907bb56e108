/*
 * An opaque, click-through component that paints a background picture and a grit texture faded
 * over it by an opacity from 0 to 1. The setters store an image and call changed, which repaints
 * and runs onChange. setGrit either sets the opacity at once or starts a 16 ms timer that moves it
 * over 250 ms. At rest, paint draws a cached rendering keyed on the pictures, opacity, size and
 * scale; during a fade, or when the bounds fall off whole physical pixels, it draws the pictures
 * directly. A composed background that matches the physical size is used as it stands; otherwise
 * the full background is loaded through the supplied function when first needed.
 */
#include "editor/GritBackgroundLayer.h"

#include "editor/ProductColours.h"
#include "uikit/controls/WholePixels.h"

#include <cmath>

GritBackgroundLayer::GritBackgroundLayer()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

GritBackgroundLayer::~GritBackgroundLayer()
{
    // The timer is stopped first, so no fade step runs while the images are released.
    stopTimer();
    rendered = nullptr;
    backgroundImage = {};
    composedBackground = {};
    gritImage = {};
}

void GritBackgroundLayer::setBackgroundImage (juce::Image image)
{
    backgroundImage = std::move (image);
    changed();
}

void GritBackgroundLayer::setBackgroundImages (juce::Image composed, std::function<juce::Image()> loadFull)
{
    composedBackground = std::move (composed);
    loadFullBackgroundImage = std::move (loadFull);
    // The full picture is cleared here and loaded only if the composed one does not fit the size
    // on screen.
    backgroundImage = {};
    changed();
}

void GritBackgroundLayer::loadFullBackground()
{
    // The loader runs only while no full picture is held, so after one successful load it is not
    // called again.
    if (! backgroundImage.isValid() && loadFullBackgroundImage != nullptr)
        backgroundImage = loadFullBackgroundImage();
}

void GritBackgroundLayer::setGritImage (juce::Image image)
{
    gritImage = std::move (image);
    changed();
}

void GritBackgroundLayer::setGrit (bool on, bool animate)
{
    const float target = on ? 1.0f : 0.0f;

    if (! animate)
    {
        // Without animation, any running fade stops and the opacity jumps straight to the target.
        stopTimer();
        gritOpacity = target;
        changed();
        return;
    }

    // A layer already at the target starts no timer.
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
    // Halfway through the 250 ms (elapsed 125), t is 0.5, so a fade from 0 to 1 sets the opacity
    // to 0.5.
    const float t = juce::jlimit (0.0f, 1.0f, (float) elapsed / (float) fadeDurationMs);

    gritOpacity = fadeFrom + (fadeTo - fadeFrom) * t;

    if (t >= 1.0f)
        stopTimer();

    changed();
}

void GritBackgroundLayer::changed()
{
    repaint();
    if (onChange)
        onChange();
}

void GritBackgroundLayer::paint (juce::Graphics& g)
{
    // A fade draws every frame anew; at rest the pictures come composed at the size on screen.
    if (isTimerRunning() || ! paintRendered (g))
    {
        if (! composedFits (g))
            loadFullBackground();

        paintPictures (g);
    }
}

bool GritBackgroundLayer::composedFits (juce::Graphics& g) const
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The inverse-scale test makes sure drawing at 1/scale maps pixels one to one. At scale 2, a
    // layer 400 wide needs a composed image 800 pixels wide.
    return composedBackground.isValid() && (1.0f / scale) * scale == 1.0f
           && (float) composedBackground.getWidth() == (float) getWidth() * scale
           && (float) composedBackground.getHeight() == (float) getHeight() * scale;
}

bool GritBackgroundLayer::paintRendered (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // Bounds that do not cover whole physical pixels return false, and the caller draws the
    // pictures directly.
    if (! VrkUI::coversWholePixels (getLocalBounds(), scale))
        return false;

    // Grit counts as shown only when its image exists and its opacity is above 0.001; below that,
    // the key and the rendering leave it out.
    const float shownGrit = gritImage.isValid() && gritOpacity > 0.001f ? juce::jlimit (0.0f, 1.0f, gritOpacity) : 0.0f;
    const bool composed = composedFits (g);

    if (! composed)
        loadFullBackground();

    // The key holds the images' pixel data, the grit opacity, the size and the scale, so a change
    // to any of them rebuilds the rendering.
    const RenderedBackground::Key key { (composed ? composedBackground : backgroundImage).getPixelData(),
                                        shownGrit > 0.0f ? gritImage.getPixelData() : nullptr,
                                        shownGrit,
                                        getWidth(),
                                        getHeight(),
                                        scale };

    if (rendered == nullptr || ! (rendered->key == key))
    {
        // A composed background with no grit is used as its own rendering, with nothing drawn
        // again.
        rendered = composed && shownGrit <= 0.0f
                       ? std::make_shared<const RenderedBackground> (key, composedBackground, juce::Image(),
                                                                     composedBackground)
                       : RenderedBackground::get (composed ? composedBackground : backgroundImage,
                                                  shownGrit > 0.0f ? gritImage : juce::Image(), shownGrit, getWidth(),
                                                  getHeight(), scale,
                                                  [this] (juce::Graphics& pictures) { paintPictures (pictures); });
        RenderedBackground::keepForItsSize (rendered);
    }

    // In physical pixels, only the part inside the clip.
    juce::Graphics::ScopedSaveState saved (g);
    // Undoing the scale lets the cached image be copied pixel for pixel, and only the part inside
    // the clip is copied.
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    const auto area = g.getClipBounds().getIntersection (rendered->image.getBounds());

    if (! area.isEmpty())
        g.drawImageAt (rendered->image.getClippedImage (area), area.getX(), area.getY());

    return true;
}

void GritBackgroundLayer::paintPictures (juce::Graphics& g) const
{
    const auto area = getLocalBounds().toFloat();

    // The composed background is the full picture drawn at exactly this size: its pixels copied are
    // the same as the full picture scaled.
    if (composedFits (g))
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / g.getInternalContext().getPhysicalPixelScaleFactor()));
        g.drawImageAt (composedBackground, 0, 0);
    }
    else if (backgroundImage.isValid())
        g.drawImage (backgroundImage, area, juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (juce::Colour (murok::colours::nearBlack));

    if (gritImage.isValid() && gritOpacity > 0.001f)
    {
        juce::Graphics::ScopedSaveState saved (g);
        // The opacity is clamped to 0..1 here, and the grit is stretched over the whole layer.
        g.setOpacity (juce::jlimit (0.0f, 1.0f, gritOpacity));
        g.drawImage (gritImage, area, juce::RectanglePlacement::stretchToFit);
    }
}
