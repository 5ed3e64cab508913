// The edit control's class.
#pragma once

namespace corvane::user {

void register_edit_class();

} // namespace corvane::user
