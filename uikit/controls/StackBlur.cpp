/*
 * Blurs an image in place with a stack blur, over each row and then over each column. A multiplier
 * and shift for each radius are computed at compile time. blurLine slides a weighted sum along one
 * line of pixels. stackBlur checks the pixel format and stride, then feeds blurLine every row and
 * every column.
 */
#include "uikit/controls/StackBlur.h"

#include <array>
#include <cstdint>

namespace VrkUI
{
namespace
{
    // The algorithm's multiplier and shift for each radius: the weights of a radius r add up to
    // (r + 1)^2, and sum * mul >> shr divides by that, with mul = ceil (2^shr / (r + 1)^2) for the
    // largest shr that keeps mul within 512 (the published tables, worked out rather than typed in).
    struct DivisionTables
    {
        std::array<std::uint32_t, maxStackBlurRadius + 1> mul {};
        std::array<std::uint32_t, maxStackBlurRadius + 1> shr {};

        constexpr DivisionTables()
        {
            for (std::uint32_t r = 0; r <= (std::uint32_t) maxStackBlurRadius; ++r)
            {
                const std::uint64_t div = (std::uint64_t) (r + 1) * (r + 1);
                std::uint32_t s = 0;

                // s grows while one more bit still keeps the rounded-up multiplier within 512. For
                // r = 2 and div 9, shift 12 gives ceil (4096 / 9) = 456, while shift 13 would give
                // 911, so shr is 12.
                while ((((std::uint64_t) 1 << (s + 1)) + div - 1) / div <= 512)
                    ++s;

                mul[r] = (std::uint32_t) ((((std::uint64_t) 1 << s) + div - 1) / div);
                shr[r] = s;
            }
        }
    };

    constexpr DivisionTables tables;

    static_assert (tables.mul[0] == 512 && tables.shr[0] == 9);
    static_assert (tables.mul[2] == 456 && tables.shr[2] == 12);
    static_assert (tables.mul[22] == 496 && tables.shr[22] == 18);
    static_assert (tables.mul[254] == 259 && tables.shr[254] == 24);

    // One pass over `count` pixels `step` bytes apart, each `channels` bytes wide, in place.
    template <int channels>
    void blurLine (std::uint8_t* line, int count, int step, int radius)
    {
        constexpr int maxDiv = 2 * maxStackBlurRadius + 1;
        // The buffer is sized for the largest radius so that it fits on the stack; only the first
        // div slots are used.
        std::array<std::uint8_t, maxDiv * channels> stack;

        const int div = 2 * radius + 1;
        const int last = count - 1;
        const std::uint32_t mul = tables.mul[(size_t) radius];
        const std::uint32_t shr = tables.shr[(size_t) radius];

        std::uint32_t sum[channels] {}, sumIn[channels] {}, sumOut[channels] {};

        auto pixel = [&] (int i) { return line + (ptrdiff_t) i * step; };
        auto slot = [&] (int i) { return stack.data() + i * channels; };

        // Left edge: the first pixel fills slots 0..radius, weighted 1 up to radius + 1, and all
        // of these count as outgoing.
        for (int i = 0; i <= radius; ++i)
        {
            const auto* src = pixel (0);
            auto* s = slot (i);

            for (int c = 0; c < channels; ++c)
            {
                s[c] = src[c];
                sum[c] += src[c] * (std::uint32_t) (i + 1);
                sumOut[c] += src[c];
            }
        }

        // Pixels 1..radius, weighted radius down to 1, count as incoming; on a line shorter than
        // the radius, the last pixel is repeated.
        for (int i = 1; i <= radius; ++i)
        {
            const auto* src = pixel (juce::jmin (i, last));
            auto* s = slot (i + radius);

            for (int c = 0; c < channels; ++c)
            {
                s[c] = src[c];
                sum[c] += src[c] * (std::uint32_t) (radius + 1 - i);
                sumIn[c] += src[c];
            }
        }

        // next is the furthest pixel read so far. It stops at last, so the right edge repeats the
        // last pixel.
        int stackPointer = radius;
        int next = juce::jmin (radius, last);

        for (int x = 0; x < count; ++x)
        {
            auto* dst = pixel (x);

            // A 64-bit product, because sum * mul can exceed 32 bits at large radii.
            for (int c = 0; c < channels; ++c)
                dst[c] = (std::uint8_t) (((std::uint64_t) sum[c] * mul) >> shr);

            // The slot radius places behind the centre holds the pixel leaving the window; the
            // entering pixel overwrites it.
            int start = stackPointer + div - radius;
            if (start >= div)
                start -= div;

            auto* s = slot (start);

            if (next < last)
                ++next;

            const auto* src = pixel (next);

            for (int c = 0; c < channels; ++c)
            {
                // Each channel drops the outgoing half's weight and the leaving pixel, then adds
                // the new pixel to the incoming half and adds that half's weight.
                sum[c] -= sumOut[c];
                sumOut[c] -= s[c];
                s[c] = src[c];
                sumIn[c] += src[c];
                sum[c] += sumIn[c];
            }

            // The pixel now at the centre moves from the incoming half to the outgoing half.
            if (++stackPointer >= div)
                stackPointer = 0;

            const auto* leaving = slot (stackPointer);

            for (int c = 0; c < channels; ++c)
            {
                sumOut[c] += leaving[c];
                sumIn[c] -= leaving[c];
            }
        }
    }

    template <int channels>
    void stackBlur (juce::Image& image, juce::Image::PixelFormat format, int radius)
    {
        if (radius < 1 || ! image.isValid() || image.getFormat() != format)
            return;

        radius = juce::jmin (radius, maxStackBlurRadius);

        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

        // blurLine reads exactly `channels` bytes per pixel, so an image with any other pixel
        // stride is left unchanged.
        if (data.pixelStride != channels)
            return;

        for (int y = 0; y < data.height; ++y)
            blurLine<channels> (data.getLinePointer (y), data.width, data.pixelStride, radius);

        // Columns read the rows' results; stepping by lineStride walks down a column.
        for (int x = 0; x < data.width; ++x)
            blurLine<channels> (data.getPixelPointer (x, 0), data.height, data.lineStride, radius);
    }
} // namespace

void stackBlurSingleChannel (juce::Image& image, int radius)
{
    stackBlur<1> (image, juce::Image::SingleChannel, radius);
}
void stackBlurRgb (juce::Image& image, int radius) { stackBlur<3> (image, juce::Image::RGB, radius); }
void stackBlurArgb (juce::Image& image, int radius) { stackBlur<4> (image, juce::Image::ARGB, radius); }
} // namespace VrkUI
