// MessageBox: a modal dialog built in memory, with an icon, the text in a
// static control and push buttons with the standard ids.
//
// The box is measured in the dialog units of the System font, sized to its
// text (wrapped at three fifths of the screen's width) and centred over its
// owner, or over the screen when it has none.
#include <algorithm>
#include <string>
#include <vector>

#include "corvane/dialogs/fatal_box.h"
#include "corvane/user/draw_scope.h"
#include "dlgtemplate.h"
#include "windows.h"

namespace corvane::user {

namespace {

constexpr int kMargin = 8;    // dialog units around the contents
constexpr int kGap = 8;       // between icon and text, text and buttons
constexpr int kButtonCx = 40; // dialog units
constexpr int kButtonCy = 14;
constexpr int kButtonGap = 6;
constexpr WORD kStaticId = 0xFFFF;

struct Button {
    int id;
    const char* text;
};

// The buttons in order from left to right, which is also the order the default button is counted
// in. Unknown types get a single OK, so the list is never empty and MessageBox can rely on `size()
// - 1`.
std::vector<Button> buttons_for(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        return {{IDOK, "OK"}};
    }
}

// Zero means no icon, and MessageBox then leaves out both the icon item and the space for it.
WORD icon_for(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return 32513;
    case MB_ICONQUESTION:
        return 32514;
    case MB_ICONEXCLAMATION:
        return 32515;
    case MB_ICONASTERISK:
        return 32516;
    default:
        return 0;
    }
}

// What box_proc needs to know about its box. It lives on MessageBox's stack, which works because
// the dialog is modal and ends before that call returns.
struct BoxInfo {
    UINT type = 0;
    HWND owner;
    int default_id = IDOK;
    bool has_cancel = false;
};

// Pixels to dialog units, a quarter of the base width each, rounded up so the contents still fit.
// With a base width of 8, 51 pixels are 25.5 units and become 26.
int to_du_x(int px, POINT units) {
    return (px * 4 + units.x - 1) / units.x;
}

// The same for heights, in eighths of the base height: with 16, 21 pixels become 11 units.
int to_du_y(int px, POINT units) {
    return (px * 8 + units.y - 1) / units.y;
}

// The text's size in pixels in the System font, wrapped at `max_width`.
SIZE measure(const std::string& text, int max_width) {
    // The box does not exist yet, so the text is measured on a screen DC.
    const WindowDC dc(HWND(), GetStockObject(SYSTEM_FONT));
    RECT r{0, 0, max_width, 0};
    DrawText(dc.dc(), text.c_str(), -1, &r,
             DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void centre(HWND box, HWND owner) {
    RECT r, over;
    GetWindowRect(box, &r);
    // A hidden or minimized owner gives no useful place to centre over, so the screen is used.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetWindowRect(owner, &over);
    } else {
        over = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    const int w = r.right - r.left, h = r.bottom - r.top;
    int x = over.left + (over.right - over.left - w) / 2;
    int y = over.top + (over.bottom - over.top - h) / 2;
    // Keeps the box on the screen when its owner is near an edge. The inner max stops the upper
    // limit from falling below 0 for a box wider than the screen, which then starts at 0.
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
    y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - h));
    SetWindowPos(box, HWND(), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CALLBACK box_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* info = reinterpret_cast<BoxInfo*>(GetWindowLong(hwnd, DWL_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        info = reinterpret_cast<BoxInfo*>(lParam);
        // Only WM_INITDIALOG brings the pointer, so it is kept in the dialog's own data for later
        // messages.
        SetWindowLong(hwnd, DWL_USER, lParam);
        centre(hwnd, info->owner);
        if (!(info->type & MB_NOFOCUS)) {
            if (HWND def = GetDlgItem(hwnd, info->default_id)) {
                SetFocus(def);
            }
        }
        MessageBeep(info->type & MB_ICONMASK);
        // FALSE tells the dialog manager not to set the focus itself, since it was set above or
        // MB_NOFOCUS asked for none.
        return FALSE;
    }
    case WM_COMMAND: {
        if (!info || HIWORD(lParam) != BN_CLICKED) {
            return FALSE;
        }
        int id = wParam;
        if (id == IDCANCEL && !info->has_cancel) {
            // Esc and Close end a box without Cancel only when OK is its one button.
            if ((info->type & MB_TYPEMASK) != MB_OK) {
                return TRUE;
            }
            id = IDOK;
        }
        // Only a button that is in the box can end it, so a stray IDOK does nothing in a Yes/No
        // box.
        if (GetDlgItem(hwnd, id)) {
            EndDialog(hwnd, id);
        }
        return TRUE;
    }
    case WM_CTLCOLOR:
        // The owner chooses the box's colours, as for its own dialogs.
        if (info && info->owner && IsWindow(info->owner)) {
            // The low word is passed on, while the type becomes CTLCOLOR_MSGBOX so the owner can
            // tell this box from its own controls.
            return static_cast<BOOL>(SendMessage(info->owner, WM_CTLCOLOR, wParam,
                                                 MAKELPARAM(LOWORD(lParam), CTLCOLOR_MSGBOX)));
        }
        return FALSE;
    default:
        return FALSE;
    }
}

struct DisabledWindows {
    std::vector<HWND> list;
};

// Lists only the windows it disables itself, so one that was already disabled is not enabled when
// the box closes.
BOOL CALLBACK disable_one(HWND hwnd, LPARAM lParam) {
    if (IsWindowEnabled(hwnd) && IsWindowVisible(hwnd)) {
        reinterpret_cast<DisabledWindows*>(lParam)->list.push_back(hwnd);
        EnableWindow(hwnd, FALSE);
    }
    return TRUE;
}

} // namespace

} // namespace corvane::user

