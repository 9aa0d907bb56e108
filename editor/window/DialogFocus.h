#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Brings a dialog host to the front and gives it the keyboard focus, unless the focus is already
// inside it: a name being typed into the dialog's field must stay there whatever else the editor
// rearranges meanwhile.
void bringDialogForward (juce::Component& dialog);
