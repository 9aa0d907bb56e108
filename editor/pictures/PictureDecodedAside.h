#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <future>
#include <mutex>

// A picture decoded once, on a thread of its own when asked for ahead of need, so that showing it
// for the first time waits for nothing. The decoding thread touches only this holder; it is waited
// for by finish (and at destruction), otherwise only when the picture is needed at once.
class PictureDecodedAside
{
public:
    explicit PictureDecodedAside (std::function<juce::Image()> decode);
    ~PictureDecodedAside();

    // Starts decoding on a thread of its own, unless the picture is decoded or being decoded.
    void decodeAside();

    // The picture if it has been decoded, otherwise an invalid image. Never waits.
    juce::Image getIfDecoded() const;

    // The picture, decoded here and now if nothing has started it, or when the thread started
    // for it is done.
    juce::Image get();

    // Waits for a decode that is running, so that nothing the thread uses goes before it does.
    void finish() const;

    // Tests: drops the picture (after finishing), as in a process that has not decoded it yet.
    void forget();

    // Tests: runs on the decoding thread before it decodes (set while no decode runs).
    std::function<void()> beforeDecodingAside;

private:
    std::shared_future<juce::Image> current() const;

    const std::function<juce::Image()> decode;
    mutable std::mutex lock;
    // Valid once a decode has been asked for: on a thread of its own, or done by get.
    std::shared_future<juce::Image> picture;

    JUCE_DECLARE_NON_COPYABLE (PictureDecodedAside)
};