using namespace corvane::user;

// Measures the text, lays out the box in dialog units, writes it as a dialog template and runs
// that modally. Returns the id of the chosen button, or 0 when the box could not be shown.
int WINAPI MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle) {
    const std::string text = lpszText ? lpszText : "";
    const std::string caption = lpszTitle ? lpszTitle : "Error";
    const POINT units{LOWORD(GetDialogBaseUnits()), HIWORD(GetDialogBaseUnits())};
    const std::vector<Button> buttons = buttons_for(fuStyle);
    const WORD icon = icon_for(fuStyle);

    BoxInfo info;
    info.type = fuStyle;
    info.owner = hwndParent && IsWindow(hwndParent) ? hwndParent : HWND();
    // The style holds the default button's index in its second byte. Asking for the third of two
    // buttons gives min(2, 1) = 1, the last one.
    const std::size_t def = std::min<std::size_t>((fuStyle & MB_DEFMASK) >> 8, buttons.size() - 1);
    info.default_id = buttons[def].id;
    for (const Button& b : buttons) {
        info.has_cancel = info.has_cancel || b.id == IDCANCEL;
    }

    const SIZE text_px = measure(text, GetSystemMetrics(SM_CXSCREEN) * 3 / 5);
    const int icon_cx = icon ? to_du_x(GetSystemMetrics(SM_CXICON), units) : 0;
    const int icon_cy = icon ? to_du_y(GetSystemMetrics(SM_CYICON), units) : 0;
    // Empty text still gets a control of at least one unit.
    const int text_cx = std::max(to_du_x(text_px.cx, units), 1);
    const int text_cy = std::max(to_du_y(text_px.cy, units), to_du_y(1, units));
    // Three buttons take 3 * 40 + 2 * 6 = 132 units, so with a short text the box is 132 + 16 =
    // 148 wide.
    const int row_cx = static_cast<int>(buttons.size()) * kButtonCx +
                       static_cast<int>(buttons.size() - 1) * kButtonGap;
    const int content_cx = (icon ? icon_cx + kGap : 0) + text_cx;
    const int content_cy = std::max(icon_cy, text_cy);
    const int cx = 2 * kMargin + std::max(content_cx, row_cx);
    const int cy = 2 * kMargin + content_cy + kGap + kButtonCy;

    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    if (fuStyle & MB_SYSTEMMODAL) {
        style |= DS_SYSMODAL;
    }
    // The position is left at 0, 0 because box_proc centres the box once its real size is known.
    DialogTemplateWriter t(style, 0, 0, cx, cy, caption);
    if (icon) {
        t.icon_item(kMargin, kMargin + (content_cy - icon_cy) / 2, icon_cx, icon_cy, kStaticId,
                    WS_CHILD | WS_VISIBLE | SS_ICON, icon);
    }
    const int text_x = kMargin + (icon ? icon_cx + kGap : 0);
    t.item(text_x, kMargin + (content_cy - text_cy) / 2, text_cx, text_cy, kStaticId,
           WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT | SS_NOPREFIX, 0x82, text);
    int bx = (cx - row_cx) / 2;
    const int by = kMargin + content_cy + kGap;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        DWORD bstyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        bstyle |= buttons[i].id == info.default_id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (i == 0) {
            // The first button starts a new group, so the arrow keys move among the buttons only.
            bstyle |= WS_GROUP;
        }
        t.item(bx, by, kButtonCx, kButtonCy, buttons[i].id, bstyle, 0x80, buttons[i].text);
        bx += kButtonCx + kButtonGap;
    }

    const auto& bytes = t.bytes();
    // The indirect dialog call takes its template as a global memory handle, so the bytes are
    // copied into a block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (!block) {
        return 0;
    }
    std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(GlobalLock(block)));
    GlobalUnlock(block);

    DisabledWindows disabled;
    // With an owner, the modal dialog disables that window itself; without one, the task's own
    // windows have to be disabled here.
    if ((fuStyle & MB_TASKMODAL) && !info.owner) {
        EnumTaskWindows(GetCurrentTask(), disable_one, reinterpret_cast<LPARAM>(&disabled));
    }
    const int result = DialogBoxIndirectParam(HINSTANCE(), block, info.owner, box_proc,
                                              reinterpret_cast<LPARAM>(&info));
    for (HWND w : disabled.list) {
        // A window may have been destroyed while the box was up.
        if (IsWindow(w)) {
            EnableWindow(w, TRUE);
        }
    }
    GlobalFree(block);
    // A negative result means the dialog failed, which callers of MessageBox see as 0.
    return result < 0 ? 0 : result;
}

void corvane::user::show_fatal_box(const char* text) {
    // The null title makes the caption "Error".
    MessageBox(HWND(), text, nullptr, MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL);
}
