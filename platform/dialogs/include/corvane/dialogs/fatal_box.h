// FatalAppExit's box: its text in a system-modal box with the stop sign,
// answered before the program ends. The programs' own mains hand it to the
// kernel (corvane::kernel::set_fatal_box_hook).
#pragma once

namespace corvane::user {

void show_fatal_box(const char* text);

} // namespace corvane::user
