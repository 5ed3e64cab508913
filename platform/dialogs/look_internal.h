// The dialog manager's side of the looks: the created-dialog hook and the
// brushes the looks keep.
#pragma once

#include "win16/types.h"

namespace corvane::user {

void notify_dialog_created(HWND dialog);
void reset_look_brushes();

} // namespace corvane::user
