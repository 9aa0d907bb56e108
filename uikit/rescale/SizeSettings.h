#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The per-user interface-size settings: a JUCE properties file "<settingsName>.settings" in the
// folder "Varnok" of the user's application-data folder, holding one integer, "percent".
// Options and file are made afresh for every read and write; nothing is kept open in between.
namespace vrkRescale
{
juce::PropertiesFile::Options makeSettingsOptions (const juce::String& settingsName);

juce::File getSettingsFile (const juce::String& settingsName);

// The stored size; 100 when the file is missing or unreadable or holds a size not in the table.
int readStoredPercent (const juce::String& settingsName);

// Best effort: writes "percent" at once. True when the file was saved.
bool writeStoredPercent (const juce::String& settingsName, int percent);
} // namespace vrkRescale
