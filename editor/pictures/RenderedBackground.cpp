/*
 * Renders the editor background once per picture, grit, opacity, size and scale, and shares it:
 * get and getAsShown look for a live background with an equal key among weak pointers, otherwise
 * make and register one. Each picture is kept without alpha when opaque, and its largest opaque
 * band is split off so paint copies that band and blends only the rest. keepForItsSize holds the
 * latest background per size in a set that lives only while the result of shareEditorPictures is
 * held; when that set goes, the grit decode is waited for.
 */
#include "editor/pictures/RenderedBackground.h"

#include "editor/pictures/OpaquePixels.h"
#include "editor/pictures/SharedPictures.h"
#include "engine/processor/EditorPictureSharing.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
// Weak entries: a background lives as long as someone holds it, and lookups prune the expired
// ones.
std::vector<std::weak_ptr<const RenderedBackground>>& renderedBackgrounds()
{
    static std::vector<std::weak_ptr<const RenderedBackground>> list;
    return list;
}

// The backgrounds kept for every instance: one per size, at most one for each interface size. With
// the last instance, a picture still being decoded is waited for: the module may be unloaded next.
struct KeptBackgrounds
{
    // Runs when the last holder of the result of shareEditorPictures lets go of it.
    ~KeptBackgrounds() { SharedPictures::finishDecoding(); }

    std::vector<std::shared_ptr<const RenderedBackground>> bySize;
};

struct SharedKeeper
{
    std::mutex lock;
    // Weak, so the keeper alone keeps nothing alive; the pointers handed to instances do.
    std::weak_ptr<KeptBackgrounds> kept;
};

SharedKeeper& sharedKeeper()
{
    static SharedKeeper keeper;
    return keeper;
}

// The largest band of the image beside (left, right, above or below) the area that is not opaque.
juce::Rectangle<int> largestOpaqueBand (juce::Rectangle<int> image, juce::Rectangle<int> translucent)
{
    if (translucent.isEmpty())
        return image;

    // For an 800 x 480 image whose translucent pixels fill y 0..40 across its width, the left,
    // right and above bands are empty and the band below, 800 x 440, is chosen.
    const juce::Rectangle<int> bands[] = { image.withRight (translucent.getX()),
                                           image.withLeft (translucent.getRight()),
                                           image.withBottom (translucent.getY()),
                                           image.withTop (translucent.getBottom()) };
    juce::Rectangle<int> largest;

    for (const auto& band : bands)
        if ((juce::int64) band.getWidth() * band.getHeight() > (juce::int64) largest.getWidth() * largest.getHeight())
            largest = band;

    return largest;
}

bool sameSize (const RenderedBackground::Key& a, const RenderedBackground::Key& b) noexcept
{
    // Ignores the pictures and the opacity, so a new background at a kept size replaces the one
    // kept there.
    return a.width == b.width && a.height == b.height && a.scale == b.scale;
}

} // namespace

bool RenderedBackground::Key::operator== (const Key& other) const noexcept
{
    // Pictures compare by the address of their pixel data, not by content.
    return background == other.background && grit == other.grit && gritOpacity == other.gritOpacity
           && width == other.width && height == other.height && scale == other.scale;
}

RenderedBackground::RenderedBackground (const Key& k, juce::Image background, juce::Image grit, juce::Image rendered)
    : key (k),
      image (OpaquePixels::withoutAlphaIfOpaque (rendered)),
      heldBackground (std::move (background)),
      heldGrit (std::move (grit)),
      opaqueArea (largestOpaqueBand (image.getBounds(), OpaquePixels::translucentBounds (image)))
{
    // Without an opaque band opaquePart stays invalid, and paint copies nothing from it since the
    // empty opaqueArea meets no clip.
    if (! opaqueArea.isEmpty())
        opaquePart = OpaquePixels::withoutAlpha (image, opaqueArea);
}

