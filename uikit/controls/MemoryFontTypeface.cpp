#include "uikit/controls/MemoryFontTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VrkUI
{
namespace
{
    // Where a face reads its font from: its own copy in memory, or an installed font file, which we
    // don't own and which may be emptied or overwritten in place while we run. The file is read with
    // pread through a FreeType stream, never mapped: a read past what the file now holds is a read
    // error that FreeType handles (the glyph draws as the missing-glyph box), where a mapped page
    // would fault. With a stream, FreeType copies the tables it keeps (cmap, loca, kern) at load.
    class FontSource
    {
    public:
        explicit FontSource (juce::MemoryBlock copyToKeep) : copy (std::move (copyToKeep)) {}

        // Takes the open descriptor of a regular file of this size, and closes it.
        FontSource (int openFile, size_t fileSize) : file (openFile), windows ((size_t) windowCount)
        {
            stream.descriptor.pointer = this;
            stream.size = (unsigned long) fileSize;
            stream.read = readFile;
            // FreeType calls close when the face is done with, and also when opening fails: the
            // descriptor is closed here alone, after FT_Done_Face.
            stream.close = nullptr;
        }

        ~FontSource()
        {
            if (file >= 0)
                close (file);
        }

        FT_Error openFace (FT_Library library, FT_Face* face)
        {
            FT_Open_Args args {};

            if (file >= 0)
            {
                args.flags = FT_OPEN_STREAM;
                args.stream = &stream;
            }
            else
            {
                args.flags = FT_OPEN_MEMORY;
                args.memory_base = static_cast<const FT_Byte*> (copy.getData());
                args.memory_size = (FT_Long) copy.getSize();
            }

            return FT_Open_Face (library, &args, 0, face);
        }

    private:
        // FreeType reads a glyph a few bytes at a time from several tables (its advances, its vertical
        // metrics, its outline), and text asks for neighbouring glyphs: small reads are served from the
        // last windows of the file read, each filled by one read, so most glyphs cost no read at all.
        static constexpr unsigned long windowBytes = 2048;
        static constexpr int windowCount = 16;

        struct Window
        {
            unsigned long start = 0, filled = 0;
            juce::uint64 lastUse = 0;
            std::array<unsigned char, windowBytes> bytes;
        };

        // FreeType treats fewer bytes than asked for as an error; a count of 0 is a seek.
        static unsigned long readFile (FT_Stream source, unsigned long offset, unsigned char* buffer,
                                       unsigned long count)
        {
            return static_cast<FontSource*> (source->descriptor.pointer)->read (offset, buffer, count);
        }

        unsigned long read (unsigned long offset, unsigned char* buffer, unsigned long count)
        {
            if (count == 0)
                return offset <= stream.size ? 0 : 1;

            if (offset > stream.size)
                return 0;

            if (count > windowBytes)
                return readFromFile (offset, buffer, count);

            auto window = std::find_if (windows.begin(), windows.end(), [&] (const auto& w) {
                return w.filled > 0 && offset >= w.start && offset + count <= w.start + w.filled;
            });

            if (window == windows.end())
            {
                window = std::min_element (windows.begin(), windows.end(),
                                           [] (const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
                window->start = offset;
                window->filled =
                    readFromFile (offset, window->bytes.data(), std::min (windowBytes, stream.size - offset));
            }

            window->lastUse = ++uses;
            const auto available = std::min (count, window->start + window->filled - offset);
            std::memcpy (buffer, window->bytes.data() + (offset - window->start), available);
            return available;
        }

        // As much as the file now holds of what is asked for.
        unsigned long readFromFile (unsigned long offset, unsigned char* buffer, unsigned long count) const
        {
            unsigned long done = 0;

            while (done < count)
            {
                const auto got = pread (file, buffer + done, count - done, (off_t) (offset + done));

                if (got < 0 && errno == EINTR)
                    continue;

                if (got <= 0)
                    break;

                done += (unsigned long) got;
            }

            return done;
        }

        juce::MemoryBlock copy;
        int file = -1;
        std::vector<Window> windows;
        juce::uint64 uses = 0;
        FT_StreamRec stream {};

        JUCE_DECLARE_NON_COPYABLE (FontSource)
    };

    // Glyphs are loaded the way JUCE 7's FreeType face loads them, so that text measures and draws
    // the same as through juce::Typeface::createSystemTypefaceFor.
    class MemoryFontTypeface final : public juce::CustomTypeface
    {
    public:
        template <typename... SourceArgs>
        explicit MemoryFontTypeface (SourceArgs&&... sourceArgs) : source (std::forward<SourceArgs> (sourceArgs)...)
        {
            if (FT_Init_FreeType (&library) != 0)
            {
                library = nullptr;
                return;
            }

            if (source.openFace (library, &face) != 0)
            {
                face = nullptr;
                return;
            }

            if (FT_Select_Charmap (face, ft_encoding_unicode) != 0)
                FT_Set_Charmap (face, face->charmaps[0]);

            setCharacteristics (face->family_name, face->style_name,
                                (float) face->ascender / (float) (face->ascender - face->descender), L' ');
        }

        ~MemoryFontTypeface() override
        {
            if (face != nullptr)
                FT_Done_Face (face);

            if (library != nullptr)
                FT_Done_FreeType (library);
        }

        bool isValid() const noexcept { return face != nullptr; }

        bool loadGlyphIfPossible (juce::juce_wchar character) override
        {
            if (face == nullptr)
                return false;

            const auto glyphIndex = FT_Get_Char_Index (face, (FT_ULong) character);

            if (FT_Load_Glyph (face, glyphIndex,
                               FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING)
                    != 0
                || face->glyph->format != ft_glyph_format_outline)
                return false;

            const auto scale = 1.0f / (float) (face->ascender - face->descender);
            juce::Path shape;

            if (! getGlyphShape (shape, face->glyph->outline, scale))
                return false;

            addGlyph (character, shape, (float) face->glyph->metrics.horiAdvance * scale);

            if ((face->face_flags & FT_FACE_FLAG_KERNING) != 0)
                addKerning ((juce::uint32) character, glyphIndex);

            return true;
        }

    private:
        static bool getGlyphShape (juce::Path& shape, const FT_Outline& outline, float scaleX)
        {
            const auto scaleY = -scaleX;
            const auto* contours = outline.contours;
            const auto* tags = outline.tags;
            const auto* points = outline.points;

            for (int c = 0; c < outline.n_contours; ++c)
            {
                const int startPoint = c == 0 ? 0 : contours[c - 1] + 1;
                const int endPoint = contours[c];

                for (int p = startPoint; p <= endPoint; ++p)
                {
                    const auto x = scaleX * (float) points[p].x;
                    const auto y = scaleY * (float) points[p].y;

                    if (p == startPoint)
                    {
                        if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_Conic)
                        {
                            auto x2 = scaleX * (float) points[endPoint].x;
                            auto y2 = scaleY * (float) points[endPoint].y;

                            if (FT_CURVE_TAG (tags[endPoint]) != FT_Curve_Tag_On)
                            {
                                x2 = (x + x2) * 0.5f;
                                y2 = (y + y2) * 0.5f;
                            }

                            shape.startNewSubPath (x2, y2);
                        }
                        else
                        {
                            shape.startNewSubPath (x, y);
                        }
                    }

                    if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_On)
                    {
                        if (p != startPoint)
                            shape.lineTo (x, y);
                    }
                    else if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_Conic)
                    {
                        const int nextIndex = p == endPoint ? startPoint : p + 1;
                        auto x2 = scaleX * (float) points[nextIndex].x;
                        auto y2 = scaleY * (float) points[nextIndex].y;

                        if (FT_CURVE_TAG (tags[nextIndex]) == FT_Curve_Tag_Conic)
                        {
                            x2 = (x + x2) * 0.5f;
                            y2 = (y + y2) * 0.5f;
                        }
                        else
                        {
                            ++p;
                        }

                        shape.quadraticTo (x, y, x2, y2);
                    }
                    else if (FT_CURVE_TAG (tags[p]) == FT_Curve_Tag_Cubic)
                    {
                        const int next1 = p + 1;
                        const int next2 = p == endPoint - 1 ? startPoint : p + 2;

                        if (p >= endPoint || FT_CURVE_TAG (tags[next1]) != FT_Curve_Tag_Cubic
                            || FT_CURVE_TAG (tags[next2]) != FT_Curve_Tag_On)
                            return false;

                        shape.cubicTo (x, y, scaleX * (float) points[next1].x, scaleY * (float) points[next1].y,
                                       scaleX * (float) points[next2].x, scaleY * (float) points[next2].y);
                        p += 2;
                    }
                }

                shape.closeSubPath();
            }

            return true;
        }

        void addKerning (juce::uint32 character, FT_UInt glyphIndex)
        {
            const auto height = (float) (face->ascender - face->descender);
            FT_UInt rightGlyphIndex = 0;
            auto rightCharCode = FT_Get_First_Char (face, &rightGlyphIndex);

            while (rightGlyphIndex != 0)
            {
                FT_Vector kerning;

                if (FT_Get_Kerning (face, glyphIndex, rightGlyphIndex, ft_kerning_unscaled, &kerning) == 0
                    && kerning.x != 0)
                    addKerningPair ((juce::juce_wchar) character, (juce::juce_wchar) rightCharCode,
                                    (float) kerning.x / height);

                rightCharCode = FT_Get_Next_Char (face, rightCharCode, &rightGlyphIndex);
            }
        }

        // Outlives the face, which reads from it until FT_Done_Face.
        FontSource source;
        FT_Library library = nullptr;
        FT_Face face = nullptr;

        JUCE_DECLARE_NON_COPYABLE (MemoryFontTypeface)
    };
} // namespace

juce::Typeface::Ptr createMemoryFontTypeface (const void* fontData, size_t fontDataSize)
{
    if (fontData == nullptr || fontDataSize == 0)
        return nullptr;

    auto face = std::make_unique<MemoryFontTypeface> (juce::MemoryBlock (fontData, fontDataSize));

    if (! face->isValid())
        return nullptr;

    return face.release();
}

juce::Typeface::Ptr createFontFileTypeface (const char* path, size_t maxBytes)
{
    // Not blocking on a FIFO or a device, and only a regular file, checked on what was opened.
    const auto file = open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (file < 0)
        return nullptr;

    struct stat info = {};

    if (fstat (file, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size <= 0 || (size_t) info.st_size > maxBytes)
    {
        close (file);
        return nullptr;
    }

    auto face = std::make_unique<MemoryFontTypeface> (file, (size_t) info.st_size);

    if (! face->isValid())
        return nullptr;

    return face.release();
}
} // namespace VrkUI
