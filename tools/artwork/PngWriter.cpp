/*
 * Encodes a juce::Image as PNG bytes by hand. Each row becomes straight RGB or RGBA bytes,
 * prefixed with the cheapest of three PNG filters. The whole buffer is deflated at level 9 and
 * wrapped in IHDR, IDAT and IEND chunks, each closed by a CRC. In exact mode, every translucent
 * channel is stored as a value that JUCE's premultiply maps back to the image's own premultiplied
 * value. If any channel has no such value, nothing is written and false is returned.
 */
#include "PngWriter.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace artwork
{
namespace
{
    std::uint32_t crc32 (std::uint32_t crc, const std::uint8_t* data, size_t size)
    {
        // The table is built once, on first use, by running each byte value through eight
        // shift-and-xor rounds. After that, each data byte needs one lookup.
        static const auto table = [] {
            std::array<std::uint32_t, 256> t {};

            for (std::uint32_t n = 0; n < 256; ++n)
            {
                auto c = n;

                for (int k = 0; k < 8; ++k)
                    c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;

                t[n] = c;
            }

            return t;
        }();

        // The inversion before and after the loop means a first call with crc 0 yields the
        // checksum the format expects.
        crc = ~crc;

        for (size_t i = 0; i < size; ++i)
            crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);

        return ~crc;
    }

    bool writeChunk (juce::OutputStream& out, const char* type, const void* data, size_t size)
    {
        juce::MemoryOutputStream chunk;
        chunk.writeIntBigEndian ((int) size);
        chunk.write (type, 4);
        if (size > 0)
            chunk.write (data, size);

        // The CRC covers the type and data, so it starts 4 bytes in, after the length, and spans
        // size + 4 bytes. For IEND that is just the four type bytes.
        const auto* typeAndData = static_cast<const std::uint8_t*> (chunk.getData()) + 4;
        chunk.writeIntBigEndian ((int) crc32 (0, typeAndData, size + 4));
        return out.write (chunk.getData(), chunk.getDataSize());
    }

    // A straight (unpremultiplied) channel value that JUCE's decoder premultiplies back to exactly the
    // premultiplied one, if there is one.
    bool straightValueDecodingTo (std::uint8_t premultiplied, std::uint8_t alpha, std::uint8_t& straight)
    {
        // This is a brute-force search over all 256 straight values, and the lowest match wins.
        // For example, a premultiplied 0 is matched at once by value 0, whatever the alpha.
        for (int value = 0; value < 256; ++value)
        {
            auto pixel = juce::PixelARGB (alpha, (std::uint8_t) value, 0, 0);
            pixel.premultiply();

            if (pixel.getRed() == premultiplied)
                return (straight = (std::uint8_t) value), true;
        }

        return false;
    }

    // The bytes of one row, RGBA unpremultiplied or RGB: as JUCE's writer hands them to libpng, or
    // (exact) such that they decode to the very pixels of the image.
    bool unfilteredRow (const juce::Image::BitmapData& pixels, int y, bool alpha, bool exact,
                        std::vector<std::uint8_t>& row)
    {
        row.clear();

        for (int x = 0; x < pixels.width; ++x)
        {
            const auto* p = pixels.getPixelPointer (x, y);

            if (alpha)
            {
                const auto premultiplied = *reinterpret_cast<const juce::PixelARGB*> (p);
                auto argb = premultiplied;
                argb.unpremultiply();
                std::uint8_t rgb[] = { argb.getRed(), argb.getGreen(), argb.getBlue() };

                // Opaque pixels skip the search, since unpremultiplying leaves them unchanged.
                // Translucent ones have each channel replaced by a value that premultiplies back
                // to the stored one, and a single failure aborts the whole row.
                if (exact && argb.getAlpha() < 255)
                {
                    const std::uint8_t wanted[] = { premultiplied.getRed(), premultiplied.getGreen(),
                                                    premultiplied.getBlue() };

                    for (size_t i = 0; i < 3; ++i)
                        if (! straightValueDecodingTo (wanted[i], argb.getAlpha(), rgb[i]))
                            return false;
                }

                row.insert (row.end(), { rgb[0], rgb[1], rgb[2], argb.getAlpha() });
            }
            else
            {
                const auto& rgb = *reinterpret_cast<const juce::PixelRGB*> (p);
                row.insert (row.end(), { rgb.getRed(), rgb.getGreen(), rgb.getBlue() });
            }
        }

        return true;
    }

    // The filter among None, Sub and Up with the smallest sum of signed residues, as libpng weighs them.
    void appendFilteredRow (const std::vector<std::uint8_t>& row, const std::vector<std::uint8_t>& above,
                            size_t bytesPerPixel, std::vector<std::uint8_t>& out)
    {
        std::array<std::vector<std::uint8_t>, 3> candidates;
        std::array<long, 3> weights {};

        for (size_t filter = 0; filter < candidates.size(); ++filter)
        {
            auto& filtered = candidates[filter];
            filtered.resize (row.size());

            for (size_t i = 0; i < row.size(); ++i)
            {
                // Filter 0 predicts nothing, 1 (Sub) predicts the byte one pixel to the left, or 0
                // in the first pixel, and 2 (Up) predicts the byte above. Residues wrap modulo
                // 256. A residue byte of 250 weighs 6, because it is read as -6.
                const int predicted = filter == 1   ? (i >= bytesPerPixel ? row[i - bytesPerPixel] : 0)
                                      : filter == 2 ? above[i]
                                                    : 0;
                filtered[i] = (std::uint8_t) (row[i] - predicted);
                weights[filter] += std::abs ((int) (std::int8_t) filtered[i]);
            }
        }

        size_t best = 0;

        // Because the comparison is strict, ties go to the lower filter. On the first row Up
        // equals None, since the row above is all zeros, so None wins.
        for (size_t filter = 1; filter < candidates.size(); ++filter)
            if (weights[filter] < weights[best])
                best = filter;

        out.push_back ((std::uint8_t) best);
        out.insert (out.end(), candidates[best].begin(), candidates[best].end());
    }
} // namespace

