#include "presets/PresetNameRules.h"

#include <cwctype>
#include <vector>

namespace
{
const juce::String emptyNameError ("Preset name cannot be empty.");
const juce::String unusableNameError ("This preset name can't be used. Please choose another name.");

bool isForbiddenCharacter (juce::juce_wchar c) noexcept
{
    return c < 32 || c == 127 || juce::String ("\"*/:<>?\\|").containsChar (c);
}

// One pass: forbidden characters become blanks and runs of blanks one blank. (Appending to a
// String one character at a time would walk the whole text on every append.)
juce::String replaceForbiddenCharacters (const juce::String& text)
{
    std::vector<juce::juce_wchar> result;
    result.reserve ((size_t) text.length() + 1);

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = isForbiddenCharacter (*p) ? juce::juce_wchar (' ') : *p;

        if (c != ' ' || result.empty() || result.back() != ' ')
            result.push_back (c);
    }

    result.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (result.data()));
}

// Trailing dots and blanks go, and so does a preset extension that they uncover: a saved name
// ending in ".vrk" would name another preset's file ("Kick.vrk." saved over "Kick"). Walks back
// from the end once.
juce::String cleanEnd (const juce::String& text)
{
    const auto start = text.getCharPointer();
    auto end = start.findTerminatingNull();

    const auto stepBack = [&start] (juce::String::CharPointerType p, int count) {
        for (int i = 0; i < count; ++i)
        {
            if (p == start)
                return start;
            --p;
        }
        return p;
    };

    for (;;)
    {
        while (end != start)
        {
            const auto previous = stepBack (end, 1);

            if (*previous != '.' && ! previous.isWhitespace())
                break;

            end = previous;
        }

        const auto suffixStart = stepBack (end, 4);

        if (juce::String (suffixStart, end).equalsIgnoreCase (".vrk"))
            end = suffixStart;
        else
            return juce::String (start, end);
    }
}

bool isUnusable (const juce::String& text) { return text.isEmpty() || text == "." || text == ".."; }

bool hasReservedStem (const juce::String& text)
{
    return isReservedDeviceName (text.toUpperCase().upToFirstOccurrenceOf (".", false, false));
}
} // namespace

bool isReservedDeviceName (const juce::String& text)
{
    if (text == "CON" || text == "PRN" || text == "AUX" || text == "NUL")
        return true;

    if (text.length() != 4 || ! (text.startsWith ("COM") || text.startsWith ("LPT")))
        return false;

    const auto fourth = text[3];
    return fourth != '0' && std::iswdigit (static_cast<std::wint_t> (fourth)) != 0;
}

bool sanitisePresetName (const juce::String& name, juce::String& cleanedName, juce::String& errorText)
{
    cleanedName.clear();
    errorText.clear();

    auto text = name.trim();

    if (text.isEmpty())
    {
        errorText = emptyNameError;
        return false;
    }

    // The cleaning is linear, but nothing this long is a name anyone typed.
    if (text.length() > maxTypedPresetNameLength)
    {
        errorText = unusableNameError;
        return false;
    }

    if (text.endsWithIgnoreCase (".vrk"))
        text = text.dropLastCharacters (4).trimEnd();

    text = replaceForbiddenCharacters (text);

    text = cleanEnd (text.trim()).trim();

    if (isUnusable (text) || hasReservedStem (text))
    {
        errorText = unusableNameError;
        return false;
    }

    if (text.length() > maxPresetNameLength)
    {
        text = cleanEnd (text.substring (0, maxPresetNameLength)).trim();

        if (isUnusable (text) || hasReservedStem (text))
        {
            errorText = unusableNameError;
            return false;
        }
    }

    cleanedName = text;
    return true;
}
