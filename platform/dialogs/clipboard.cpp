// The clipboard shared by the application's windows. It holds global blocks by
// format; emptying it frees them. Its text is shared with the desktop's other
// programs: what is set here is offered when the clipboard closes, and text
// copied elsewhere replaces the contents when the clipboard is next looked at.
#include <map>

#include "clipboard.h"
#include "dialogs_state.h"
#include "corvane/user/desktop.h"
#include "windows.h"

namespace corvane::user {

namespace {

using Clipboard = ClipboardState;

// One state serves all the functions here. Its `open` flag guards the contents: emptying, setting,
// getting and enumerating are refused while it is false.
Clipboard& clipboard() {
    return dialogs_state().clipboard;
}

// Also clears the map, so that no freed handle can be handed out. The owner is left for the caller
// to set.
void free_data(Clipboard& c) {
    for (auto& [format, handle] : c.data) {
        GlobalFree(HGLOBAL(handle));
    }
    c.data.clear();
}

// A text block's characters up to its terminating zero (or its end).
std::string text_of(HGLOBAL block) {
    std::string out;
    if (const auto* p = static_cast<const char*>(GlobalLock(block))) {
        const DWORD size = GlobalSize(block);
        DWORD n = 0;
        // The size limit matters for a block without a terminating zero.
        while (n < size && p[n] != '\0') {
            ++n;
        }
        out.assign(p, n);
        GlobalUnlock(block);
    }
    return out;
}

HGLOBAL text_block(const std::string& text) {
    // One byte more for the terminating zero: "abc" needs 4.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
    if (auto* p = static_cast<char*>(GlobalLock(block))) {
        text.copy(p, text.size());
        p[text.size()] = '\0';
        GlobalUnlock(block);
    }
    return block;
}

// Text copied on the desktop since it last saw ours takes the clipboard over.
void take_desktop_text(Clipboard& c) {
    std::string text;
    if (!take_desktop_clipboard(text)) {
        return;
    }
    // The new block is made before the old data is freed, so a failed allocation leaves the
    // contents as they were.
    if (HGLOBAL block = text_block(text)) {
        free_data(c);
        // The text came from outside, so none of the application's windows owns it.
        c.owner = HWND();
        c.data[CF_TEXT] = block;
    }
}

} // namespace

} // namespace corvane::user

using namespace corvane::user;

BOOL WINAPI OpenClipboard(HWND hwnd) {
    Clipboard& c = clipboard();
    // A second open fails even for the window that already has the clipboard open.
    if (c.open) {
        return FALSE;
    }
    c.open = true;
    c.opener = hwnd;
    // Both flags describe one open period and tell CloseClipboard what to pass on.
    c.text_set = false;
    c.changed = false;
    take_desktop_text(c);
    return TRUE;
}

BOOL WINAPI CloseClipboard() {
    Clipboard& c = clipboard();
    if (!c.open) {
        return FALSE;
    }
    // Cleared before the viewer is told, so that it can open the clipboard while handling
    // WM_DRAWCLIPBOARD.
    c.open = false;
    if (c.text_set) {
        // The text may be gone again if EmptyClipboard was called after it was set.
        if (auto it = c.data.find(CF_TEXT); it != c.data.end()) {
            offer_desktop_clipboard(text_of(HGLOBAL(it->second)));
        }
    }
    if (c.changed && c.viewer) {
        SendMessage(c.viewer, WM_DRAWCLIPBOARD, 0, 0);
    }
    return TRUE;
}

BOOL WINAPI EmptyClipboard() {
    Clipboard& c = clipboard();
    if (!c.open) {
        return FALSE;
    }
    free_data(c);
    c.owner = c.opener;
    c.changed = true;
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
    // Setting the same handle again must not free it, since it is the block about to be stored.
    if (it != c.data.end() && it->second != hData) {
        GlobalFree(HGLOBAL(it->second));
    }
    // From here on the block belongs to the clipboard, which frees it when it is replaced or
    // emptied; the caller must not.
    c.data[uFormat] = hData;
    c.text_set = c.text_set || uFormat == CF_TEXT;
    c.changed = true;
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
    Clipboard& c = clipboard();
    // Desktop text is taken only while the clipboard is closed, so the contents do not change
    // under a window that has it open.
    if (!c.open) {
        take_desktop_text(c);
    }
    return c.data.count(uFormat) != 0;
}

int WINAPI CountClipboardFormats() {
    Clipboard& c = clipboard();
    if (!c.open) {
        take_desktop_text(c);
    }
    return static_cast<int>(c.data.size());
}

UINT WINAPI EnumClipboardFormats(UINT uFormat) {
    Clipboard& c = clipboard();
    if (!c.open) {
        return 0;
    }
    // Finds the next higher format, even if `uFormat` itself is not there. With formats 1 and 8,
    // the calls give 0 to 1, 1 to 8, and 8 to 0, which ends the list.
    auto it = uFormat == 0 ? c.data.begin() : c.data.upper_bound(uFormat);
    return it == c.data.end() ? 0 : it->first;
}

UINT WINAPI RegisterClipboardFormat(LPCSTR name) {
    return RegisterWindowMessage(name);
}

HWND WINAPI SetClipboardViewer(HWND hwnd) {
    Clipboard& c = clipboard();
    if (!IsWindow(hwnd)) {
        return HWND();
    }
    // The new viewer has to keep this handle and pass clipboard messages on to it; the chain
    // beyond the first window is not stored here.
    const HWND next = c.viewer;
    c.viewer = hwnd;
    // Sent at once so that the new viewer can show the present contents.
    SendMessage(hwnd, WM_DRAWCLIPBOARD, 0, 0);
    return next;
}

HWND WINAPI GetClipboardViewer() {
    return clipboard().viewer;
}

BOOL WINAPI ChangeClipboardChain(HWND remove, HWND next) {
    Clipboard& c = clipboard();
    if (!remove) {
        return FALSE;
    }
    if (c.viewer == remove) {
        c.viewer = next;
    } else if (c.viewer) {
        // A window further down the chain can be unlinked only by the viewers themselves, so the
        // first one is told and has to pass it on.
        SendMessage(c.viewer, WM_CHANGECBCHAIN, static_cast<WPARAM>(static_cast<WORD>(remove)),
                    MAKELPARAM(static_cast<WORD>(next), 0));
    }
    return TRUE;
}

namespace corvane::user {

bool clipboard_text(HWND hwnd, std::string& out) {
    out.clear();
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(hwnd)) {
        return false;
    }
    HGLOBAL block(GetClipboardData(CF_TEXT));
    // Tells an unreadable block from an empty text: text_of gives an empty string for both, but
    // only the second returns true.
    const bool readable = GlobalLock(block) != nullptr;
    if (readable) {
        GlobalUnlock(block);
        out = text_of(block);
    }
    CloseClipboard();
    return readable;
}

bool set_clipboard_text(HWND hwnd, const std::string& text) {
    // Built before opening, so that a failure leaves the clipboard untouched.
    HGLOBAL block = text_block(text);
    if (!block) {
        return false;
    }
    if (!OpenClipboard(hwnd)) {
        // The block has not been handed over yet, so it is still ours to free.
        GlobalFree(block);
        return false;
    }
    // Must follow the open: it frees the old formats and makes `hwnd` the owner. The close below
    // then offers the text to the desktop and tells the viewer.
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    return true;
}

} // namespace corvane::user
