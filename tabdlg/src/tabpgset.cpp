// The page set: one tab dialog's pages, built on demand and shown one at a time.
//
// Sections:
//   1. Create, init, destroy
//   2. Adding pages
//   3. Building, the discard pass, showing and hiding
//   4. Selecting
#include "tabpage.h"

#include <string>

#include "tabblock.h"

namespace {

void Notify(TabPageSet FAR* lpSet, WORD wCode) {
    SendMessage(lpSet->hDlg, WM_COMMAND, lpSet->nNotifyID, MAKELPARAM(0, wCode));
}

// Swaps the first `from` of the window's text for `to`; a text without it is
// not written back. Texts of any length are handled whole.
void SwapFirst(HWND hWnd, char from, char to) {
    const int nLength = GetWindowTextLength(hWnd);
    if (nLength <= 0) {
        return;
    }
    std::string text(static_cast<std::size_t>(nLength) + 1, '\0');
    const int nRead = GetWindowText(hWnd, text.data(), nLength + 1);
    text.resize(static_cast<std::size_t>(nRead > 0 ? nRead : 0));
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        return;
    }
    text[at] = to;
    SetWindowText(hWnd, text.c_str());
}

} // namespace

// ---------------------------------------------------------------------------
// 1. Create, init, destroy
// ---------------------------------------------------------------------------

TabPageSet FAR* TabPageSetCreate(WORD nNotifyID, HWND hDlg, WORD nPlaceholderID) {
    auto* lpSet = static_cast<TabPageSet FAR*>(TabAllocLocked(sizeof(TabPageSet)));
    if (lpSet == nullptr) {
        return nullptr;
    }
    lpSet->bOwnBlock = TRUE;
    TabPageSetInit(lpSet, nNotifyID, hDlg, nPlaceholderID);
    return lpSet;
}

void TabPageSetInit(TabPageSet FAR* lpSet, WORD nNotifyID, HWND hDlg, WORD nPlaceholderID) {
    lpSet->nNotifyID = nNotifyID;
    lpSet->hDlg = hDlg;
    lpSet->nPlaceholderID = nPlaceholderID;
    lpSet->nPages = 0;
    lpSet->nLoaded = 0;
    lpSet->nHighMark = 0;
    lpSet->nLowMark = 0;
    lpSet->nCurPageID = -1;
    lpSet->lpPages = nullptr;
}

void TabPageSetDestroy(TabPageSet FAR* lpSet) {
    if (lpSet->lpPages != nullptr) {
        for (int i = 0; i < lpSet->nPages; ++i) {
            TabPageUnload(&lpSet->lpPages[i]);
        }
        TabFreeLocked(lpSet->lpPages);
        lpSet->lpPages = nullptr;
        lpSet->nPages = 0;
    }
    if (lpSet->bOwnBlock) {
        TabFreeLocked(lpSet);
    }
}

// ---------------------------------------------------------------------------
// 2. Adding pages
// ---------------------------------------------------------------------------

namespace {

// Room for one more record; FALSE leaves the records held as they were.
BOOL GrowPages(TabPageSet FAR* lpSet) {
    const DWORD cbNew = static_cast<DWORD>(lpSet->nPages + 1) * sizeof(TabPage);
    if (lpSet->lpPages == nullptr) {
        lpSet->lpPages = static_cast<TabPage FAR*>(TabAllocLocked(cbNew));
        return lpSet->lpPages != nullptr;
    }
    HGLOBAL hBlock = GlobalHandle(lpSet->lpPages);
    GlobalUnlock(hBlock);
    HGLOBAL hNew = GlobalReAlloc(hBlock, cbNew, GMEM_MOVEABLE | GMEM_ZEROINIT);
    auto* lpPages = static_cast<TabPage FAR*>(GlobalLock(hNew ? hNew : hBlock));
    if (lpPages != nullptr) {
        lpSet->lpPages = lpPages;
    }
    return hNew && lpPages != nullptr;
}

} // namespace

