#include "uikit/controls/ShadowImageCache.h"

#include "uikit/controls/StackBlur.h"

#include <map>
#include <tuple>

namespace VrkUI
{
namespace
{
    struct ShadowKey
    {
        int width, height, radiusHundredths, blur;
        juce::uint32 argb;

        bool operator<(const ShadowKey& other) const noexcept
        {
            return std::tie (width, height, radiusHundredths, blur, argb)
                   < std::tie (other.width, other.height, other.radiusHundredths, other.blur, other.argb);
        }
    };

    using ShadowCache = std::map<ShadowKey, juce::Image>;
    using ScaledShadowCache = std::map<std::pair<ShadowKey, int>, juce::Image>;

    // Held until the module is unloaded. An image made before the map itself sets up JUCE's image
    // bookkeeping first, so that it is torn down after the cached images at unload and JUCE's leak
    // detector stays quiet.
    ShadowCache& shadowCache()
    {
        static ShadowCache cache = [] {
            const juce::Image first (juce::Image::ARGB, 1, 1, true, juce::NativeImageType());
            return ShadowCache();
        }();
        return cache;
    }

    ScaledShadowCache& scaledShadowCache()
    {
        shadowCache(); // torn down after this one
        static ScaledShadowCache cache;
        return cache;
    }

    ShadowKey keyFor (int width, int height, float cornerRadius, juce::Colour colour, int blur)
    {
        return { juce::jmax (width, 1), juce::jmax (height, 1), juce::roundToInt (cornerRadius * 100.0f),
                 cachedShadowBlur (blur), colour.getARGB() };
    }

    // Drawn through the scale onto transparent pixels, each pixel is the resampled source pixel
    // itself: the value the renderer multiplies into the clip when the image is a mask.
    juce::Image resampledAlpha (const juce::Image& image, int scale)
    {
        juce::Image drawn (juce::Image::ARGB, image.getWidth() * scale, image.getHeight() * scale, true,
                           juce::SoftwareImageType());
        {
            juce::Graphics g (drawn);
            g.addTransform (juce::AffineTransform::scale ((float) scale));
            g.drawImageAt (image, 0, 0);
        }

        return drawn.convertedToFormat (juce::Image::SingleChannel);
    }
} // namespace

juce::Image makeShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blur)
{
    const int w = juce::jmax (width, 1);
    const int h = juce::jmax (height, 1);
    const int m = shadowMargin (blur);

    juce::Image image (juce::Image::ARGB, w + 2 * m, h + 2 * m, true, juce::NativeImageType());

    {
        // The context is flushed into the pixels when it goes out of scope, before the blur.
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float) m, (float) m, (float) w, (float) h, cornerRadius);
    }

    if (image.isValid() && blur > 0)
    {
        const int radius = juce::jlimit (2, maxStackBlurRadius, blur);

        switch (image.getFormat())
        {
            case juce::Image::ARGB:
                stackBlurArgb (image, radius);
                break;
            case juce::Image::RGB:
                stackBlurRgb (image, radius);
                break;
            case juce::Image::SingleChannel:
                stackBlurSingleChannel (image, radius);
                break;
            case juce::Image::UnknownFormat:
                break;
        }
    }

    return image;
}

const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blur)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto key = keyFor (width, height, cornerRadius, colour, blur);

    auto& cache = shadowCache();
    auto found = cache.find (key);

    if (found == cache.end())
        found = cache.emplace (key, makeShadowImage (key.width, key.height, cornerRadius, colour, key.blur)).first;

    return found->second;
}

const juce::Image& getCachedScaledShadowMask (int width, int height, float cornerRadius, juce::Colour colour, int blur,
                                              int scale)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto key = std::make_pair (keyFor (width, height, cornerRadius, colour, blur), scale);

    auto& cache = scaledShadowCache();
    auto found = cache.find (key);

    if (found == cache.end())
        found =
            cache
                .emplace (key, resampledAlpha (getCachedShadowImage (width, height, cornerRadius, colour, blur), scale))
                .first;

    return found->second;
}

size_t numCachedShadowImages() { return shadowCache().size() + scaledShadowCache().size(); }
} // namespace VrkUI
