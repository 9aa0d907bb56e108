#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A picture decoded once, on a thread of its own when asked for ahead of need, so that showing it
// for the first time waits for nothing. The decoding thread touches only this holder; it is joined
// by finish (or at destruction), never waited for otherwise unless the picture is needed at once.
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
    void finish();

    // Tests: drops the picture (after finishing), as in a process that has not decoded it yet.
    void forget();

    // Tests: runs on the decoding thread before it decodes (set while no decode runs).
    std::function<void()> beforeDecodingAside;

private:
    const std::function<juce::Image()> decode;
    mutable std::mutex lock;
    std::thread decoding;
    juce::Image picture;
    std::atomic<bool> decoded { false };
    bool started = false;

    void store (juce::Image image);

    JUCE_DECLARE_NON_COPYABLE (PictureDecodedAside)
};
