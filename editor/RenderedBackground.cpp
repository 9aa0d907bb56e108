/*
 * Keeps composed background images in two places. A process-wide list of weak pointers to every
 * live RenderedBackground lets get hand one image to all layers whose Key matches. KeptBackgrounds
 * holds strong references, one per size, and lives only while a share from shareEditorPictures is
 * held. SharedKeeper points at it weakly, so the last released share frees the kept images; its
 * mutex guards that pointer. get renders a new image only when no live one matches, storing it as
 * RGB when every pixel is opaque.
 */
#include "editor/RenderedBackground.h"

#include "engine/processor/EditorPictureSharing.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
std::vector<std::weak_ptr<const RenderedBackground>>& renderedBackgrounds()
{
    // A function-local static, created on first use and used without a lock from the message
    // thread.
    static std::vector<std::weak_ptr<const RenderedBackground>> list;
    return list;
}

// The backgrounds kept for every instance: one per size, at most one for each interface size.
struct KeptBackgrounds
{
    // At most one entry per width, height and scale; keepForItsSize replaces rather than adds.
    std::vector<std::shared_ptr<const RenderedBackground>> bySize;
};

struct SharedKeeper
{
    std::mutex lock;
    // Weak, so the keeper itself never keeps the kept images alive.
    std::weak_ptr<KeptBackgrounds> kept;
};

SharedKeeper& sharedKeeper()
{
    static SharedKeeper keeper;
    return keeper;
}

bool isOpaque (const juce::Image& image)
{
    // An image without alpha is opaque without a scan.
    if (! image.hasAlphaChannel())
        return true;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    // Scans every pixel and stops at the first one that is not fully opaque.
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 0xff)
                return false;

    return true;
}

bool sameSize (const RenderedBackground::Key& a, const RenderedBackground::Key& b) noexcept
{
    // Ignores the pictures and grit opacity, so a newer image at the same size displaces the older
    // one.
    return a.width == b.width && a.height == b.height && a.scale == b.scale;
}

} // namespace

bool RenderedBackground::Key::operator== (const Key& other) const noexcept
{
    // Compares pixel-data addresses, not pixel contents; the held images stop those addresses
    // being reused while this entry lives.
    return background == other.background && grit == other.grit && gritOpacity == other.gritOpacity
           && width == other.width && height == other.height && scale == other.scale;
}

RenderedBackground::RenderedBackground (const Key& k, juce::Image background, juce::Image grit, juce::Image rendered)
    : key (k), image (std::move (rendered)), heldBackground (std::move (background)), heldGrit (std::move (grit))
{}

void RenderedBackground::keepForItsSize (const std::shared_ptr<const RenderedBackground>& rendered)
{
    if (rendered == nullptr)
        return;

    std::shared_ptr<KeptBackgrounds> kept;
    {
        auto& keeper = sharedKeeper();
        const std::lock_guard<std::mutex> held (keeper.lock);
        // The mutex covers only the weak pointer; bySize is changed afterwards, outside the lock.
        kept = keeper.kept.lock();
    }

    // No instance lives (a layer shown on its own): nothing is kept.
    if (kept == nullptr)
        return;

    auto& bySize = kept->bySize;
    const auto sized = std::find_if (bySize.begin(), bySize.end(),
                                     [&rendered] (const auto& entry) { return sameSize (entry->key, rendered->key); });

    // Replacing drops the keeper's reference to the previous image, which then lives only as long
    // as some layer holds it.
    if (sized == bySize.end())
        bySize.push_back (rendered);
    else
        *sized = rendered;
}

std::shared_ptr<void> murok::shareEditorPictures()
{
    auto& keeper = sharedKeeper();
    const std::lock_guard<std::mutex> held (keeper.lock);
    auto kept = keeper.kept.lock();

    // The first caller, or the first after every share is gone, creates a fresh empty
    // KeptBackgrounds; later callers share it.
    if (kept == nullptr)
    {
        kept = std::make_shared<KeptBackgrounds>();
        keeper.kept = kept;
    }

    return kept;
}

std::shared_ptr<const RenderedBackground>
    RenderedBackground::get (const juce::Image& background, const juce::Image& grit, float gritOpacity, int width,
                             int height, float scale, const std::function<void (juce::Graphics&)>& paintPictures)
{
    // Built from the pictures' pixel-data pointers, so equal-looking images loaded separately do
    // not match.
    const Key key { background.getPixelData(), grit.getPixelData(), gritOpacity, width, height, scale };

    auto& list = renderedBackgrounds();
    // Expired entries are pruned on each call, so the list never outgrows the live images.
    list.erase (std::remove_if (list.begin(), list.end(), [] (const auto& entry) { return entry.expired(); }),
                list.end());

    for (const auto& entry : list)
        if (auto shared = entry.lock(); shared != nullptr && shared->key == key)
            return shared;

    // Rounded to physical pixels, at least 1: width 100 at scale 1.25 gives 125.
    juce::Image rendered (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) width * scale)),
                          juce::jmax (1, juce::roundToInt ((float) height * scale)), true, juce::SoftwareImageType());
    {
        juce::Graphics g (rendered);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintPictures (g);
    }

    // Opaque pixels are kept without alpha: a window's repaint then copies them instead of blending
    // each one, with the same result.
    if (isOpaque (rendered))
        rendered = rendered.convertedToFormat (juce::Image::RGB);

    // The source pictures are stored with the result, keeping their pixel data alive for the key.
    auto shared = std::make_shared<const RenderedBackground> (key, background, grit, std::move (rendered));
    // Only a weak entry is stored; the image dies with the last layer holding the returned pointer
    // unless keepForItsSize also holds it.
    list.push_back (shared);
    return shared;
}
