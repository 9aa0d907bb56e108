#include "editor/pictures/KnobPictureCache.h"

#include <cmath>

namespace
{
bool sameTransform (const juce::AffineTransform& a, const juce::AffineTransform& b) noexcept
{
    return a.mat00 == b.mat00 && a.mat01 == b.mat01 && a.mat02 == b.mat02 && a.mat10 == b.mat10 && a.mat11 == b.mat11
           && a.mat12 == b.mat12;
}
} // namespace

bool KnobPictureCache::draw (juce::Graphics& g, const juce::Image& knob, const juce::AffineTransform& transform,
                             juce::Rectangle<int> bounds)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // A whole scale keeps the component's pixels whole, so the picture is copied, not resampled.
    if (scale < 1.0f || scale != std::round (scale) || bounds.isEmpty())
        return false;

    const int s = (int) scale;
    const auto* pixels = knob.getPixelData();
    Entry* entry = nullptr;

    for (auto& e : entries)
        if (e.picture.isValid() && e.knob == pixels && e.scale == scale && e.bounds == bounds
            && sameTransform (e.transform, transform))
            entry = &e;

    if (entry == nullptr)
    {
        entry = &entries[next];
        next = (next + 1) % entries.size();
        entry->picture = juce::Image (juce::Image::ARGB, bounds.getWidth() * s, bounds.getHeight() * s, true,
                                      juce::SoftwareImageType());
        entry->knob = pixels;
        entry->scale = scale;
        entry->transform = transform;
        entry->bounds = bounds;

        juce::Graphics drawn (entry->picture);
        drawn.addTransform (
            juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY()).scaled (scale));
        drawn.drawImageTransformed (knob, transform);
    }

    const auto area = bounds * s;
    const auto shown = (g.getClipBounds() * s).getIntersection (area);

    if (! shown.isEmpty())
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / scale));
        g.drawImageAt (entry->picture.getClippedImage (shown - area.getPosition()), shown.getX(), shown.getY());
    }

    return true;
}
