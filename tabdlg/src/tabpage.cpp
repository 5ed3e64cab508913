// The dialog template reader and page control builder.
//
// Templates are the packed 3.x DIALOG layout. Every field is read through a
// cursor bounded by the template's size, so a truncated or malformed template
// fails cleanly: nothing past its end is read and no control is made.
//
// Sections:
//   1. Bounded template walk
//   2. Loading and unloading
//   3. Building and destroying controls
#include "tabpage.h"

#include <cstring>

#include "tabblock.h"

LPCSTR const g_controlClassNames[6] = {"Button",  "Edit",      "Static",
                                       "Listbox", "Scrollbar", "Combobox"};

HFONT g_hPageFont;

// ---------------------------------------------------------------------------
// 1. Bounded template walk
// ---------------------------------------------------------------------------

namespace {

constexpr int kHeaderFixed = 13; // style, item count, x, y, cx, cy
constexpr int kItemFixed = 14;   // x, y, cx, cy, id, style
constexpr BYTE kOrdinalMark = 0xFF;

WORD ReadWord(const BYTE* p) {
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD ReadDword(const BYTE* p) {
    return static_cast<DWORD>(ReadWord(p)) | (static_cast<DWORD>(ReadWord(p + 2)) << 16);
}

// The byte after a NUL-terminated string that starts at p, or null when the
// NUL does not lie before end.
LPBYTE SkipString(LPBYTE p, const BYTE* end) {
    if (p == nullptr || p >= end) {
        return nullptr;
    }
    auto* nul = static_cast<LPBYTE>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
    return nul == nullptr ? nullptr : nul + 1;
}

// One control item, as read from the template.
struct TabItem {
    RECT rc; // x, y, cx, cy in dialog units (left, top, right, bottom)
    WORD wID;
    DWORD dwStyle;
    LPCSTR lpszClass;    // a predefined class name or the name inside the template
    LPBYTE lpText;       // inside the template
    BOOL bOrdinalText;   // the text is 0xFF and a 16-bit ordinal (an icon's name)
    LPBYTE lpCreateData; // the creation-data count byte
};

// Reads the item at p; returns the first byte of the next item, or null when
// the item runs past end or names no known class.
LPBYTE ReadItem(LPBYTE p, const BYTE* end, TabItem* lpItem) {
    if (end - p < kItemFixed + 1) {
        return nullptr;
    }
    lpItem->rc.left = static_cast<SHORT>(ReadWord(p));
    lpItem->rc.top = static_cast<SHORT>(ReadWord(p + 2));
    lpItem->rc.right = static_cast<SHORT>(ReadWord(p + 4));
    lpItem->rc.bottom = static_cast<SHORT>(ReadWord(p + 6));
    lpItem->wID = ReadWord(p + 8);
    lpItem->dwStyle = ReadDword(p + 10);
    LPBYTE q = p + kItemFixed;
    if (*q & 0x80) {
        if (*q > 0x85) {
            return nullptr; // no class of that ordinal
        }
        lpItem->lpszClass = g_controlClassNames[*q & 0x0F];
        q += 1;
    } else {
        lpItem->lpszClass = reinterpret_cast<LPCSTR>(q);
        q = SkipString(q, end);
        if (q == nullptr) {
            return nullptr;
        }
    }
    if (q >= end) {
        return nullptr;
    }
    lpItem->lpText = q;
    lpItem->bOrdinalText = *q == kOrdinalMark;
    if (lpItem->bOrdinalText) {
        if (end - q < 3) {
            return nullptr;
        }
        q += 3;
    } else {
        q = SkipString(q, end);
        if (q == nullptr) {
            return nullptr;
        }
    }
    if (q >= end) {
        return nullptr;
    }
    lpItem->lpCreateData = q;
    if (end - q < 1 + *q) {
        return nullptr;
    }
    return q + 1 + *q;
}

// Walks the header; returns the first item, or null when the header runs past end.
LPBYTE SkipHeader(LPBYTE p, const BYTE* end) {
    if (end - p < kHeaderFixed + 1) {
        return nullptr;
    }
    const DWORD dwStyle = ReadDword(p);
    LPBYTE q = p + kHeaderFixed;
    if (*q == 0) {
        q += 1;
    } else if (*q == kOrdinalMark) {
        if (end - q < 3) {
            return nullptr;
        }
        q += 3;
    } else {
        q = SkipString(q, end);
    }
    q = SkipString(q, end); // class name
    q = SkipString(q, end); // caption
    if (q != nullptr && (dwStyle & DS_SETFONT)) {
        if (end - q < 2) {
            return nullptr;
        }
        q = SkipString(q + 2, end); // point size, face name
    }
    return q;
}

// TRUE when all nItems items from p lie inside the template and are readable.
BOOL ItemsWellFormed(LPBYTE p, const BYTE* end, WORD nItems) {
    TabItem item{};
    for (WORD i = 0; i < nItems; ++i) {
        p = ReadItem(p, end, &item);
        if (p == nullptr) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------------------
// 2. Loading and unloading
// ---------------------------------------------------------------------------

BOOL TabPageLoadTemplate(TabPage FAR* lpPage) {
    HRSRC hRsrc = FindResource(lpPage->hInstance, lpPage->lpszTemplate, RT_DIALOG);
    if (!hRsrc) {
        return FALSE;
    }
    lpPage->hTemplate = LoadResource(lpPage->hInstance, hRsrc);
    if (!lpPage->hTemplate) {
        return FALSE;
    }
    auto* lpBase = static_cast<LPBYTE>(LockResource(lpPage->hTemplate));
    const DWORD cbTemplate = SizeofResource(lpPage->hInstance, hRsrc);
    LPBYTE lpFirst = nullptr;
    if (lpBase != nullptr) {
        lpFirst = SkipHeader(lpBase, lpBase + cbTemplate);
    }
    if (lpFirst == nullptr || !ItemsWellFormed(lpFirst, lpBase + cbTemplate, lpBase[4])) {
        if (lpBase != nullptr) {
            UnlockResource(lpPage->hTemplate);
        }
        FreeResource(lpPage->hTemplate);
        lpPage->hTemplate = nullptr;
        return FALSE;
    }
    lpPage->lphwndControls = nullptr;
    lpPage->nItems = lpBase[4];
    lpPage->lpFirstItem = lpFirst;
    lpPage->lpTemplateEnd = lpBase + cbTemplate;
    return TRUE;
}

BOOL TabPageIsLoaded(const TabPage FAR* lpPage) {
    return lpPage->hTemplate && lpPage->nItems != 0 && lpPage->lpFirstItem != nullptr;
}

BOOL TabPageUnload(TabPage FAR* lpPage) {
    UnlockResource(lpPage->hTemplate);
    const BOOL bReleased = FreeResource(lpPage->hTemplate) == 0;
    TabPageDestroyControls(lpPage);
    lpPage->hTemplate = nullptr;
    lpPage->nItems = 0;
    lpPage->lpFirstItem = nullptr;
    lpPage->lpTemplateEnd = nullptr;
    return bReleased;
}

// ---------------------------------------------------------------------------
// 3. Building and destroying controls
// ---------------------------------------------------------------------------

BOOL TabPageCreateControls(HWND hDlg, WORD nPlaceholderID, TabPage FAR* lpPage) {
    if (!TabPageIsLoaded(lpPage)) {
        return FALSE;
    }
    // Check every item first, so a malformed one leaves no control behind.
    if (!ItemsWellFormed(lpPage->lpFirstItem, lpPage->lpTemplateEnd, lpPage->nItems)) {
        return FALSE;
    }
    HWND hPlaceholder = GetDlgItem(hDlg, nPlaceholderID);
    if (!hPlaceholder) {
        return FALSE;
    }
    RECT rcOrigin;
    GetWindowRect(hPlaceholder, &rcOrigin);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<LPPOINT>(&rcOrigin), 2);

    lpPage->lphwndControls =
        static_cast<HWND FAR*>(TabAllocLocked(static_cast<DWORD>(lpPage->nItems) * sizeof(HWND)));
    if (lpPage->lphwndControls == nullptr) {
        return FALSE;
    }

    HFONT hFont = g_hPageFont;
    if (!hFont) {
        hFont = HFONT(static_cast<WORD>(SendMessage(hDlg, WM_GETFONT, 0, 0)));
    }
    const HINSTANCE hInstance(GetWindowWord(hDlg, GWW_HINSTANCE));

    LPBYTE p = lpPage->lpFirstItem;
    HWND hPrevious = hPlaceholder;
    for (WORD i = 0; i < lpPage->nItems; ++i) {
        TabItem item{};
        p = ReadItem(p, lpPage->lpTemplateEnd, &item);

        // An ordinal text is handed over as its three bytes and a NUL, never
        // as whatever happens to follow it in the template.
        char szOrdinal[4] = {};
        LPCSTR lpszText = reinterpret_cast<LPCSTR>(item.lpText);
        if (item.bOrdinalText) {
            std::memcpy(szOrdinal, item.lpText, 3);
            lpszText = szOrdinal;
        } else {
            // Lasts as long as the template stays loaded: a later build finds
            // the placeholder already there and leaves the text as it is (a
            // second '&', as in "&&", is the text's own).
            char* lpsz = reinterpret_cast<char*>(item.lpText);
            char* amp = std::strchr(lpsz, '&');
            if (amp != nullptr && std::strchr(lpsz, TAB_MNEMONIC_PLACEHOLDER) == nullptr) {
                *amp = TAB_MNEMONIC_PLACEHOLDER;
            }
        }

        RECT rc = item.rc;
        MapDialogRect(hDlg, &rc);
        HWND hCtl = CreateWindow(item.lpszClass, lpszText, item.dwStyle & ~WS_VISIBLE,
                                 rcOrigin.left + rc.left, rcOrigin.top + rc.top, rc.right,
                                 rc.bottom, hDlg, HMENU(item.wID), hInstance, item.lpCreateData);
        if (!hCtl) {
            TabPageDestroyControls(lpPage);
            return FALSE;
        }
        lpPage->lphwndControls[i] = hCtl;
        SetWindowPos(hCtl, hPrevious, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        hPrevious = hCtl;
        if (hFont) {
            SendMessage(hCtl, WM_SETFONT, static_cast<WPARAM>(hFont), 0);
        }
    }
    return TRUE;
}

BOOL TabPageDestroyControls(TabPage FAR* lpPage) {
    if (lpPage->lphwndControls == nullptr) {
        return TRUE;
    }
    for (WORD i = 0; i < lpPage->nItems; ++i) {
        if (lpPage->lphwndControls[i]) {
            DestroyWindow(lpPage->lphwndControls[i]);
        }
    }
    TabFreeLocked(lpPage->lphwndControls);
    lpPage->lphwndControls = nullptr;
    return TRUE;
}
