/*
 * Raises a dialog, taking keyboard focus only when focus lies outside it.
 */
#include "editor/window/DialogFocus.h"

void bringDialogForward (juce::Component& dialog)
{
    if (dialog.hasKeyboardFocus (true))
    {
        dialog.toFront (false);
        return;
    }

    dialog.toFront (true);
    dialog.grabKeyboardFocus();
}
