#include "control_base.h"

#include <algorithm>

namespace corvane::user {

namespace {

bool has_border(HWND hwnd) {
    return GetWindowLong(hwnd, GWL_STYLE) & WS_BORDER;
}

} // namespace

// With a wider look border than the one WS_BORDER reserves, the rest comes off the client.
int field_border_extra(HWND hwnd) {
    return has_border(hwnd) ? std::max(0, control_look(hwnd).field_border() - 1) : 0;
}

void register_control_class(const char* name, UINT style, bool text_cursor, WNDPROC proc) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(HINSTANCE(), text_cursor ? IDC_IBEAM : IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

void paint_field_border(HWND hwnd) {
    if (!has_border(hwnd)) {
        return;
    }
    RECT wr;
    GetWindowRect(hwnd, &wr);
    const WindowDC dc(hwnd, HGDIOBJ(), WindowDC::Area::Whole);
    control_look(hwnd).field_frame(dc.dc(), RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top});
}

} // namespace corvane::user
