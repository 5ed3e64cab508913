// The message trace and the names of messages.
#include <cstdio>
#include <cstring>
#include <map>
#include <strings.h>

#include "corvane/kernel/trace_switch.h"
#include "corvane/user/trace.h"
#include "wnd.h"

namespace corvane::user {

namespace {

// Names by number, and names by class and number for private messages, whose numbers mean
// different things in different classes. Class names are stored in lower case, so lookups must
// lower theirs too.
struct Names {
    std::map<UINT, std::string> general;
    std::map<std::pair<std::string, UINT>, std::string> per_class;
};

// The number comes from the macro's value, the text from its spelling, so the two cannot drift
// apart.
#define NAME(m)                                                                                    \
    { m, #m }
const std::pair<UINT, const char*> kNames[] = {
    NAME(WM_NULL),
    NAME(WM_CREATE),
    NAME(WM_DESTROY),
    NAME(WM_MOVE),
    NAME(WM_SIZE),
    NAME(WM_ACTIVATE),
    NAME(WM_SETFOCUS),
    NAME(WM_KILLFOCUS),
    NAME(WM_ENABLE),
    NAME(WM_SETREDRAW),
    NAME(WM_SETTEXT),
    NAME(WM_GETTEXT),
    NAME(WM_GETTEXTLENGTH),
    NAME(WM_PAINT),
    NAME(WM_CLOSE),
    NAME(WM_QUERYENDSESSION),
    NAME(WM_QUIT),
    NAME(WM_QUERYOPEN),
    NAME(WM_ERASEBKGND),
    NAME(WM_SYSCOLORCHANGE),
    NAME(WM_ENDSESSION),
    NAME(WM_SHOWWINDOW),
    NAME(WM_CTLCOLOR),
    NAME(WM_WININICHANGE),
    NAME(WM_ACTIVATEAPP),
    NAME(WM_FONTCHANGE),
    NAME(WM_CANCELMODE),
    NAME(WM_SETCURSOR),
    NAME(WM_MOUSEACTIVATE),
    NAME(WM_CHILDACTIVATE),
    NAME(WM_GETMINMAXINFO),
    NAME(WM_PAINTICON),
    NAME(WM_ICONERASEBKGND),
    NAME(WM_NEXTDLGCTL),
    NAME(WM_DRAWITEM),
    NAME(WM_MEASUREITEM),
    NAME(WM_DELETEITEM),
    NAME(WM_VKEYTOITEM),
    NAME(WM_CHARTOITEM),
    NAME(WM_SETFONT),
    NAME(WM_GETFONT),
    NAME(WM_QUERYDRAGICON),
    NAME(WM_COMPAREITEM),
    NAME(WM_WINDOWPOSCHANGING),
    NAME(WM_WINDOWPOSCHANGED),
    NAME(WM_NCCREATE),
    NAME(WM_NCDESTROY),
    NAME(WM_NCCALCSIZE),
    NAME(WM_NCHITTEST),
    NAME(WM_NCPAINT),
    NAME(WM_NCACTIVATE),
    NAME(WM_GETDLGCODE),
    NAME(WM_NCMOUSEMOVE),
    NAME(WM_NCLBUTTONDOWN),
    NAME(WM_NCLBUTTONUP),
    NAME(WM_NCLBUTTONDBLCLK),
    NAME(WM_NCRBUTTONDOWN),
    NAME(WM_NCRBUTTONUP),
    NAME(WM_NCRBUTTONDBLCLK),
    NAME(WM_NCMBUTTONDOWN),
    NAME(WM_NCMBUTTONUP),
    NAME(WM_NCMBUTTONDBLCLK),
    NAME(WM_KEYDOWN),
    NAME(WM_KEYUP),
    NAME(WM_CHAR),
    NAME(WM_DEADCHAR),
    NAME(WM_SYSKEYDOWN),
    NAME(WM_SYSKEYUP),
    NAME(WM_SYSCHAR),
    NAME(WM_SYSDEADCHAR),
    NAME(WM_INITDIALOG),
    NAME(WM_COMMAND),
    NAME(WM_SYSCOMMAND),
    NAME(WM_TIMER),
    NAME(WM_HSCROLL),
    NAME(WM_VSCROLL),
    NAME(WM_INITMENU),
    NAME(WM_INITMENUPOPUP),
    NAME(WM_SYSTIMER),
    NAME(WM_MENUSELECT),
    NAME(WM_MENUCHAR),
    NAME(WM_ENTERIDLE),
    NAME(WM_MOUSEMOVE),
    NAME(WM_LBUTTONDOWN),
    NAME(WM_LBUTTONUP),
    NAME(WM_LBUTTONDBLCLK),
    NAME(WM_RBUTTONDOWN),
    NAME(WM_RBUTTONUP),
    NAME(WM_RBUTTONDBLCLK),
    NAME(WM_MBUTTONDOWN),
    NAME(WM_MBUTTONUP),
    NAME(WM_MBUTTONDBLCLK),
    NAME(WM_PARENTNOTIFY),
    NAME(WM_ENTERMENULOOP),
    NAME(WM_EXITMENULOOP),
    NAME(WM_ENTERSIZEMOVE),
    NAME(WM_EXITSIZEMOVE),
    NAME(WM_CUT),
    NAME(WM_COPY),
    NAME(WM_PASTE),
    NAME(WM_CLEAR),
    NAME(WM_UNDO),
};
#undef NAME

// Built on the first call and never freed, so it can be used from other static initialisers and
// while the program exits.
Names& names() {
    static Names* n = [] {
        auto* t = new Names;
        for (const auto& [id, name] : kNames) {
            t->general[id] = name;
        }
        return t;
    }();
    return *n;
}

// The cast to unsigned char keeps characters above 0x7F from reaching tolower as negative values.
std::string lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// Behind trace_enabled and set_trace; trace_message does not consult it.
corvane::kernel::TraceSwitch g_trace("msg");

} // namespace

// A null class name registers the message for all windows. Registering the same key again replaces
// the earlier name, and a null name is ignored.
void register_message_name(UINT msg, const char* name, const char* class_name) {
    if (!name) {
        return;
    }
    if (class_name) {
        names().per_class[{lower(class_name), msg}] = name;
    } else {
        names().general[msg] = name;
    }
}

// Tries the window's class, then the general table, then falls back to the number: an unregistered
// 0x0401 comes out as "0x0401". A handle without a live window skips the class step.
std::string message_name(UINT msg, HWND hwnd) {
    Names& n = names();
    // Names registered for a class below WM_USER are not looked up here, so such messages keep
    // their general name.
    if (msg >= WM_USER) {
        if (Window* w = window_from(hwnd)) {
            auto it = n.per_class.find({lower(w->cls->name), msg});
            if (it != n.per_class.end()) {
                return it->second;
            }
        }
    }
    auto it = n.general.find(msg);
    if (it != n.general.end()) {
        return it->second;
    }
    // Room for "0x", eight digits and the terminator, should the number need more than four
    // digits.
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", msg);
    return buf;
}

bool trace_enabled() {
    return g_trace.enabled();
}

void set_trace(bool on) {
    g_trace.set(on);
}

// Prints whether or not the switch is on, so the caller has to ask trace_enabled first. A dead or
// unknown window shows "-" as its class.
void trace_message(const char* how, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window_from(hwnd);
    const int depth = state().send_depth;
    // The empty string padded to depth * 2 makes the indent: a message sent three levels deep
    // starts six spaces in. lParam is cut to a DWORD, so a pointer shows its low part.
    std::fprintf(stderr, "[msg] %*s%-8s %04X %-10s %-20s wParam=%04X lParam=%08lX\n", depth * 2, "",
                 how, hwnd.value(), w ? w->cls->name.c_str() : "-", message_name(msg, hwnd).c_str(),
                 wParam, static_cast<unsigned long>(static_cast<DWORD>(lParam)));
}

} // namespace corvane::user
