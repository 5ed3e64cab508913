// Library start-up and the keyboard hook.
//
// The hook sees every key press of the application's task inside message
// retrieval, before any window does. In the active tab dialog it turns
// Ctrl+Tab and Ctrl+Shift+Tab into the next and previous tab, Esc into the
// dialog's cancel, and, while the focus title window has the focus, the arrow
// keys and the first letters of the captions into tab selections. A key it
// acts on is consumed; every other key is passed on unchanged.
#include "tabdlg.h"

HHOOK g_hTabKeyHook;

namespace {

BOOL KeyDown(int nVirtKey) {
    return (GetKeyState(nVirtKey) & 0x1000) != 0;
}

constexpr DWORD kAltHeld = 0x20000000;
constexpr DWORD kWasDown = 0x40000000;
constexpr DWORD kReleased = 0x80000000;

LRESULT PassOn(int nCode, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(g_hTabKeyHook, nCode, wParam, lParam);
}

} // namespace

LRESULT CALLBACK TabKeyHook(int nCode, WPARAM wParam, LPARAM lParam) {
    HWND hActive = GetActiveWindow();
    if (!hActive) {
        return PassOn(nCode, wParam, lParam);
    }
    void* pEntry = nullptr;
    if (!g_tabDialogMap.Lookup(static_cast<WORD>(hActive), pEntry)) {
        return PassOn(nCode, wParam, lParam);
    }
    auto* pDlg = static_cast<CTabDialog*>(pEntry);
    const DWORD dwFlags = static_cast<DWORD>(lParam);
    // A key that a loop only peeks at (HC_NOREMOVE) comes again with
    // HC_ACTION when it is taken from the queue; only that one is acted on.
    if (nCode != HC_ACTION || wParam < 8 || wParam > 99 || (dwFlags & (kReleased | kWasDown))) {
        return PassOn(nCode, wParam, lParam);
    }
    // From here on pDlg is not touched after the call that acts on the key:
    // that call may have destroyed the dialog.
    if (wParam == VK_ESCAPE) {
        pDlg->OnCancel();
        return 1;
    }
    if (wParam == VK_TAB) {
        if (KeyDown(VK_CONTROL) && KeyDown(VK_SHIFT)) {
            pDlg->PrevTab();
            return 1;
        }
        if (KeyDown(VK_CONTROL)) {
            pDlg->NextTab();
            return 1;
        }
        return PassOn(nCode, wParam, lParam);
    }
    if ((dwFlags & kAltHeld) || KeyDown(VK_CONTROL) || !pDlg->m_bTitleFocus) {
        return PassOn(nCode, wParam, lParam);
    }
    if (wParam == VK_RIGHT || wParam == VK_DOWN) {
        pDlg->NextTab();
        return 1;
    }
    if (wParam == VK_LEFT || wParam == VK_UP) {
        pDlg->PrevTab();
        return 1;
    }
    // First letters: from the tab after the current one, wrapping, the current one last.
    const int nTabs = pDlg->GetTabCount();
    int i = pDlg->m_nCurTab;
    for (int n = 0; n < nTabs; ++n) {
        if (++i >= nTabs) {
            i = 0;
        }
        const CString* pCaption = pDlg->GetCaption(i);
        const int c = pCaption != nullptr && !pCaption->IsEmpty()
                          ? static_cast<signed char>(pCaption->GetAt(0))
                          : 0;
        const int nKey = wParam;
        if (c - nKey == 32 || c == nKey) {
            pDlg->m_nPrevTab = pDlg->m_nCurTab;
            pDlg->m_nCurTab = i;
            pDlg->SelectTab(TAB_KEYBOARD_SELECT, CPoint(0, 0));
            return 1;
        }
    }
    return PassOn(nCode, wParam, lParam);
}

void TabLibInit() {
    g_hTabKeyHook =
        SetWindowsHookEx(WH_KEYBOARD, TabKeyHook, AfxGetInstanceHandle(), GetCurrentTask());
    if (!g_hTabKeyHook) {
        MessageBox(nullptr, "TabKey Hook Failed Init", "Corvane", MB_OK);
    }
    g_strTitleClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
}

void TabLibTerm() {
    UnhookWindowsHookEx(g_hTabKeyHook);
}
