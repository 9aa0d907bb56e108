/*
 * Paints the background picture with the grit picture over it at gritOpacity. setGrit either sets
 * the opacity at once or starts a 16 ms timer. The timer's callback moves the opacity linearly
 * from fadeFrom to fadeTo and polls for a grit picture handed over later through awaitGritImage.
 * When the timer is idle and the layer sits on whole physical pixels, paint copies a cached
 * RenderedBackground picture; otherwise paintPictures draws the pictures directly. Every change to
 * what is shown goes through changed, which repaints and calls onChange.
 */
#include "editor/looks/GritBackgroundLayer.h"

#include "editor/looks/ProductColours.h"
#include "uikit/controls/WholePixels.h"

#include <cmath>

GritBackgroundLayer::GritBackgroundLayer()
{
    // Opaque because paintPictures covers the whole area with a picture or with near-black; clicks
    // pass through to whatever lies behind the layer.
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

GritBackgroundLayer::~GritBackgroundLayer()
{
    // Stops the timer first, so no callback runs while the members it reads are being released.
    stopTimer();
    rendered = nullptr;
    backgroundImage = {};
    composedBackground = {};
    gritImage = {};
    awaitedGritImage = nullptr;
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
    // Drops the old full picture so it is never shown with a new composed one; the full picture is
    // loaded again only when it is needed.
    backgroundImage = {};
    changed();
}

void GritBackgroundLayer::loadFullBackground()
{
    // Loaded lazily: once a valid full picture is held, later calls do nothing.
    if (! backgroundImage.isValid() && loadFullBackgroundImage != nullptr)
        backgroundImage = loadFullBackgroundImage();
}

void GritBackgroundLayer::setGritImage (juce::Image image)
{
    gritImage = std::move (image);
    // A picture set directly ends any wait for a decoded one.
    awaitedGritImage = nullptr;
    changed();
}

void GritBackgroundLayer::awaitGritImage (std::function<juce::Image()> decoded)
{
    awaitedGritImage = std::move (decoded);
}

bool GritBackgroundLayer::takeAwaitedGritImage()
{
    // Returns true only when the awaited picture has arrived. An invalid image keeps the wait
    // going, so the next timer step asks again.
    if (awaitedGritImage == nullptr)
        return false;

    auto image = awaitedGritImage();
    if (! image.isValid())
        return false;

    gritImage = std::move (image);
    awaitedGritImage = nullptr;
    return true;
}

void GritBackgroundLayer::setGrit (bool on, bool animate)
{
    const float target = on ? 1.0f : 0.0f;

    if (! animate)
    {
        stopTimer();
        gritOpacity = target;
        changed();
        return;
    }

    // Already at the target: no fade is started, and a running fade is left as it is.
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
    juce::uint32 elapsed = millisecondClock() - fadeStartMs;
    bool pictureCame = takeAwaitedGritImage();

    // A picture that comes after the fade's time fades in all the same.
    if (pictureCame && fadeTo > 0.0f && elapsed >= (juce::uint32) fadeDurationMs)
    {
        fadeFrom = 0.0f;
        fadeStartMs = millisecondClock();
        elapsed = 0;
    }

    // Example: 100 ms into a fade from 0 to 1, t is 0.4 and the opacity is 0.4.
    const float t = juce::jlimit (0.0f, 1.0f, (float) elapsed / (float) fadeDurationMs);
    const float opacity = fadeFrom + (fadeTo - fadeFrom) * t;
    // While a fade towards grit still waits for its picture, the timer keeps running past the
    // fade's end so the picture can still be caught.
    const bool awaitingPicture = awaitedGritImage != nullptr && fadeTo > 0.0f;

    if (t >= 1.0f && ! awaitingPicture)
        stopTimer();

    // Waiting for the picture after the fade's time, nothing changes on screen.
    if (opacity != gritOpacity || pictureCame || ! isTimerRunning())
    {
        // On the last step changed runs even if the opacity did not move, because with the timer
        // stopped paint switches back to the cached picture.
        gritOpacity = opacity;
        changed();
    }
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
        // Without a usable cache, the full background is loaded only when the composed one does
        // not match the physical size.
        if (! composedFits (g))
            loadFullBackground();

        paintPictures (g);
    }
}

bool GritBackgroundLayer::fitsAsShown (const juce::Image& picture, float scale) const
{
    const auto shown = VrkUI::wholePhysicalPixels (getLocalBounds(), scale);

    // The picture must match the layer's area in physical pixels exactly; an invalid picture or an
    // empty area never fits.
    return picture.isValid() && ! shown.isEmpty() && picture.getBounds() == shown;
}

bool GritBackgroundLayer::composedFits (juce::Graphics& g) const
{
    return fitsAsShown (composedBackground, g.getInternalContext().getPhysicalPixelScaleFactor());
}

bool GritBackgroundLayer::paintRendered (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // A layer that does not sit on whole physical pixels cannot be copied pixel for pixel, so the
    // caller draws the pictures directly.
    if (! VrkUI::coversWholePixels (getLocalBounds(), scale))
        return false;

    // Grit counts only when there is a picture and the opacity is above 0.001, the same threshold
    // that paintPictures uses.
    const float shownGrit = gritImage.isValid() && gritOpacity > 0.001f ? juce::jlimit (0.0f, 1.0f, gritOpacity) : 0.0f;
    const bool composed = composedFits (g);

    if (! composed)
        loadFullBackground();

    const auto& background = composed ? composedBackground : backgroundImage;

    // A picture that has the size on screen (the composed one, or the full one at 200 %) is shown
    // as it is: drawn at this size, its pixels would come out unchanged. So is an opaque grit picture
    // at full opacity, which hides the background.
    const bool gritAsShown =
        shownGrit >= 1.0f && gritImage.getFormat() == juce::Image::RGB && fitsAsShown (gritImage, scale);
    const bool asShown = gritAsShown || (shownGrit <= 0.0f && fitsAsShown (background, scale));
    const auto& shown = gritAsShown ? gritImage : background;
    // The key names what the cached picture is made from. The as-shown key leaves grit out because
    // that single picture is all that shows.
    const auto key =
        asShown ? RenderedBackground::Key { shown.getPixelData(), nullptr, 0.0f, getWidth(), getHeight(), scale }
                : RenderedBackground::Key { background.getPixelData(),
                                            shownGrit > 0.0f ? gritImage.getPixelData() : nullptr,
                                            shownGrit,
                                            getWidth(),
                                            getHeight(),
                                            scale };

    // Rebuilds only when the key differs, so repeated paints at rest reuse one cached picture.
    if (rendered == nullptr || ! (rendered->key == key))
    {
        rendered = asShown ? RenderedBackground::getAsShown (shown, getWidth(), getHeight(), scale)
                           : RenderedBackground::get (background, shownGrit > 0.0f ? gritImage : juce::Image(),
                                                      shownGrit, getWidth(), getHeight(), scale,
                                                      [this] (juce::Graphics& pictures) { paintPictures (pictures); });
        RenderedBackground::keepForItsSize (rendered);
    }

    // In physical pixels, only the part inside the clip.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    rendered->paint (g);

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
        // Undoes the display scale so that each composed pixel lands on one physical pixel.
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
        g.setOpacity (juce::jlimit (0.0f, 1.0f, gritOpacity));
        g.drawImage (gritImage, area, juce::RectanglePlacement::stretchToFit);
    }
}
