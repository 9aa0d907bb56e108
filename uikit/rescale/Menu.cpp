/*
 * Owns the size rows in the order added, over a rounded menuGrey panel.
 */
#include "uikit/rescale/Menu.h"

#include "uikit/ToolkitColours.h"

namespace vrkRescale
{
MenuRow& Menu::addRow (std::unique_ptr<MenuRow> row)
{
    rows.push_back (std::move (row));
    // Rows live behind unique_ptr, so this reference outlives vector growth.
    auto& added = *rows.back();
    addAndMakeVisible (added);
    return added;
}

void Menu::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (VrkUI::colours::menuGrey));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
}
} // namespace vrkRescale
