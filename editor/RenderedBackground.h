#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

// The background pictures composed once at the pixel size they are shown at, so that a repaint
// copies pixels instead of scaling the pictures again. Layers that show the same pictures at the
// same size and grit opacity share one image. The one last shown at each size also stays while any
// instance holds a share of the editors' pictures (engine/processor/EditorPictureSharing.h), so an
// editor opened again at that size finds it composed; otherwise it goes with the last layer that
// holds it. Message thread only (the shares: any thread).
class RenderedBackground
{
public:
    struct Key
    {
        const juce::ImagePixelData* background = nullptr;
        const juce::ImagePixelData* grit = nullptr;
        float gritOpacity = 0.0f;
        int width = 0, height = 0; // in the layer's own pixels
        float scale = 1.0f; // physical pixels per pixel of the layer

        bool operator== (const Key& other) const noexcept;
    };

    // The shared image for the key; paintPictures draws the pictures in the layer's own
    // coordinates when no layer holds that image yet.
    static std::shared_ptr<const RenderedBackground> get (const juce::Image& background, const juce::Image& grit,
                                                          float gritOpacity, int width, int height, float scale,
                                                          const std::function<void (juce::Graphics&)>& paintPictures);

    // Keeps rendered, in place of the one kept for its size, while any instance holds a share.
    static void keepForItsSize (const std::shared_ptr<const RenderedBackground>& rendered);

    RenderedBackground (const Key& key, juce::Image background, juce::Image grit, juce::Image rendered);

    const Key key;
    const juce::Image image; // width x height times the scale, in physical pixels

private:
    // Held so that no other picture can take their addresses in the key while this image lives.
    const juce::Image heldBackground, heldGrit;
};
