#include "uikit/controls/SystemGlyphFaces.h"

#include "uikit/controls/MemoryFontTypeface.h"

#if JUCE_LINUX || JUCE_BSD
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <unordered_set>

namespace VrkUI
{
namespace
{
    // Installed font files are a few megabytes; a much larger one is not worth loading for a glyph.
    constexpr juce::int64 maxFontFileBytes = 64 * 1024 * 1024;

    juce::Typeface::Ptr loadFace (const std::string& path)
    {
        return createFontFileTypeface (path.c_str(), (size_t) maxFontFileBytes);
    }
} // namespace

#if JUCE_LINUX || JUCE_BSD
// fontconfig's ordered list of the faces that JUCE can load (the first of each file).
struct SystemGlyphFaces::Candidates
{
    struct Face
    {
        std::string path;
        const FcCharSet* characters = nullptr; // owned by the font set
        // False when earlier faces have all its characters: it is then the first to have one only
        // once an earlier face has failed to load.
        bool addsCharacters = true;
        bool unloadable = false;
    };

    ~Candidates()
    {
        if (all != nullptr)
            FcCharSetDestroy (all);
        if (fonts != nullptr)
            FcFontSetDestroy (fonts);
    }

    FcFontSet* fonts = nullptr;
    FcCharSet* all = nullptr; // every character some face here has
    std::vector<Face> faces;
    bool someFaceUnloadable = false;
};

void SystemGlyphFaces::sortOnce()
{
    candidates = std::make_unique<Candidates>();
    auto* pattern = FcPatternCreate();
    candidates->all = FcCharSetCreate();

    if (pattern == nullptr || candidates->all == nullptr)
    {
        if (pattern != nullptr)
            FcPatternDestroy (pattern);
        return;
    }

    // The same order as asking for each character alone: fontconfig ranks the faces that have a
    // character first and keeps the rest of its order, so the first face here that has a character is
    // the face that query would give.
    FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> ("sans-serif"));
    FcPatternAddBool (pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute (pattern);

    FcResult result = FcResultNoMatch;
    ++sorts;
    candidates->fonts = FcFontSort (nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy (pattern);

    if (candidates->fonts == nullptr)
        return;

    for (int i = 0; i < candidates->fonts->nfont; ++i)
    {
        const auto* font = candidates->fonts->fonts[i];
        FcCharSet* characters = nullptr;
        FcChar8* path = nullptr;
        int index = 0;
        FcBool added = FcFalse;

        if (FcPatternGetCharSet (font, FC_CHARSET, 0, &characters) != FcResultMatch
            || FcPatternGetString (font, FC_FILE, 0, &path) != FcResultMatch
            || (FcPatternGetInteger (font, FC_INDEX, 0, &index) == FcResultMatch && index != 0)
            || ! FcCharSetMerge (candidates->all, characters, &added))
            continue;

        candidates->faces.push_back ({ reinterpret_cast<const char*> (path), characters, added != FcFalse });
    }
}

int SystemGlyphFaces::firstCandidateWith (juce::juce_wchar character, int from) const
{
    if (candidates->all == nullptr || ! FcCharSetHasChar (candidates->all, (FcChar32) character))
        return -1;

    for (int i = from; i < (int) candidates->faces.size(); ++i)
    {
        const auto& face = candidates->faces[(size_t) i];

        if (! face.unloadable && (face.addsCharacters || candidates->someFaceUnloadable)
            && FcCharSetHasChar (face.characters, (FcChar32) character))
            return i;
    }

    return -1;
}
#else
struct SystemGlyphFaces::Candidates
{
    struct Face
    {
        std::string path;
        bool unloadable = false;
    };

    std::vector<Face> faces;
    bool someFaceUnloadable = false;
};

void SystemGlyphFaces::sortOnce() { candidates = std::make_unique<Candidates>(); }
int SystemGlyphFaces::firstCandidateWith (juce::juce_wchar, int) const { return -1; }
#endif

struct SystemGlyphFaces::LoadedFace
{
    int candidate = -1;
    juce::Typeface::Ptr face;
    std::unordered_set<juce::juce_wchar> characters; // those it has been asked to draw
    juce::uint64 lastUse = 0;
};

SystemGlyphFaces::SystemGlyphFaces() : SystemGlyphFaces (Limits {}) {}

SystemGlyphFaces::SystemGlyphFaces (Limits limitsToKeep)
    : limits { juce::jmax (1, limitsToKeep.loadedFaces), juce::jmax (1, limitsToKeep.glyphsPerFace) },
      answers ((size_t) rememberedCharacters)
{}

SystemGlyphFaces::~SystemGlyphFaces() = default;

SystemGlyphFaces& SystemGlyphFaces::shared()
{
    static SystemGlyphFaces faces;
    return faces;
}

void SystemGlyphFaces::markUnloadable (int candidate)
{
    ++failedLoads;
    candidates->faces[(size_t) candidate].unloadable = true;
    candidates->someFaceUnloadable = true;
}

juce::Typeface::Ptr SystemGlyphFaces::loadedFace (int candidate, juce::juce_wchar character)
{
    auto found = std::find_if (loaded.begin(), loaded.end(), [&] (const auto& f) { return f.candidate == candidate; });

    if (found == loaded.end())
    {
        auto face = loadFace (candidates->faces[(size_t) candidate].path);

        if (face == nullptr)
        {
            markUnloadable (candidate);
            return nullptr;
        }

        // Dropping the least recently used face is safe: text being drawn with it holds its own
        // reference until it is done.
        if ((int) loaded.size() >= limits.loadedFaces)
            loaded.erase (std::min_element (loaded.begin(), loaded.end(),
                                            [] (const auto& a, const auto& b) { return a.lastUse < b.lastUse; }));

        loaded.push_back ({ candidate, std::move (face), {}, 0 });
        found = loaded.end() - 1;
    }

    if (found->characters.count (character) == 0)
    {
        // The face keeps every glyph it has drawn; a fresh copy starts with none.
        if ((int) found->characters.size() >= limits.glyphsPerFace)
        {
            auto fresh = loadFace (candidates->faces[(size_t) candidate].path);

            if (fresh == nullptr)
            {
                markUnloadable (candidate);
                loaded.erase (found);
                return nullptr;
            }

            found->face = std::move (fresh);
            found->characters.clear();
        }

        found->characters.insert (character);
    }

    found->lastUse = ++useCounter;
    return found->face;
}

juce::Typeface::Ptr SystemGlyphFaces::faceWithGlyph (juce::juce_wchar character)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (candidates == nullptr)
        sortOnce();

    auto& answer = answers[(size_t) (juce::uint32) character % answers.size()];

    if (! answer.known || answer.character != character)
        answer = { character, firstCandidateWith (character, 0), true };

    // A face whose file can't be loaded (any more) passes the character on to the next that has it.
    while (answer.candidate >= 0)
    {
        if (auto face = loadedFace (answer.candidate, character))
            return face;

        answer.candidate = firstCandidateWith (character, answer.candidate + 1);
    }

    return nullptr;
}

void SystemGlyphFaces::retryFacesThatFailed()
{
    const std::lock_guard<std::mutex> guard (lock);

    if (candidates == nullptr || ! candidates->someFaceUnloadable)
        return;

    for (auto& face : candidates->faces)
        face.unloadable = false;

    candidates->someFaceUnloadable = false;
    // Any answer may have passed over a face that failed; they are cheap to find again.
    std::fill (answers.begin(), answers.end(), Answer {});
}

SystemGlyphFaces::Usage SystemGlyphFaces::usage() const
{
    const std::lock_guard<std::mutex> guard (lock);
    Usage result;
    result.fontconfigSorts = sorts;
    result.candidates = candidates != nullptr ? (int) candidates->faces.size() : 0;
    result.rememberedAnswers =
        (int) std::count_if (answers.begin(), answers.end(), [] (const auto& a) { return a.known; });
    result.loadedFaces = (int) loaded.size();
    result.failedLoads = failedLoads;

    for (const auto& face : loaded)
        result.mostGlyphsInOneFace = juce::jmax (result.mostGlyphsInOneFace, (int) face.characters.size());

    return result;
}

juce::Typeface::Ptr systemTypefaceWithGlyph (juce::juce_wchar character)
{
    return SystemGlyphFaces::shared().faceWithGlyph (character);
}

void retrySystemFacesThatFailed() { SystemGlyphFaces::shared().retryFacesThatFailed(); }
} // namespace VrkUI
