/*
 * A shared_future guarded by a mutex holds the one decode. decodeAside starts it with std::async;
 * get waits on it, or decodes in place and stores the result as a ready future; getIfDecoded polls
 * it without waiting; finish and forget wait for a running decode.
 */
#include "editor/pictures/PictureDecodedAside.h"

#include <chrono>

PictureDecodedAside::PictureDecodedAside (std::function<juce::Image()> decoder) : decode (std::move (decoder)) {}

PictureDecodedAside::~PictureDecodedAside() { finish(); }

std::shared_future<juce::Image> PictureDecodedAside::current() const
{
    const std::lock_guard<std::mutex> held (lock);
    return picture;
}

void PictureDecodedAside::decodeAside()
{
    const std::lock_guard<std::mutex> held (lock);

    if (! picture.valid())
        picture = std::async (std::launch::async, [this, before = beforeDecodingAside] {
                      if (before != nullptr)
                          before();
                      return decode();
                  }).share();
}

juce::Image PictureDecodedAside::getIfDecoded() const
{
    const auto decoding = current();
    return decoding.valid() && decoding.wait_for (std::chrono::seconds (0)) == std::future_status::ready
               ? decoding.get()
               : juce::Image();
}

juce::Image PictureDecodedAside::get()
{
    std::unique_lock<std::mutex> held (lock);

    // Nothing started it: decoded here, by the thread that needs it now.
    if (! picture.valid())
    {
        std::promise<juce::Image> decodedHere;
        // Decoding here while holding the lock makes a concurrent decodeAside or current wait, so
        // no second decode starts.
        decodedHere.set_value (decode());
        picture = decodedHere.get_future().share();
    }

    const auto decoding = picture;
    // Unlocked before waiting, so other callers are not held on the mutex for the length of a
    // decode.
    held.unlock();
    return decoding.get();
}

void PictureDecodedAside::finish() const
{
    // An empty future means nothing was started, and there is nothing to wait for.
    if (const auto decoding = current(); decoding.valid())
        decoding.wait();
}

void PictureDecodedAside::forget()
{
    finish();
    const std::lock_guard<std::mutex> held (lock);
    picture = {};
}
