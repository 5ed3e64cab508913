// The combo box's classes.
#pragma once

namespace corvane::user {

void register_combobox_class();

} // namespace corvane::user
