/*
 * Walks the bytes one sequence at a time, decoding each multi-byte sequence to check its value.
 */
#include "presets/StrictUtf8.h"

#include <cstdint>

bool isStrictUtf8 (const char* bytes, size_t size) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    const auto* end = p + size;

    while (p < end)
    {
        const auto c = *p++;

        if (c < 0x80)
            continue;

        int extra = 0;
        std::uint32_t code = 0, minimum = 0;

        // A stray continuation byte (0x80-0xBF) or a byte from 0xF8 to 0xFF matches no lead
        // pattern and fails.
        if ((c & 0xe0) == 0xc0)
        {
            extra = 1;
            code = c & 0x1fu;
            minimum = 0x80;
        }
        else if ((c & 0xf0) == 0xe0)
        {
            extra = 2;
            code = c & 0x0fu;
            minimum = 0x800;
        }
        else if ((c & 0xf8) == 0xf0)
        {
            extra = 3;
            code = c & 0x07u;
            minimum = 0x10000;
        }
        else
            return false;

        for (int i = 0; i < extra; ++i, ++p)
        {
            if (p == end || (*p & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (*p & 0x3fu);
        }

        // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. Leads F5-F7 pass the
        // mask but exceed 0x10FFFF, and ED A0 80 gives the surrogate 0xD800.
        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
    }

    return true;
}
