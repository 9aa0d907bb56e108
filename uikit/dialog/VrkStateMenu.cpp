/*
 * Builds the state menu from four BarButtons stacked in a fixed order and styled alike, with only
 * the header's top corners and the reset row's bottom corners rounded, so the column reads as one
 * rounded block. Each row's click runs its own action and then onDismiss, and it checks that the
 * action did not delete the menu before dismissing.
 */
#include "uikit/dialog/VrkStateMenu.h"

#include "uikit/controls/Typefaces.h"

namespace VrkDialog
{
VrkStateMenu::VrkStateMenu (const juce::String& headerText, bool pasteEnabled, std::function<void()> onHeader,
                            std::function<void()> onCopy, std::function<void()> onPaste, std::function<void()> onReset,
                            std::function<void()> dismiss)
    : headerRow (headerText, VrkUI::montserratMediumFont (18.0f)),
      copyRow ("Copy state", VrkUI::montserratMediumFont (18.0f)),
      pasteRow ("Paste state", VrkUI::montserratMediumFont (18.0f)),
      resetRow ("Reset to default", VrkUI::montserratMediumFont (18.0f)),
      onDismiss (std::move (dismiss))
{
    setOpaque (false);

    setUpRow (headerRow, std::move (onHeader), true, false);
    setUpRow (copyRow, std::move (onCopy), false, false);
    setUpRow (pasteRow, std::move (onPaste), false, false);
    setUpRow (resetRow, std::move (onReset), false, true);

    // A disabled paste row keeps its place, because resized lays out all four rows either way.
    pasteRow.setEnabled (pasteEnabled);
}

void VrkStateMenu::setUpRow (BarButton& row, std::function<void()> action, bool roundTop, bool roundBottom)
{
    addAndMakeVisible (row);
    row.hideOutline();
    row.setBrightText (true);
    row.setJustification (juce::Justification::centredLeft);
    row.setTextInset (16);
    row.setMenuRowStyle (true);
    row.setHoverRing (true);
    row.setCorners (12.0f, roundTop, roundTop, roundBottom, roundBottom);

    // The SafePointer lets the closure tell, once the action returns, whether the menu still
    // exists.
    row.onClick = [safeMenu = juce::Component::SafePointer<VrkStateMenu> (this), rowAction = std::move (action)] {
        // Copies first: the action may delete this menu, its rows and this very closure.
        auto menu = safeMenu;
        auto actionCopy = rowAction;

        if (actionCopy)
            actionCopy();

        // If the action deleted the menu, onDismiss is skipped, because it could only be reached
        // through a dangling pointer.
        if (menu == nullptr)
            return;

        // Copied as well, so the dismissal cannot destroy the function while it is running.
        if (auto dismiss = menu->onDismiss)
            dismiss();
    };
}

void VrkStateMenu::resized()
{
    int y = 0;

    for (auto* row : { &headerRow, &copyRow, &pasteRow, &resetRow })
    {
        // Each row gets 32 px, cut to the height that is left: in a 70 px menu the rows get 32,
        // 32, 6 and 0.
        const int h = juce::jmax (0, juce::jmin (getHeight() - y, rowHeight));
        row->setBounds (0, y, getWidth(), h);
        y += h;
    }
}
} // namespace VrkDialog
