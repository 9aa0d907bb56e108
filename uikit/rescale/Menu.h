#pragma once

#include "uikit/rescale/MenuRow.h"

#include <memory>
#include <vector>

namespace vrkRescale
{
// The size menu's body: a dark rounded panel holding one row per offered size.
class Menu : public juce::Component
{
public:
    Menu() = default;

    MenuRow& addRow (std::unique_ptr<MenuRow> row);
    const std::vector<std::unique_ptr<MenuRow>>& getRows() const noexcept { return rows; }

    void paint (juce::Graphics&) override;

private:
    std::vector<std::unique_ptr<MenuRow>> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Menu)
};
} // namespace vrkRescale
