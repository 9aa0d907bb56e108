#include "uikit/controls/SystemGlyphFaces.h"

#include "uikit/controls/MemoryFontTypeface.h"

#if JUCE_LINUX || JUCE_BSD
#include <fontconfig/fontconfig.h>
#endif

#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace VrkUI
{
namespace
{
    // Installed font files are a few megabytes; a much larger one is not worth loading for a glyph.
    constexpr juce::int64 maxFontFileBytes = 64 * 1024 * 1024;

    struct FaceCache
    {
        std::mutex lock;
        std::map<juce::juce_wchar, juce::Typeface::Ptr> byCharacter;
        std::map<std::string, juce::Typeface::Ptr> byFile;
    };

    FaceCache& faceCache()
    {
        static FaceCache cache;
        return cache;
    }

    // The path is bytes from the file system, which need not be UTF-8: it never becomes a String.
    juce::Typeface::Ptr loadFace (FaceCache& cache, const std::string& path)
    {
        if (const auto known = cache.byFile.find (path); known != cache.byFile.end())
            return known->second;

        juce::Typeface::Ptr face;
        std::ifstream in (path, std::ios::binary | std::ios::ate);

        if (in)
        {
            const auto size = (std::streamoff) in.tellg();

            if (size > 0 && size <= maxFontFileBytes)
            {
                std::vector<char> data ((size_t) size);
                in.seekg (0);

                if (in.read (data.data(), (std::streamsize) size))
                    face = createMemoryFontTypeface (data.data(), data.size());
            }
        }

        cache.byFile[path] = face;
        return face;
    }

#if JUCE_LINUX || JUCE_BSD
    juce::Typeface::Ptr findFace (FaceCache& cache, juce::juce_wchar character)
    {
        auto* pattern = FcPatternCreate();
        auto* charset = FcCharSetCreate();

        if (pattern == nullptr || charset == nullptr)
        {
            if (pattern != nullptr)
                FcPatternDestroy (pattern);
            if (charset != nullptr)
                FcCharSetDestroy (charset);
            return nullptr;
        }

        FcCharSetAddChar (charset, (FcChar32) character);
        FcPatternAddCharSet (pattern, FC_CHARSET, charset);
        FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> ("sans-serif"));
        FcPatternAddBool (pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);

        juce::Typeface::Ptr face;
        FcResult result = FcResultNoMatch;

        if (auto* fonts = FcFontSort (nullptr, pattern, FcTrue, nullptr, &result))
        {
            for (int i = 0; i < fonts->nfont && face == nullptr; ++i)
            {
                FcCharSet* fontCharset = nullptr;
                FcChar8* path = nullptr;
                int index = 0;

                // JUCE loads only the first face of a file.
                if (FcPatternGetCharSet (fonts->fonts[i], FC_CHARSET, 0, &fontCharset) != FcResultMatch
                    || ! FcCharSetHasChar (fontCharset, (FcChar32) character)
                    || FcPatternGetString (fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch
                    || (FcPatternGetInteger (fonts->fonts[i], FC_INDEX, 0, &index) == FcResultMatch && index != 0))
                    continue;

                face = loadFace (cache, reinterpret_cast<const char*> (path));
            }

            FcFontSetDestroy (fonts);
        }

        FcCharSetDestroy (charset);
        FcPatternDestroy (pattern);
        return face;
    }
#else
    juce::Typeface::Ptr findFace (FaceCache&, juce::juce_wchar) { return nullptr; }
#endif
} // namespace

juce::Typeface::Ptr systemTypefaceWithGlyph (juce::juce_wchar character)
{
    auto& cache = faceCache();
    const std::lock_guard<std::mutex> guard (cache.lock);

    if (const auto known = cache.byCharacter.find (character); known != cache.byCharacter.end())
        return known->second;

    auto face = findFace (cache, character);
    cache.byCharacter[character] = face;
    return face;
}
} // namespace VrkUI
