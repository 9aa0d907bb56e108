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

    const int w = juce::jmax (width, 1);
    const int h = juce::jmax (height, 1);
    const int b = cachedShadowBlur (blur);
    const ShadowKey key { w, h, juce::roundToInt (cornerRadius * 100.0f), b, colour.getARGB() };

    auto& cache = shadowCache();
    auto found = cache.find (key);

    if (found == cache.end())
        found = cache.emplace (key, makeShadowImage (w, h, cornerRadius, colour, b)).first;

    return found->second;
}

size_t numCachedShadowImages() { return shadowCache().size(); }
} // namespace VrkUI