void RenderedBackground::paint (juce::Graphics& g) const
{
    const auto area = g.getClipBounds().getIntersection (image.getBounds());

    if (area.isEmpty())
        return;

    const auto copied = area.getIntersection (opaqueArea);

    // The opaque band is copied without blending; what remains of the clip, split into rectangles,
    // is drawn from the full image and blended.
    if (! copied.isEmpty())
        g.drawImageAt (opaquePart.getClippedImage (copied - opaqueArea.getPosition()), copied.getX(), copied.getY());

    juce::RectangleList<int> blended (area);
    blended.subtract (opaqueArea);

    for (const auto& part : blended)
        g.drawImageAt (image.getClippedImage (part), part.getX(), part.getY());
}

void RenderedBackground::keepForItsSize (const std::shared_ptr<const RenderedBackground>& rendered)
{
    if (rendered == nullptr)
        return;

    std::shared_ptr<KeptBackgrounds> kept;
    {
        auto& keeper = sharedKeeper();
        const std::lock_guard<std::mutex> held (keeper.lock);
        // The lock covers only taking a strong pointer to the shared set.
        kept = keeper.kept.lock();
    }

    // No instance lives (a layer shown on its own): nothing is kept.
    if (kept == nullptr)
        return;

    auto& bySize = kept->bySize;
    // One entry per size: an equal width, height and scale replaces the earlier background, which
    // is then released unless something else holds it.
    const auto sized = std::find_if (bySize.begin(), bySize.end(),
                                     [&rendered] (const auto& entry) { return sameSize (entry->key, rendered->key); });

    if (sized == bySize.end())
        bySize.push_back (rendered);
    else
        *sized = rendered;
}

std::shared_ptr<void> murok::shareEditorPictures()
{
    auto& keeper = sharedKeeper();
    const std::lock_guard<std::mutex> held (keeper.lock);
    // While any result is held each call returns the same set; the first call after all are
    // released makes a new, empty one.
    auto kept = keeper.kept.lock();

    if (kept == nullptr)
    {
        kept = std::make_shared<KeptBackgrounds>();
        keeper.kept = kept;
    }

    return kept;
}

namespace
{
std::shared_ptr<const RenderedBackground> findShared (const RenderedBackground::Key& key)
{
    auto& list = renderedBackgrounds();
    list.erase (std::remove_if (list.begin(), list.end(), [] (const auto& entry) { return entry.expired(); }),
                list.end());

    for (const auto& entry : list)
        if (auto shared = entry.lock(); shared != nullptr && shared->key == key)
            return shared;

    return nullptr;
}

std::shared_ptr<const RenderedBackground> share (std::shared_ptr<const RenderedBackground> made)
{
    renderedBackgrounds().push_back (made);
    return made;
}
} // namespace

std::shared_ptr<const RenderedBackground>
    RenderedBackground::get (const juce::Image& background, const juce::Image& grit, float gritOpacity, int width,
                             int height, float scale, const std::function<void (juce::Graphics&)>& paintPictures)
{
    const Key key { background.getPixelData(), grit.getPixelData(), gritOpacity, width, height, scale };

    if (auto shared = findShared (key))
        return shared;

    // The size in physical pixels, at least 1 x 1: 800 x 480 at scale 1.5 gives 1200 x 720, and
    // paintPictures draws in logical units through the scale.
    juce::Image rendered (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) width * scale)),
                          juce::jmax (1, juce::roundToInt ((float) height * scale)), true, juce::SoftwareImageType());
    {
        juce::Graphics g (rendered);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintPictures (g);
    }

    // Listed weakly; the pointer returned is what keeps it alive.
    return share (std::make_shared<const RenderedBackground> (key, background, grit, std::move (rendered)));
}

std::shared_ptr<const RenderedBackground> RenderedBackground::getAsShown (const juce::Image& background, int width,
                                                                          int height, float scale)
{
    // The decoded picture is used as it is, with no drawing; width, height and scale only form the
    // key, and are not checked against the picture's size.
    const Key key { background.getPixelData(), nullptr, 0.0f, width, height, scale };

    if (auto shared = findShared (key))
        return shared;

    return share (std::make_shared<const RenderedBackground> (key, background, juce::Image(), background));
}
