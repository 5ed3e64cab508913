// Message boxes: their buttons, default button and keys, caption, icon,
// placement and text wrapping; with and without an owner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs_harness.h"

using namespace dialogs_test;

namespace {

std::vector<std::function<void(HWND box)>> g_steps;

LRESULT CALLBACK owner_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !g_steps.empty()) {
        auto step = g_steps.front();
        g_steps.erase(g_steps.begin());
        step(HWND(LOWORD(lParam)));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

struct BoxView {
    std::vector<std::pair<int, std::string>> buttons;
    int default_id = 0;
    int focus_id = 0;
    std::string text;
    std::string caption;
    bool has_icon = false;
    RECT rect{};
    RECT text_rect{};
};

BoxView look_at(HWND box) {
    BoxView v;
    v.caption = text_of(box);
    GetWindowRect(box, &v.rect);
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassName(c, cls, sizeof cls);
        if (std::string(cls) == "Button") {
            v.buttons.emplace_back(GetDlgCtrlID(c), text_of(c));
            if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
                v.default_id = GetDlgCtrlID(c);
            }
        } else if ((GetWindowLong(c, GWL_STYLE) & 0x0F) == SS_ICON) {
            v.has_icon = SendMessage(c, STM_GETICON, 0, 0) != 0;
        } else {
            v.text = text_of(c);
            GetWindowRect(c, &v.text_rect);
        }
    }
    v.focus_id = GetDlgCtrlID(GetFocus());
    return v;
}

class MessageBoxTest : public Platform {
protected:
    HWND owner() {
        WNDCLASS wc{};
        wc.lpfnWndProc = owner_proc;
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
        wc.lpszClassName = "BoxOwner";
        RegisterClass(&wc);
        HWND w = CreateWindow("BoxOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 30, 560,
                              400, HWND(), HMENU(), HINSTANCE(), nullptr);
        SetActiveWindow(w);
        return w;
    }
};

using Buttons = std::vector<std::pair<int, std::string>>;

} // namespace

TEST_F(MessageBoxTest, ButtonsDefaultsAndKeys) {
    struct Case {
        UINT type;
        Buttons buttons;
        int default_id;
        int esc_result; // 0: Esc leaves the box open
    };
    const Case cases[] = {
        {MB_OK, {{IDOK, "OK"}}, IDOK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, IDCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
         {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}},
         IDIGNORE,
         0},
        {MB_YESNOCANCEL, {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}, IDYES, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, {{IDYES, "&Yes"}, {IDNO, "&No"}}, IDNO, 0},
        {MB_RETRYCANCEL, {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}, IDRETRY, IDCANCEL},
    };
    HWND w = owner();
    for (const Case& c : cases) {
        BoxView seen;
        bool esc_left_it_open = false;
        g_steps = {[&](HWND box) {
                       seen = look_at(box);
                       key(VK_ESCAPE);
                   },
                   [&](HWND) {
                       esc_left_it_open = true;
                       key(VK_RETURN);
                   }};
        const int result = MessageBox(w, "Text", "Caption", c.type);
        EXPECT_EQ(seen.buttons, c.buttons) << c.type;
        EXPECT_EQ(seen.default_id, c.default_id) << c.type;
        EXPECT_EQ(seen.focus_id, c.default_id) << c.type;
        if (c.esc_result) {
            EXPECT_FALSE(esc_left_it_open) << c.type;
            EXPECT_EQ(result, c.esc_result) << c.type;
        } else {
            EXPECT_TRUE(esc_left_it_open) << c.type;
            EXPECT_EQ(result, c.default_id) << c.type << ": Enter takes the default";
        }
        EXPECT_TRUE(IsWindowEnabled(w));
    }
}

TEST_F(MessageBoxTest, MnemonicsChooseWithAndWithoutAlt) {
    HWND w = owner();
    g_steps = {[](HWND) { key('R', Alt); }};
    EXPECT_EQ(MessageBox(w, "Retry?", "Caption", MB_ABORTRETRYIGNORE), IDRETRY);
    g_steps = {[](HWND) { key('I'); }};
    EXPECT_EQ(MessageBox(w, "Ignore?", "Caption", MB_ABORTRETRYIGNORE), IDIGNORE);
}

TEST_F(MessageBoxTest, CentredOverItsOwnerWithWrappedText) {
    HWND w = owner();
    BoxView seen;
    bool owner_disabled = false;
    const std::string text =
        "This text is long enough to be wrapped over several lines of the box, since the box "
        "grows no wider than three fifths of the screen.";
    g_steps = {[&](HWND box) {
        seen = look_at(box);
        owner_disabled = !IsWindowEnabled(w);
        key(VK_RETURN);
    }};
    const unsigned beeps = corvane::user::beep_count();
    EXPECT_EQ(MessageBox(w, text.c_str(), nullptr, MB_OK | MB_ICONHAND), IDOK);
    EXPECT_EQ(seen.caption, "Error") << "a null caption";
    EXPECT_EQ(seen.text, text);
    EXPECT_TRUE(seen.has_icon);
    EXPECT_TRUE(owner_disabled);
    EXPECT_EQ(corvane::user::beep_count() - beeps, 1u) << "the icon's sound";
    RECT wr;
    GetWindowRect(w, &wr);
    EXPECT_NEAR((seen.rect.left + seen.rect.right) / 2, (wr.left + wr.right) / 2, 1);
    EXPECT_NEAR((seen.rect.top + seen.rect.bottom) / 2, (wr.top + wr.bottom) / 2, 1);
    EXPECT_LE(seen.rect.right - seen.rect.left, GetSystemMetrics(SM_CXSCREEN) * 3 / 5 + 100);
    TEXTMETRIC tm{};
    HDC dc = GetDC(HWND());
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(HWND(), dc);
    EXPECT_GE(seen.text_rect.bottom - seen.text_rect.top, 2 * tm.tmHeight) << "wrapped";
}

namespace {

std::string g_caption_seen;
RECT g_box_rect_seen;
HHOOK g_filter;

// A message filter hook sees the box's messages even when it has no owner to tell.
LRESULT CALLBACK filter_hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && m && m->hwnd) {
        HWND top = m->hwnd;
        while (GetWindowLong(top, GWL_STYLE) & WS_CHILD) {
            top = GetParent(top);
        }
        g_caption_seen = text_of(top);
        GetWindowRect(top, &g_box_rect_seen);
    }
    return CallNextHookEx(g_filter, code, wParam, lParam);
}

} // namespace

TEST_F(MessageBoxTest, WorksBeforeAnyWindowExists) {
    EXPECT_EQ(corvane::user::user_counts().windows, 0u);
    g_filter = SetWindowsHookEx(WH_MSGFILTER, filter_hook, HINSTANCE(), GetCurrentTask());
    key(VK_RETURN);
    EXPECT_EQ(MessageBox(HWND(), "No window yet", "Alone", MB_OKCANCEL), IDOK);
    UnhookWindowsHookEx(g_filter);
    EXPECT_EQ(g_caption_seen, "Alone");
    EXPECT_NEAR((g_box_rect_seen.left + g_box_rect_seen.right) / 2,
                GetSystemMetrics(SM_CXSCREEN) / 2, 1)
        << "centred on the screen";
    EXPECT_EQ(corvane::user::user_counts().windows, 0u);
}
