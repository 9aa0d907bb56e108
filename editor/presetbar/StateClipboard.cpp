/*
 * Returns the single process-wide clipboard, built on first call.
 */
#include "editor/presetbar/StateClipboard.h"

StateClipboard& StateClipboard::instance()
{
    static StateClipboard clipboard;
    return clipboard;
}
