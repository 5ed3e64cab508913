// The program on the desktop it runs on, where the host shows a window: the
// window's title and icon, the pointer, and the clipboard's text shared with
// other programs. Without a display each of these does nothing.
#pragma once

#include <string>

namespace corvane::user {

// The host window's title from the active top-level window's caption (else
// the main window's) and its icon from the main window's class icon.
void update_desktop_window();
// The pointer from SetCursor's shape and ShowCursor's count.
void update_pointer();

// Text copied on the desktop since the platform last exchanged text with it,
// in the ANSI code page with CR LF line ends; false when there is none new.
bool take_desktop_clipboard(std::string& ansi);
// Offers the clipboard's text (ANSI, CR LF) to the desktop's programs.
void offer_desktop_clipboard(const std::string& ansi);

} // namespace corvane::user
