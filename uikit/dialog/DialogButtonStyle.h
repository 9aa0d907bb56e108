#pragma once

class BarButton;

namespace VrkDialog
{
// The dialog buttons' shared look: the caption in upper case, no outline, bright text, solid
// fill turning pink on hover, all four corners rounded.
void styleDialogButton (BarButton& button);
} // namespace VrkDialog
