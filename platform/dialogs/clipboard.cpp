// The clipboard shared by the application's windows. It holds global blocks by
// format; emptying it frees them.
#include <map>

#include "clipboard.h"
#include "dialogs_state.h"
#include "windows.h"

namespace corvane::user {

namespace {

using Clipboard = ClipboardState;

Clipboard& clipboard() {
    return dialogs_state().clipboard;
}

void free_data(Clipboard& c) {
    for (auto& [format, handle] : c.data) {
        GlobalFree(HGLOBAL(handle));
    }
    c.data.clear();
}

} // namespace

} // namespace corvane::user

using namespace corvane::user;

BOOL WINAPI OpenClipboard(HWND hwnd) {
    Clipboard& c = clipboard();
    if (c.open) {
        return FALSE;
    }
    c.open = true;
    c.opener = hwnd;
    return TRUE;
}

BOOL WINAPI CloseClipboard() {
    Clipboard& c = clipboard();
    if (!c.open) {
        return FALSE;
    }
    c.open = false;
    return TRUE;
}

BOOL WINAPI EmptyClipboard() {
    Clipboard& c = clipboard();
    if (!c.open) {
        return FALSE;
    }
    free_data(c);
    c.owner = c.opener;
    return TRUE;
}

HWND WINAPI GetClipboardOwner() {
    return clipboard().owner;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hData) {
    Clipboard& c = clipboard();
    if (!c.open || !hData) {
        return HANDLE();
    }
    auto it = c.data.find(uFormat);
    if (it != c.data.end() && it->second != hData) {
        GlobalFree(HGLOBAL(it->second));
    }
    c.data[uFormat] = hData;
    return hData;
}

HANDLE WINAPI GetClipboardData(UINT uFormat) {
    Clipboard& c = clipboard();
    if (!c.open) {
        return HANDLE();
    }
    auto it = c.data.find(uFormat);
    return it == c.data.end() ? HANDLE() : it->second;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT uFormat) {
    return clipboard().data.count(uFormat) != 0;
}

int WINAPI CountClipboardFormats() {
    return static_cast<int>(clipboard().data.size());
}

UINT WINAPI EnumClipboardFormats(UINT uFormat) {
    Clipboard& c = clipboard();
    if (!c.open) {
        return 0;
    }
    auto it = uFormat == 0 ? c.data.begin() : c.data.upper_bound(uFormat);
    return it == c.data.end() ? 0 : it->first;
}

namespace corvane::user {

bool clipboard_text(HWND hwnd, std::string& out) {
    out.clear();
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(hwnd)) {
        return false;
    }
    HGLOBAL block(GetClipboardData(CF_TEXT));
    const auto* p = static_cast<const char*>(GlobalLock(block));
    if (p) {
        const DWORD size = GlobalSize(block);
        DWORD n = 0;
        while (n < size && p[n] != '\0') {
            ++n;
        }
        out.assign(p, n);
        GlobalUnlock(block);
    }
    CloseClipboard();
    return p != nullptr;
}

bool set_clipboard_text(HWND hwnd, const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    if (!block) {
        return false;
    }
    auto* p = static_cast<char*>(GlobalLock(block));
    text.copy(p, text.size());
    p[text.size()] = '\0';
    GlobalUnlock(block);
    if (!OpenClipboard(hwnd)) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    return true;
}

} // namespace corvane::user
