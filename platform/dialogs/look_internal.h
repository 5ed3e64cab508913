// The dialog manager's side of the looks: the created-dialog hook.
#pragma once

#include "win16/types.h"

namespace corvane::user {

void notify_dialog_created(HWND dialog, bool wants_3d);

} // namespace corvane::user
