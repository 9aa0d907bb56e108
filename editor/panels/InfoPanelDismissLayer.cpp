#include "editor/panels/InfoPanelDismissLayer.h"

InfoPanelDismissLayer::InfoPanelDismissLayer()
{
    setOpaque (false);
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void InfoPanelDismissLayer::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

bool InfoPanelDismissLayer::hitTest (int x, int y)
{
    // The layer sits at 0, 0 of the editor, so the panel's bounds are in its coordinates too.
    if (infoPanel != nullptr && infoPanel->isVisible() && infoPanel->getBounds().contains (x, y))
        return false;

    return true;
}
