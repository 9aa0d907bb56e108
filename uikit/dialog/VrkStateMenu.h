#pragma once

#include "uikit/controls/BarButton.h"

#include <functional>

namespace VrkDialog
{
// The A/B state menu: a header row (copy this slot to the other) and "Copy state", "Paste state"
// and "Reset to default", 32 px each. Every enabled row runs its action, then asks its owner to
// dismiss the menu.
class VrkStateMenu : public juce::Component
{
public:
    VrkStateMenu (const juce::String& headerText, bool pasteEnabled, std::function<void()> onHeader,
                  std::function<void()> onCopy, std::function<void()> onPaste, std::function<void()> onReset,
                  std::function<void()> onDismiss);

    void resized() override;

    BarButton headerRow;
    BarButton copyRow;
    BarButton pasteRow;
    BarButton resetRow;
    std::function<void()> onDismiss;

    static constexpr int rowHeight = 32;

private:
    void setUpRow (BarButton& row, std::function<void()> action, bool roundTop, bool roundBottom);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VrkStateMenu)
};
} // namespace VrkDialog
