// What a window carries: its text, its extra words and longs, its properties.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "corvane/kernel/faults.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/handles.h"
#include "corvane/user/menu_bar.h"
#include "corvane/user/window_text.h"
#include "wnd.h"

using namespace corvane::user;

// ---------------------------------------------------------------------------
// Texts, words, longs and properties
// ---------------------------------------------------------------------------

void WINAPI SetWindowText(HWND hwnd, LPCSTR text) {
    Window* w = window_from(hwnd);
    if (!w) {
        return;
    }
    // A null text goes out as an empty string, so the window procedure gets a readable pointer.
    // The text changes only in whatever handles WM_SETTEXT; nothing is stored here.
    send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int WINAPI GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    Window* w = window_from(hwnd);
    if (!w || !buffer || size <= 0) {
        return 0;
    }
    // Terminated before the send, so a procedure that leaves WM_GETTEXT unanswered gives the
    // caller an empty string, not old bytes.
    buffer[0] = 0;
    // The size is capped at 0xFFFF: a caller's 70000 is sent as 65535.
    return static_cast<int>(send(w, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                 reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLength(HWND hwnd) {
    Window* w = window_from(hwnd);
    return w ? static_cast<int>(send(w, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

WORD WINAPI GetWindowWord(HWND hwnd, int offset) {
    Window* w = window_from(hwnd);
    if (!w) {
        return 0;
    }
    switch (offset) {
    case GWW_HINSTANCE:
        return w->instance.value();
    case GWW_HWNDPARENT:
        // For a window without WS_CHILD this is the owner, since GetParent chooses by that style.
        return GetParent(hwnd).value();
    case GWW_ID:
        return w->id;
    default:
        return extra_in_range(w->extra, offset, 2) ? read_word(w->extra, offset) : 0;
    }
}

WORD WINAPI SetWindowWord(HWND hwnd, int offset, WORD value) {
    Window* w = window_from(hwnd);
    if (!w) {
        return 0;
    }
    // Read before the switch changes anything: it is both the answer and the old id that
    // id_changed needs below.
    const WORD old = GetWindowWord(hwnd, offset);
    switch (offset) {
    case GWW_HINSTANCE:
        w->instance = HINSTANCE(value);
        break;
    case GWW_ID:
        w->id = value;
        // The parent indexes its children by id, so it must hear of the change, or GetDlgItem
        // would go on searching by the old id.
        if (w->parent) {
            w->parent->children.id_changed(w, old);
        }
        break;
    case GWW_HWNDPARENT:
        // Only a top-level window takes a new owner here; for a child the call changes nothing and
        // still answers the old value. The owner is the top-level window of the one given, and a
        // window that would own itself gets none.
        if (is_top_level(w)) {
            Window* o = top_level_of(window_from(HWND(value)));
            set_owner(w, o == w ? nullptr : o);
        }
        break;
    default:
        if (!extra_in_range(w->extra, offset, 2)) {
            return 0;
        }
        write_word(w->extra, offset, value);
    }
    return old;
}

LONG_PTR WINAPI GetWindowLong(HWND hwnd, int offset) {
    Window* w = window_from(hwnd);
    if (!w) {
        return 0;
    }
    switch (offset) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exstyle);
    default:
        // The range check covers the four bytes in the window's extra area; the full value, which
        // may be wider, is looked up by offset in extra_longs.
        return extra_in_range(w->extra, offset, 4)
                   ? get_extra_long(w->extra, w->extra_longs, offset)
                   : 0;
    }
}

LONG_PTR WINAPI SetWindowLong(HWND hwnd, int offset, LONG_PTR value) {
    Window* w = window_from(hwnd);
    if (!w) {
        return 0;
    }
    switch (offset) {
    case GWL_WNDPROC: {
        // A null procedure is refused and the present one stays, so 0 here means that nothing
        // changed.
        if (!value) {
            return 0;
        }
        const LONG_PTR old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    }
    case GWL_STYLE: {
        const LONG old = static_cast<LONG>(w->style);
        // Goes through set_style because the parent keeps a list of its visible children, which
        // must follow a change of WS_VISIBLE.
        set_style(w, static_cast<DWORD>(value));
        return old;
    }
    case GWL_EXSTYLE: {
        const LONG old = static_cast<LONG>(w->exstyle);
        w->exstyle = static_cast<DWORD>(value);
        return old;
    }
    default:
        if (!extra_in_range(w->extra, offset, 4)) {
            return 0;
        }
        return set_extra_long(w->extra, w->extra_longs, offset, value);
    }
}

namespace {

// Makes the one form in which names are compared: atom 49152 gives "#49152", and "MyProp" gives
// "myprop". The text "#49152" therefore names the same property as that atom.
std::string prop_key(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    }
    std::string k = name;
    for (char& c : k) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return k;
}

} // namespace

BOOL WINAPI SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = window_from(hwnd);
    if (!w || !name) {
        return FALSE;
    }
    const std::string key = prop_key(name);
    for (auto& p : w->props) {
        if (p.key == key) {
            // An existing property keeps its place and the spelling it was first given; only the
            // handle is replaced, and the old one is not freed.
            p.data = data;
            return TRUE;
        }
    }
    Window::Prop p;
    p.key = key;
    // Either the atom or the text is filled in, and EnumProps tells by the atom which to hand out.
    if (IS_INTRESOURCE(name)) {
        p.atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
    } else {
        p.name = name;
    }
    p.data = data;
    w->props.push_back(std::move(p));
    return TRUE;
}

HANDLE WINAPI GetProp(HWND hwnd, LPCSTR name) {
    Window* w = window_from(hwnd);
    if (!w || !name) {
        return HANDLE();
    }
    const std::string key = prop_key(name);
    for (auto& p : w->props) {
        if (p.key == key) {
            return p.data;
        }
    }
    // A missing property and one stored with a null handle look the same to the caller.
    return HANDLE();
}

HANDLE WINAPI RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = window_from(hwnd);
    if (!w || !name) {
        return HANDLE();
    }
    const std::string key = prop_key(name);
    for (auto it = w->props.begin(); it != w->props.end(); ++it) {
        if (it->key == key) {
            // Copied out first, because the erase destroys the entry. The handle itself is not
            // freed and passes back to the caller.
            const HANDLE h = it->data;
            w->props.erase(it);
            return h;
        }
    }
    return HANDLE();
}

int WINAPI EnumProps(HWND hwnd, PROPENUMPROC proc) {
    Window* w = window_from(hwnd);
    if (!w || !proc) {
        return -1;
    }
    // A copy: the callback may remove the property it is given.
    const std::vector<Window::Prop> props(w->props.rbegin(), w->props.rend());
    // Stays -1 when the window has no properties; otherwise it becomes the callback's last answer.
    int result = -1;
    for (const Window::Prop& p : props) {
        // A text name points into the copy, so it stays readable during the callback even if the
        // property is removed, but not after this function returns.
        const LPCSTR name = p.atom ? MAKEINTATOM(p.atom) : p.name.c_str();
        result = proc(hwnd, name, p.data);
        if (!result) {
            break;
        }
    }
    return result;
}
