#include "editor/RenderedBackground.h"

#include <algorithm>
#include <vector>

namespace
{
std::vector<std::weak_ptr<const RenderedBackground>>& renderedBackgrounds()
{
    static std::vector<std::weak_ptr<const RenderedBackground>> list;
    return list;
}

} // namespace

bool RenderedBackground::Key::operator== (const Key& other) const noexcept
{
    return background == other.background && grit == other.grit && gritOpacity == other.gritOpacity
           && width == other.width && height == other.height && scale == other.scale;
}

RenderedBackground::RenderedBackground (const Key& k, juce::Image background, juce::Image grit, juce::Image rendered)
    : key (k), image (std::move (rendered)), heldBackground (std::move (background)), heldGrit (std::move (grit))
{}

std::shared_ptr<const RenderedBackground>
    RenderedBackground::get (const juce::Image& background, const juce::Image& grit, float gritOpacity, int width,
                             int height, float scale, const std::function<void (juce::Graphics&)>& paintPictures)
{
    const Key key { background.getPixelData(), grit.getPixelData(), gritOpacity, width, height, scale };

    auto& list = renderedBackgrounds();
    list.erase (std::remove_if (list.begin(), list.end(), [] (const auto& entry) { return entry.expired(); }),
                list.end());

    for (const auto& entry : list)
        if (auto shared = entry.lock(); shared != nullptr && shared->key == key)
            return shared;

    juce::Image rendered (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) width * scale)),
                          juce::jmax (1, juce::roundToInt ((float) height * scale)), true, juce::SoftwareImageType());
    {
        juce::Graphics g (rendered);
        g.addTransform (juce::AffineTransform::scale (scale));
        paintPictures (g);
    }

    auto shared = std::make_shared<const RenderedBackground> (key, background, grit, std::move (rendered));
    list.push_back (shared);
    return shared;
}
