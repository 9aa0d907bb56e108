#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <mutex>
#include <vector>

// The installed faces that missing glyphs are drawn from. JUCE 7 has no glyph fallback of its own:
// a character its face lacks is drawn as that face's empty box.
namespace VrkUI
{
// fontconfig is asked once for its ordered list of installed faces (sans-serif first), which is kept
// with each face's character set; a character is then answered from that list alone (the first face
// that has it), so a text of many new characters costs no more than a look-up each. What is kept
// stays bounded however many characters are drawn: a fixed table of answers, a few faces loaded at a
// time (the least recently used one released), and a face reloaded afresh once it has drawn many
// glyphs, since a loaded face keeps the outline of every glyph it has drawn. A face whose file fails
// to load is passed over until retryFacesThatFailed: the file may have been caught mid-copy, or the
// process short of descriptors, so each opening of the editor tries it once more.
class SystemGlyphFaces
{
public:
    struct Limits
    {
        int loadedFaces = 3;
        int glyphsPerFace = 1024;
    };

    // Answers for this many characters are kept (the table is indexed by the character's low bits).
    static constexpr int rememberedCharacters = 4096;

    SystemGlyphFaces();
    explicit SystemGlyphFaces (Limits limitsToKeep);
    ~SystemGlyphFaces();

    // The process-wide instance that the embedded faces share.
    static SystemGlyphFaces& shared();

    // An installed face that has a glyph for the character, or empty when none has.
    juce::Typeface::Ptr faceWithGlyph (juce::juce_wchar character);

    // Forgets which faces failed to load, and the answers that passed them over.
    void retryFacesThatFailed();

    // What is kept: for tests and the fuzzer, which check that it stays bounded.
    struct Usage
    {
        int fontconfigSorts = 0;
        int candidates = 0;
        int rememberedAnswers = 0;
        int loadedFaces = 0;
        int mostGlyphsInOneFace = 0;
        int failedLoads = 0; // since construction
    };

    Usage usage() const;
    const Limits& getLimits() const noexcept { return limits; }

private:
    struct Candidates;
    struct LoadedFace;

    struct Answer
    {
        juce::juce_wchar character = 0;
        int candidate = -1; // -1: no installed face has it
        bool known = false;
    };

    void sortOnce();
    int firstCandidateWith (juce::juce_wchar character, int from) const;
    juce::Typeface::Ptr loadedFace (int candidate, juce::juce_wchar character);
    void markUnloadable (int candidate);

    const Limits limits;
    mutable std::mutex lock;
    std::unique_ptr<Candidates> candidates;
    std::vector<LoadedFace> loaded;
    std::vector<Answer> answers;
    juce::uint64 useCounter = 0;
    int sorts = 0;
    int failedLoads = 0;

    JUCE_DECLARE_NON_COPYABLE (SystemGlyphFaces)
};

// The shared instance's face for the character.
juce::Typeface::Ptr systemTypefaceWithGlyph (juce::juce_wchar character);

// The shared instance's retryFacesThatFailed, which the editor calls as it opens.
void retrySystemFacesThatFailed();
} // namespace VrkUI
