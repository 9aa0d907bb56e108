#include "uikit/controls/MemoryFontTypeface.h"

#include "uikit/controls/FontSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VrkUI
{
namespace
{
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

            if (FT_Select_Charmap (face, ft_encoding_unicode) != 0 && face->num_charmaps > 0)
                FT_Set_Charmap (face, face->charmaps[0]);

            // A file damaged in place can leave no character map FreeType accepts: every character
            // would then be glyph 0, so the face is refused like one that does not open.
            if (face->charmap == nullptr)
            {
                FT_Done_Face (face);
                face = nullptr;
                return;
            }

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

        // Never false for a character: JUCE would then ask its own list of installed fonts for it,
        // which maps font files (a file emptied in place later faults) and, the first time, opens
        // every font of the system. A glyph that can't be read (its file cut or emptied under us,
        // an outline FreeType rejects, a glyph with bitmaps only) is the missing-glyph box instead.
        bool loadGlyphIfPossible (juce::juce_wchar character) override
        {
            const auto glyphIndex = face != nullptr ? FT_Get_Char_Index (face, (FT_ULong) character) : 0u;
            juce::Path shape;
            float advance = 0.0f;

            if (loadOutline (glyphIndex, shape, advance))
            {
                addGlyph (character, shape, advance);

                if ((face->face_flags & FT_FACE_FLAG_KERNING) != 0)
                    addKerning ((juce::uint32) character, glyphIndex);

                return true;
            }

            // The face's own box (.notdef) when that still loads and shows, else one drawn here.
            shape.clear();

            if (glyphIndex == 0 || ! loadOutline (0, shape, advance) || shape.isEmpty())
                drawnBox (shape, advance);

            addGlyph (character, shape, advance);
            return true;
        }

    private:
        // Glyph coordinates are in units of the font's height (ascender to descender).
        float unitsToHeight() const
        {
            const auto height = face != nullptr ? (int) face->ascender - (int) face->descender : 0;
            return height > 0 ? 1.0f / (float) height : 0.0f;
        }

        bool loadOutline (FT_UInt glyphIndex, juce::Path& shape, float& advance)
        {
            const auto scale = unitsToHeight();

            if (face == nullptr || scale <= 0.0f
                || FT_Load_Glyph (face, glyphIndex,
                                  FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING)
                       != 0
                || face->glyph->format != ft_glyph_format_outline
                || ! getGlyphShape (shape, face->glyph->outline, scale))
                return false;

            advance = (float) face->glyph->metrics.horiAdvance * scale;
            return true;
        }

        // An upright outlined box on the baseline, as tall as a capital, in the face's proportions.
        void drawnBox (juce::Path& shape, float& advance) const
        {
            const auto ascentOfFace = juce::jlimit (0.5f, 1.0f, getAscent());
            const auto height = ascentOfFace * 0.7f;
            const auto width = height * 0.6f;
            const auto stroke = height * 0.08f;
            const auto left = height * 0.1f;

            shape.clear();
            shape.addRectangle (left, -height, width, height);
            // The inner edge winds the other way, leaving the inside empty.
            const juce::Rectangle<float> inner (left + stroke, -height + stroke, width - 2.0f * stroke,
                                                height - 2.0f * stroke);
            shape.startNewSubPath (inner.getTopLeft());
            shape.lineTo (inner.getBottomLeft());
            shape.lineTo (inner.getBottomRight());
            shape.lineTo (inner.getTopRight());
            shape.closeSubPath();
            advance = width + 2.0f * left;
        }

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
