// The rules that turn a typed preset name into a safe file name, or refuse it.

#include "presets/PresetNameRules.h"

#include <gtest/gtest.h>

namespace
{
// The exact message for a name that is empty after trimming.
const char* const emptyName = "Preset name cannot be empty.";
// The exact message for every other refusal.
const char* const unusableName = "This preset name can't be used. Please choose another name.";

// Expected outcome for one typed name. A case is refused exactly when error is non-null.
struct NameCase
{
    juce::String typed;
    juce::String cleaned; // empty when refused
    const char* error; // null when accepted
};

void PrintTo (const NameCase& c, std::ostream* os) { *os << "'" << c.typed << "'"; }

class PresetNameRules : public ::testing::TestWithParam<NameCase>
{};

TEST_P (PresetNameRules, CleanTheNameOrRefuseIt)
{
    const auto& c = GetParam();
    // Both outputs start as "stale", so each case proves that cleaned and error are overwritten on
    // every path: cleaned is emptied on refusal, and error is emptied on acceptance.
    juce::String cleaned ("stale"), error ("stale");

    EXPECT_EQ (sanitisePresetName (c.typed, cleaned, error), c.error == nullptr);
    EXPECT_EQ (cleaned, c.cleaned);
    EXPECT_EQ (error, juce::String (c.error != nullptr ? c.error : ""));
}

// Thirty-six characters long. The cases keep it whole but drop "WXYZ" after it, so cleaned names
// are cut to this length.
const juce::String thirtySix ("abcdefghijklmnopqrstuvwxyz0123456789");

// Traced cuts at 36 characters: 35 letters + " tail" cuts to a trailing space, which is trimmed.
// 34 letters + ". tail" leaves ". ", stripped. 30 letters + ".vrk. tail" leaves ".vrk. ", stripped
// to the 30 letters. Eighteen ". " pairs + "xyz" cuts to dots and spaces only, so it is refused.
// Names over maxTypedPresetNameLength are refused outright, but surrounding spaces are trimmed
// before that check.
INSTANTIATE_TEST_SUITE_P (
    Names, PresetNameRules,
    ::testing::Values (
        // Found by probing: cleaning took 24 s on "a" and 100,000 dots; nothing that long is typed.
        NameCase { "a" + juce::String::repeatedString (".", 100000), {}, unusableName },
        NameCase { juce::String::repeatedString ("b", maxTypedPresetNameLength + 1), {}, unusableName },
        NameCase { juce::String::repeatedString ("b", maxTypedPresetNameLength),
                   juce::String::repeatedString ("b", maxPresetNameLength), nullptr },
        NameCase { "  " + juce::String::repeatedString ("c", maxTypedPresetNameLength) + "  ",
                   juce::String::repeatedString ("c", maxPresetNameLength), nullptr },
        NameCase { "x" + juce::String::repeatedString (".vrk. ", 150), "x", nullptr }, NameCase { "", {}, emptyName },
        NameCase { "   ", {}, emptyName }, NameCase { "\t\r\n", {}, emptyName }, NameCase { "???", {}, unusableName },
        NameCase { "...", {}, unusableName }, NameCase { ". . .", {}, unusableName },
        NameCase { ".vrk", {}, unusableName }, NameCase { "My Preset", "My Preset", nullptr },
        NameCase { "  My Preset  ", "My Preset", nullptr }, NameCase { "My Preset.vrk", "My Preset", nullptr },
        NameCase { "My Preset.VRK", "My Preset", nullptr }, NameCase { "My Preset .vrk", "My Preset", nullptr },
        NameCase { "x.vrk.vrk", "x", nullptr }, // a saved name never ends in the extension
        NameCase { "Kick.vrk.", "Kick", nullptr }, NameCase { "Kick.vrk?", "Kick", nullptr },
        NameCase { "Kick.Vrk .VRK. ", "Kick", nullptr }, NameCase { "Kick.vrkx", "Kick.vrkx", nullptr },
        NameCase { ".vrk.vrk", {}, unusableName }, NameCase { "~ambient", "~ambient", nullptr },
        NameCase { "Verse..Chorus", "Verse..Chorus", nullptr }, NameCase { "Mix... final", "Mix... final", nullptr },
        NameCase { "a/b\\c", "a b c", nullptr }, NameCase { "a:*?b", "a b", nullptr },
        NameCase { "a\"<>|b", "a b", nullptr }, NameCase { "a\tb", "a b", nullptr },
        NameCase { juce::String ("a") + juce::String::charToString (127) + "b", "a b", nullptr },
        NameCase { "a     b", "a b", nullptr }, NameCase { "name...", "name", nullptr },
        NameCase { "name. . .", "name", nullptr }, NameCase { ".hidden", ".hidden", nullptr },
        NameCase { "My..Preset", "My..Preset", nullptr },
        NameCase { juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f"
                                           "e"),
                   juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f"
                                           "e"),
                   nullptr },
        NameCase { "con", {}, unusableName }, NameCase { "Con.vrk", {}, unusableName },
        NameCase { "nul.txt", {}, unusableName }, NameCase { "PRN", {}, unusableName },
        NameCase { "aux.x.y", {}, unusableName }, NameCase { "COM1", {}, unusableName },
        NameCase { "lpt9", {}, unusableName }, NameCase { "COM0", "COM0", nullptr },
        NameCase { "COM10", "COM10", nullptr }, NameCase { "CONSOLE", "CONSOLE", nullptr },
        NameCase { "Con Artist", "Con Artist", nullptr }, NameCase { thirtySix, thirtySix, nullptr },
        NameCase { thirtySix + "WXYZ", thirtySix, nullptr },
        NameCase { thirtySix.substring (0, 35) + " tail", thirtySix.substring (0, 35), nullptr },
        NameCase { thirtySix.substring (0, 34) + ". tail", thirtySix.substring (0, 34), nullptr },
        NameCase { thirtySix.substring (0, 30) + ".vrk. tail", thirtySix.substring (0, 30),
                   nullptr }, // the cut ends in ".vrk."
        NameCase { "COM1" + juce::String::repeatedString (".", 40) + "x", {}, unusableName },
        NameCase { juce::String::repeatedString (". ", 18) + "xyz", {}, unusableName })); // the cut leaves only dots

TEST (ReservedDeviceNames, AreTheWindowsDeviceNamesInUpperCase)
{
    // Only exact upper-case forms match here; lowercase, COM0, LPT0, two-digit numbers, "COMX",
    // "CONSOLE", a bare "COM" and a spaced form do not.
    for (const auto* name : { "CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT5" })
        EXPECT_TRUE (isReservedDeviceName (name)) << name;

    for (const auto* name : { "con", "COM0", "LPT0", "COM10", "COMX", "CONSOLE", "", "COM", "LPT 1" })
        EXPECT_FALSE (isReservedDeviceName (name)) << name;
}
} // namespace
