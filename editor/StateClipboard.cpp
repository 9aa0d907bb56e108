/*
 * Gives every caller the same clipboard object, built on its first call.
 */
#include "editor/StateClipboard.h"

StateClipboard& StateClipboard::instance()
{
    static StateClipboard clipboard;
    return clipboard;
}
