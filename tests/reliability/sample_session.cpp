/*
 * Runs the sample application inside the test process and lets scripts drive it. A GoogleTest
 * environment starts the application and sets a keyboard hook before the tests run. While play
 * pumps messages, the hook records the active tab dialog at each Esc press, before the dialog can
 * act on it, into one shared look. That look stays until the next such Esc or until forget_look,
 * so a test that must not see an older one clears it first.
 */
#include "sample_session.h"

#include <gtest/gtest.h>

#include "corvane/kernel/module.h"
#include "corvane/user/platform.h"
#include "corvane/script/script.h"
#include "corvane/user/state.h"

namespace reliability {

const char* const kModalItem = "Dialog/Bring Up Modal Corvane Dialog...";
const char* const kVerticalItem = "Dialog/Bring Up Vertical-Style Corvane Dialog";
const char* const kSquareItem = "Dialog/Bring Up Corvane Square Tab Dialog";
const char* const kModelessItem = "Dialog/Bring Up Modeless Corvane Dialog";

namespace {

DialogLook g_look;
HHOOK g_hook;

DialogLook look_at(CTabDialog* dlg) {
    DialogLook look;
    look.seen = true;
    look.tabs = dlg->GetTabCount();
    look.current = dlg->m_nCurTab;
    if (CWnd* edit = dlg->GetDlgItem(IDC_EDIT_NODIGIT)) {
        look.edit_length = edit->GetWindowTextLength();
    }
    // The counts nest: a page is counted as built only when it is in the set and has its control
    // array, so built <= pages <= tabs.
    for (int tab = 0; tab < look.tabs; ++tab) {
        TabPage* page = dlg->m_pPageSet ? TabPageSetFind(dlg->m_pPageSet, tab) : nullptr;
        if (page) {
            ++look.pages;
            if (page->lphwndControls) {
                ++look.built;
            }
        }
    }
    if (dlg->m_pTabBitmaps) {
        for (int i = 0; i < dlg->m_pTabBitmaps->GetSize(); ++i) {
            if (dlg->m_pTabBitmaps->GetAt(i) == 0) {
                ++look.missing_bitmaps;
            }
        }
    }
    look.all_fonts = dlg->m_pTabFont && dlg->m_pSelFont && dlg->m_pPageFont;
    look.title_window = dlg->m_pTitleWnd != nullptr;
    return look;
}

// Installed after the library's hook, so it sees each key first.
LRESULT CALLBACK LookHook(int code, WPARAM wParam, LPARAM lParam) {
    // Bit 31 of lParam is clear on a press and set on a release. Without this test the release of
    // Esc could replace the look with that of another dialog active by then.
    const bool key_down = (static_cast<DWORD>(lParam) & 0x80000000u) == 0;
    if (code == HC_ACTION && wParam == VK_ESCAPE && key_down) {
        void* object = nullptr;
        // The map is keyed by the window handle as a WORD. Esc in a window that is not in it
        // leaves the earlier look in place.
        if (HWND active = GetActiveWindow();
            active && g_tabDialogMap.Lookup(static_cast<WORD>(active), object)) {
            g_look = look_at(static_cast<CTabDialog*>(object));
        }
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

class SampleEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(start_application("reliability_sample_tests"));
        g_hook = SetWindowsHookEx(WH_KEYBOARD, LookHook, AfxGetInstanceHandle(), GetCurrentTask());
        ASSERT_TRUE(g_hook);
    }
    // Undoes the start in reverse: the hook goes first, and the platform stops last because the
    // calls before it still use it.
    void TearDown() override {
        UnhookWindowsHookEx(g_hook);
        AfxGetMainWnd()->DestroyWindow();
        AfxGetApp()->ExitInstance();
        corvane::user::platform_stop(0);
    }
};

// Initializing this constant registers the environment before main runs the tests; GoogleTest then
// owns the object and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SampleEnvironment);

} // namespace

bool play(const std::string& script) {
    corvane::user::load_script(script, "reliability");
    // The script's end posts WM_QUIT, which ends this loop (and any modal
    // loop the script left open, which the caller then finds).
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !corvane::user::script_failed();
}

const DialogLook& last_look() {
    return g_look;
}

void forget_look() {
    g_look = DialogLook{};
}

// FindWindow would return the same window again if it refused to close, so the -1 also keeps this
// loop from running forever. Running until idle lets work left by the cancel finish before
// IsWindow asks.
int close_tab_dialogs() {
    int n = 0;
    while (HWND dlg = FindWindow(nullptr, "Corvane Dialog")) {
        SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        corvane::user::run_until_idle();
        if (IsWindow(dlg)) {
            return -1;
        }
        ++n;
    }
    return n;
}

} // namespace reliability
