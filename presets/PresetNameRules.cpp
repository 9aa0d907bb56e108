#include "presets/PresetNameRules.h"

#include <cwctype>

namespace
{
const juce::String emptyNameError ("Preset name cannot be empty.");
const juce::String unusableNameError ("This preset name can't be used. Please choose another name.");

bool isForbiddenCharacter (juce::juce_wchar c) noexcept
{
    return c < 32 || c == 127 || juce::String ("\"*/:<>?\\|").containsChar (c);
}

juce::String replaceForbiddenCharacters (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        result += isForbiddenCharacter (*p) ? juce::juce_wchar (' ') : *p;

    return result;
}

juce::String dropTrailingDots (juce::String text)
{
    for (;;)
    {
        text = text.trimEnd();

        if (! text.endsWithChar ('.'))
            return text;

        text = text.dropLastCharacters (1);
    }
}

// Trailing dots and blanks go, and so does a preset extension that they uncover: a saved name
// ending in ".vrk" would name another preset's file ("Kick.vrk." saved over "Kick").
juce::String cleanEnd (juce::String text)
{
    for (;;)
    {
        text = dropTrailingDots (text);

        if (! text.endsWithIgnoreCase (".vrk"))
            return text;

        text = text.dropLastCharacters (4);
    }
}

bool isUnusable (const juce::String& text)
{
    return text.isEmpty() || text == "." || text == "..";
}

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

    if (text.endsWithIgnoreCase (".vrk"))
        text = text.dropLastCharacters (4).trimEnd();

    text = replaceForbiddenCharacters (text);

    while (text.contains ("  "))
        text = text.replace ("  ", " ");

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