bool writeQuickDecodingPng (const juce::Image& image, juce::OutputStream& out, bool exact)
{
    if (! image.isValid())
        return false;

    const bool alpha = image.hasAlphaChannel();
    const auto width = (std::uint32_t) image.getWidth();
    const auto height = (std::uint32_t) image.getHeight();
    const size_t bytesPerPixel = alpha ? 4 : 3;

    juce::MemoryOutputStream header;
    header.writeIntBigEndian ((int) width);
    header.writeIntBigEndian ((int) height);
    const std::uint8_t format[] = { 8, (std::uint8_t) (alpha ? 6 : 2), 0, 0, 0 }; // 8 bits, RGBA or RGB
    header.write (format, sizeof (format));

    std::vector<std::uint8_t> filtered;
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        // above starts as zeros because PNG's Up filter treats the row before the first as zero.
        std::vector<std::uint8_t> row, above (width * bytesPerPixel, 0);

        for (int y = 0; y < (int) height; ++y)
        {
            if (! unfilteredRow (pixels, y, alpha, exact, row))
                return false;

            appendFilteredRow (row, above, bytesPerPixel, filtered);
            // The swap makes this row the next row's above. The old buffer is reused as row, which
            // unfilteredRow clears.
            above.swap (row);
        }
    }

    juce::MemoryOutputStream compressed;
    {
        // The scope destroys the compressor before compressed is read, so all of its output is
        // flushed into compressed first.
        juce::GZIPCompressorOutputStream zlib (compressed, 9);

        if (! zlib.write (filtered.data(), filtered.size()))
            return false;
    }

    static const std::uint8_t signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    // The && chain stops at the first failed write and returns false. Bytes already written stay
    // in out.
    return out.write (signature, sizeof (signature)) && writeChunk (out, "IHDR", header.getData(), header.getDataSize())
           && writeChunk (out, "IDAT", compressed.getData(), compressed.getDataSize())
           && writeChunk (out, "IEND", nullptr, 0);
}
} // namespace artwork
