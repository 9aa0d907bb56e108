/*
 * Keeps four rendered knob pictures in a ring. draw looks for one made from the same knob pixels,
 * scale, bounds and transform; otherwise it renders the knob into the next slot round. Either way
 * only the part inside the clip is copied into g, in physical pixels.
 */
#include "editor/pictures/KnobPictureCache.h"

#include "uikit/controls/WholePixels.h"

namespace
{
bool sameTransform (const juce::AffineTransform& a, const juce::AffineTransform& b) noexcept
{
    // Exact float comparison of all six entries: a knob turned to a new value makes a new picture.
    return a.mat00 == b.mat00 && a.mat01 == b.mat01 && a.mat02 == b.mat02 && a.mat10 == b.mat10 && a.mat11 == b.mat11
           && a.mat12 == b.mat12;
}
} // namespace

bool KnobPictureCache::draw (juce::Graphics& g, const juce::Image& knob, const juce::AffineTransform& transform,
                             juce::Rectangle<int> bounds)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto area = VrkUI::wholePhysicalPixels (bounds, scale);

    if (area.isEmpty())
        return false;

    Entry* entry = nullptr;

    for (auto& e : entries)
        if (e.picture.isValid() && e.knob.getPixelData() == knob.getPixelData() && e.scale == scale
            && e.bounds == bounds && sameTransform (e.transform, transform))
            entry = &e;

    if (entry == nullptr)
    {
        // Slots are reused in turn, 0, 1, 2, 3, 0, whatever they hold.
        entry = &entries[next];
        next = (next + 1) % entries.size();
        entry->picture =
            juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
        entry->knob = knob;
        entry->scale = scale;
        entry->transform = transform;
        entry->bounds = bounds;

        juce::Graphics drawn (entry->picture);
        // Maps the component's coordinates to the picture's pixels: with bounds at (10, 20) and
        // scale 2, the point (11, 20) lands at (2, 0).
        drawn.addTransform (
            juce::AffineTransform::translation ((float) -bounds.getX(), (float) -bounds.getY()).scaled (scale));
        drawn.drawImageTransformed (knob, transform);
    }

    // The clip in physical pixels, rounded outward and cut to the picture's area; g is then scaled
    // by 1 / scale so each picture pixel falls on one physical pixel.
    const auto shown = (g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer().getIntersection (area);

    if (! shown.isEmpty())
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / scale));
        g.drawImageAt (entry->picture.getClippedImage (shown - area.getPosition()), shown.getX(), shown.getY());
    }

    return true;
}
