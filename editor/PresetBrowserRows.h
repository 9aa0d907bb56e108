#pragma once

#include "presets/PresetListModel.h"
#include "uikit/dialog/PresetCalloutItem.h"

#include <map>
#include <vector>

// The rows of the preset menu for a preset list: the folders (Factory first), USER with the user
// presets and the presets lying loose in the preset root, then the separator and the two actions.
// activeKey marks the current preset, compared exactly as stored.
std::vector<VrkDialog::PresetCalloutItem> buildPresetBrowserRows (const std::vector<PresetListEntry>& presetList,
                                                                  const juce::String& activeKey);

// The same from the list's grouping (groupPresetsByFolder), when that is at hand already.
std::vector<VrkDialog::PresetCalloutItem> buildPresetBrowserRows (const PresetGrouping& grouping,
                                                                  const juce::String& activeKey);

// The rows the menu shows at first: presets of closed folders don't count; at least four.
int countVisiblePresetBrowserRows (const std::vector<VrkDialog::PresetCalloutItem>& rows,
                                   const std::map<juce::String, bool>& folderOpenStates);

// The menu's height for that many visible rows: fourteen rows at most, plus the margins.
int presetBrowserHeight (int visibleRows);
