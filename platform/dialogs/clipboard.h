// The clipboard as the edit control uses it.
#pragma once

#include <string>

#include "win16/types.h"

namespace corvane::user {

// The clipboard's text, or nothing; and text put on it (false when it cannot be).
bool clipboard_text(HWND hwnd, std::string& out);
bool set_clipboard_text(HWND hwnd, const std::string& text);

} // namespace corvane::user
