#pragma once

namespace VrkDialog
{
// What a dialog answers, at most once: CANCEL or Escape, or the confirming button or Return.
enum ResultCode
{
    cancel = 0,
    confirm = 1
};
} // namespace VrkDialog