int TabPageSetAdd(TabPageSet FAR* lpSet, TabPage FAR* lpPage) {
    if (!TabPageLoadTemplate(lpPage)) {
        return 0;
    }
    // A page that is not taken gives back what it got: controls and template.
    if (lpPage->wFlags & TPF_CREATENOW) {
        if (!TabPageSetEnsureControls(lpSet, lpPage)) {
            TabPageUnload(lpPage);
            return 0;
        }
    }
    if (!GrowPages(lpSet)) {
        if (lpPage->lphwndControls != nullptr) {
            --lpSet->nLoaded;
        }
        TabPageUnload(lpPage);
        return 0;
    }
    lpSet->lpPages[lpSet->nPages] = *lpPage;
    ++lpSet->nPages;
    return lpSet->nPages;
}

// ---------------------------------------------------------------------------
// 3. Building, the discard pass, showing and hiding
// ---------------------------------------------------------------------------

BOOL TabPageSetEnsureControls(TabPageSet FAR* lpSet, TabPage FAR* lpPage) {
    if (lpPage->lphwndControls == nullptr) {
        if (!TabPageCreateControls(lpSet->hDlg, lpSet->nPlaceholderID, lpPage)) {
            return FALSE;
        }
        ++lpSet->nLoaded;
        Notify(lpSet, TPN_CONTROLSCREATED);
    }
    if (lpSet->nHighMark <= 0 || lpSet->nLowMark <= 0 || lpSet->nHighMark < lpSet->nLowMark ||
        lpSet->nLoaded <= lpSet->nHighMark) {
        return TRUE;
    }
    // Oldest added first; never the current page.
    for (int i = 0; i < lpSet->nPages; ++i) {
        TabPage FAR* lpOld = &lpSet->lpPages[i];
        if (lpOld->nPageID == lpSet->nCurPageID || !(lpOld->wFlags & TPF_DISCARDABLE) ||
            lpOld->lphwndControls == nullptr) {
            continue;
        }
        Notify(lpSet, TPN_CONTROLSDESTROYING);
        TabPageDestroyControls(lpOld);
        --lpSet->nLoaded;
        if (lpSet->nLoaded <= lpSet->nLowMark) {
            break;
        }
    }
    return TRUE;
}

BOOL TabPageShow(TabPage FAR* lpPage, BOOL bShow) {
    if (!TabPageIsLoaded(lpPage) || lpPage->lphwndControls == nullptr) {
        return FALSE;
    }
    for (WORD i = 0; i < lpPage->nItems; ++i) {
        HWND hCtl = lpPage->lphwndControls[i];
        if (bShow) {
            EnableWindow(hCtl, TRUE);
            ShowWindow(hCtl, SW_SHOW);
            SwapFirst(hCtl, TAB_MNEMONIC_PLACEHOLDER, '&');
        } else {
            ShowWindow(hCtl, SW_HIDE);
            EnableWindow(hCtl, FALSE);
            SwapFirst(hCtl, '&', TAB_MNEMONIC_PLACEHOLDER);
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// 4. Selecting
// ---------------------------------------------------------------------------

TabPage FAR* TabPageSetFind(TabPageSet FAR* lpSet, int nPageID) {
    for (int i = 0; i < lpSet->nPages; ++i) {
        if (lpSet->lpPages[i].nPageID == nPageID) {
            return &lpSet->lpPages[i];
        }
    }
    return nullptr;
}

BOOL TabPageSetSelect(TabPageSet FAR* lpSet, int nPageID) {
    if (nPageID == lpSet->nCurPageID) {
        return TRUE;
    }
    // A current identifier without a record (a tab without a page) has
    // nothing to hide; the new page is shown all the same.
    if (lpSet->nCurPageID != -1) {
        if (TabPage FAR* lpOld = TabPageSetFind(lpSet, lpSet->nCurPageID)) {
            TabPageShow(lpOld, FALSE);
        }
    }
    lpSet->nCurPageID = static_cast<SHORT>(nPageID);
    TabPage FAR* lpNew = TabPageSetFind(lpSet, nPageID);
    if (lpNew == nullptr) {
        return FALSE;
    }
    if (!TabPageSetEnsureControls(lpSet, lpNew)) {
        return FALSE;
    }
    TabPageShow(lpNew, TRUE);
    return TRUE;
}
