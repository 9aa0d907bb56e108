#include "editor/pictures/PictureDecodedAside.h"

PictureDecodedAside::PictureDecodedAside (std::function<juce::Image()> decoder) : decode (std::move (decoder)) {}

PictureDecodedAside::~PictureDecodedAside() { finish(); }

void PictureDecodedAside::decodeAside()
{
    const std::lock_guard<std::mutex> held (lock);

    if (started)
        return;

    started = true;
    decoding = std::thread ([this, before = beforeDecodingAside] {
        if (before != nullptr)
            before();
        store (decode());
    });
}

juce::Image PictureDecodedAside::getIfDecoded() const
{
    // Cheap enough to ask on every frame while waiting.
    if (! decoded.load (std::memory_order_acquire))
        return {};

    const std::lock_guard<std::mutex> held (lock);
    return picture;
}

juce::Image PictureDecodedAside::get()
{
    bool decodeHere = false;
    {
        const std::lock_guard<std::mutex> held (lock);

        if (decoded.load())
            return picture;

        decodeHere = ! started;
        started = true;
    }

    // A decode running aside is done sooner than a new one would be.
    if (! decodeHere)
        finish();

    if (decodeHere || ! decoded.load())
        store (decode());

    const std::lock_guard<std::mutex> held (lock);
    return picture;
}

void PictureDecodedAside::finish()
{
    std::thread running;
    {
        const std::lock_guard<std::mutex> held (lock);
        running = std::move (decoding);
    }

    if (running.joinable())
        running.join();
}

void PictureDecodedAside::forget()
{
    finish();
    const std::lock_guard<std::mutex> held (lock);
    picture = {};
    decoded.store (false);
    started = false;
}

void PictureDecodedAside::store (juce::Image image)
{
    const std::lock_guard<std::mutex> held (lock);
    picture = std::move (image);
    decoded.store (true, std::memory_order_release);
}
