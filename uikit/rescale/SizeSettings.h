#pragma once

#include <juce_core/juce_core.h>

// The per-user interface-size settings: "<settingsName>.settings" in the per-user folder
// (vrkUserFiles::getUserFile), in the XML form of a JUCE properties file holding one value,
// "percent". The file is user-writable, so it is never handed to JUCE's XmlDocument (nor to
// PropertiesFile, which parses with it): it is read as a per-user file (vrkUserFiles::readRegularFile)
// through the hardened XML reader, and anything else than a small properties file reads as no file.
// Nothing is kept open between uses.
namespace vrkRescale
{
juce::File getSettingsFile (const juce::String& settingsName);

// A settings file is a hundred bytes; anything much larger is not one.
inline constexpr size_t maxSettingsFileBytes = 64 * 1024;

// The size stored in the text of a settings file; 100 when the text is not a properties file or
// holds no "percent" that is an interface size.
int storedPercentInText (const char* text, size_t size);

// The stored size; 100 when the file is missing, unreadable, not a regular file, too large or not
// a properties file, or holds a size not in the table.
int readStoredPercent (const juce::String& settingsName);

// What writeStoredPercent writes: the text JUCE's properties file writes for this one value.
juce::String settingsTextFor (int percent);

// Best effort: writes "percent" at once with vrkUserFiles::writeFileAtomically, in one attempt that
// never waits. True when the file was saved; on false the old file is as it was.
bool writeStoredPercent (const juce::String& settingsName, int percent);
} // namespace vrkRescale
