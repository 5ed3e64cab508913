// The Button class: push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons.
//
// Sections: state and types; painting (push, check and radio, group, owner
// draw); the window procedure; clicks and registration.
//
// A press is tracked from the mouse going down inside until it comes up (or
// from Space down until Space up): while the mouse is inside the pushed look
// shows; a release inside clicks. A click toggles auto check boxes, checks an
// auto radio button and clears the others of its group, then tells the parent
// BN_CLICKED. The parent may destroy the button from that notification.
#include <string>

#include "button.h"
#include "control_base.h"
#include "control_common.h"
#include "corvane/dialogs/control_look.h"
#include "corvane/user/window_text.h"
#include "dialog.h"
#include "windows.h"

namespace corvane::user {

namespace {

// Turns mouse, keyboard and BM_ messages into changes of a small per-window state, and draws the
// button from that state. Messages arrive in button_message, which updates the ButtonData held in
// g_buttons; set_pushed repaints at once, and a finished press goes on to button_click, which
// changes the check and then notifies the parent. The kind of button is not stored: type_of reads
// it from the window style at each use, so a BM_SETSTYLE takes effect immediately. Sending
// messages or moving the focus can destroy the window, so a ButtonData reference must not be
// relied on afterwards.
struct ButtonData {
    WORD state = 0; // BST_* bits: check in the low two, pushed, focus
    HFONT font;
    // Recorded once at creation, because BM_SETSTYLE can change the type bits of the style later.
    bool initial_default = false;
    // Stays true while the pointer is dragged outside and the pushed look is off; WM_MOUSEMOVE
    // needs it to push the button again when the pointer returns.
    bool mouse_down = false;
    // Lets WM_KEYUP click only if Space also went down here. Losing the focus clears it, so a late
    // release does nothing.
    bool space_down = false;
};

// A lookup gives null for a window that is not a button, and several functions use that as their
// test.
ControlTable<ButtonData> g_buttons;

// The low four bits are one number, not flags, so types are compared for equality. BS_LEFTTEXT
// lies above them: a style ending in 0x23 is still type 3, BS_AUTOCHECKBOX.
UINT type_of(HWND hwnd) {
    return static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F);
}

bool is_check_type(UINT t) {
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

bool is_radio_type(UINT t) {
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// Owner-drawn buttons are not counted here, so they take no part in the default frame handling;
// dialog_code adds them by itself.
bool is_push_type(UINT t) {
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON;
}

// Changes the pushed bit alone, leaving check and focus as they are. An unchanged state causes no
// repaint, so mouse moves that stay on one side of the edge cost nothing.
void set_pushed(HWND hwnd, ButtonData& b, bool pushed) {
    const WORD state = pushed ? (b.state | BST_PUSHED) : (b.state & ~BST_PUSHED);
    if (state != b.state) {
        b.state = state;
        InvalidateRect(hwnd, nullptr, FALSE);
        // Paints now instead of waiting for WM_PAINT, so a short press is still seen. The state
        // has to be stored first, since paint reads it.
        UpdateWindow(hwnd);
    }
}

// Clears the other radio buttons of the group `hwnd` belongs to.
void clear_group(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    HWND start = hwnd;
    // Walks back to the sibling that opens the group, which may be `hwnd` itself, or to the first
    // sibling if none has WS_GROUP.
    while (!(GetWindowLong(start, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev) {
            break;
        }
        start = prev;
    }
    // Goes forward until the next WS_GROUP. With siblings A (WS_GROUP), B, C, D (WS_GROUP), a
    // click on C starts at A, clears A and B, and stops at D.
    for (HWND c = start; c && GetParent(c) == parent; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != start && (GetWindowLong(c, GWL_STYLE) & WS_GROUP)) {
            break;
        }
        // The table lookup must come before the type test: in other control classes the low style
        // bits mean something else and could look like a radio type.
        if (c != hwnd && g_buttons.get(c) && is_radio_type(type_of(c)) &&
            SendMessage(c, BM_GETCHECK, 0, 0)) {
            SendMessage(c, BM_SETCHECK, 0, 0);
        }
    }
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void paint_focus(HDC dc, const std::string& text, RECT area, unsigned format) {
    RECT r = area;
    // Measures with the same format the text is drawn with, so the box fits the text.
    DrawText(dc, text.c_str(), -1, &r, format | DT_CALCRECT);
    // DT_CALCRECT keeps the left and top; place the measured box as the text is drawn.
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (format & DT_CENTER) {
        // A text 40 wide in an area from 0 to 100 gets left = 30 and right = 70; the inflation
        // below makes that 29 to 71.
        r.left = area.left + (area.right - area.left - w) / 2;
    }
    if (format & DT_VCENTER) {
        r.top = area.top + (area.bottom - area.top - h) / 2;
    }
    r.right = r.left + w;
    r.bottom = r.top + h;
    InflateRect(&r, 1, 1);
    // Keeps the enlarged box inside the area when the text fills it or is too long.
    IntersectRect(&r, &r, &area);
    DrawFocusRect(dc, &r);
}

void paint_push(HWND hwnd, HDC dc, const ButtonData& b, const RECT& client) {
    const ControlLook& look = control_look(hwnd);
    const bool enabled = IsWindowEnabled(hwnd);
    const bool pushed = b.state & BST_PUSHED;
    ButtonFace face;
    face.pressed = pushed;
    face.is_default = type_of(hwnd) == BS_DEFPUSHBUTTON;
    face.enabled = enabled;
    // The look draws the face and gives back the rectangle left for the text.
    RECT content = look.push_button(dc, client, face);
    if (pushed) {
        // The text moves by half the look's offset in each direction: an offset of 2 moves it 1
        // right and 1 down.
        OffsetRect(&content, look.pressed_offset() / 2, look.pressed_offset() / 2);
    }
    const std::string text = window_text(hwnd);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const unsigned format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // A copy for drawing, so that paint_focus below still gets the unchanged content rectangle.
    RECT tr = content;
    draw_control_text(dc, text, tr, format, enabled);
    if ((b.state & BST_FOCUS) && !text.empty()) {
        paint_focus(dc, text, content, format);
    }
}

void paint_check(HWND hwnd, HDC dc, const ButtonData& b, const RECT& client, UINT type) {
    const ControlLook& look = control_look(hwnd);
    const bool enabled = IsWindowEnabled(hwnd);
    const bool left_text = GetWindowLong(hwnd, GWL_STYLE) & BS_LEFTTEXT;
    const bool radio = is_radio_type(type);
    const int box = radio ? kRadioSize : kCheckBoxSize;
    // Centres the box vertically: a box 12 high in a client area 20 high starts 4 below the top.
    const int by = client.top + (client.bottom - client.top - box) / 2;
    const int bx = left_text ? client.right - box : client.left;
    const bool pushed = b.state & BST_PUSHED;
    if (radio) {
        // A radio button is just on or off, while a check box below passes the value itself, as 2
        // is the third state.
        look.radio_button(dc, bx, by, (b.state & 3) != 0, pushed, enabled);
    } else {
        look.check_box(dc, bx, by, b.state & 3, pushed, enabled);
    }
    RECT text_area = client;
    if (left_text) {
        // Leaves a gap of 4 between box and text, on whichever side the box stands.
        text_area.right -= box + 4;
    } else {
        text_area.left += box + 4;
    }
    const std::string text = window_text(hwnd);
    const unsigned format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    RECT tr = text_area;
    draw_control_text(dc, text, tr, format, enabled);
    if ((b.state & BST_FOCUS) && !text.empty()) {
        paint_focus(dc, text, text_area, format);
    }
}

void paint_group(HWND hwnd, HDC dc, HBRUSH ground, const RECT& client) {
    const ControlLook& look = control_look(hwnd);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    RECT frame = client;
    // The top line of the frame runs through the middle of the caption: with a text height of 16
    // it lies 8 down. The metrics are those of the font that paint has selected.
    frame.top += tm.tmHeight / 2;
    look.group_frame(dc, frame);
    const std::string text = window_text(hwnd);
    if (text.empty()) {
        return;
    }
    constexpr int kTextLeft = 8;
    RECT tr{client.left + kTextLeft, client.top, client.right - kTextLeft,
            client.top + tm.tmHeight};
    RECT measure = tr;
    DrawText(dc, text.c_str(), -1, &measure, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // Breaks the frame line behind the caption, 2 wider on each side. With client.left 0 and a
    // text 30 wide, the text spans 8 to 38 and the gap 6 to 40. The order is frame, gap, text; any
    // other would leave the line through the caption or wipe the caption out.
    RECT behind{tr.left - 2, tr.top, std::min<int>(measure.right + 2, client.right), tr.bottom};
    FillRect(dc, &behind, ground);
    draw_control_text(dc, text, tr, DT_LEFT | DT_SINGLELINE, IsWindowEnabled(hwnd));
}

void paint_owner_draw(HWND hwnd, HDC dc, const ButtonData& b, const RECT& client) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    // A change of pushed state or focus also arrives as a full redraw; the parent tells them apart
    // by itemState.
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = static_cast<UINT>(((b.state & BST_PUSHED) ? ODS_SELECTED : 0) |
                                      ((b.state & BST_FOCUS) ? ODS_FOCUS : 0) |
                                      (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED));
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = client;
    // The structure lives on this stack frame, so the parent may use the pointer only until it
    // returns from the message.
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void paint(HWND hwnd, HDC dc, const ButtonData& b) {
    RECT client;
    GetClientRect(hwnd, &client);
    const UINT type = type_of(hwnd);
    HBRUSH ground = control_ctlcolor(hwnd, dc, CTLCOLOR_BTN);
    const SelectScope font(dc, b.font);
    // Set after the colour query, so the text is drawn over the ground without a box of its own.
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    // Owner-drawn buttons and group boxes skip the full fill: the parent draws the first, and
    // filling the second would paint over the area its frame surrounds.
    if (type == BS_OWNERDRAW) {
        paint_owner_draw(hwnd, dc, b, client);
    } else if (type == BS_GROUPBOX) {
        paint_group(hwnd, dc, ground, client);
    } else {
        FillRect(dc, &client, ground);
        if (is_check_type(type) || is_radio_type(type)) {
            paint_check(hwnd, dc, b, client, type);
        } else {
            paint_push(hwnd, dc, b, client);
        }
    }
    SetBkMode(dc, old_mode);
}

UINT dialog_code(HWND hwnd) {
    const UINT type = type_of(hwnd);
    if (type == BS_GROUPBOX) {
        return DLGC_STATIC;
    }
    if (is_radio_type(type)) {
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    }
    // Must be tested before is_push_type, which is true for BS_DEFPUSHBUTTON as well.
    if (type == BS_DEFPUSHBUTTON) {
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    }
    if (is_push_type(type) || type == BS_OWNERDRAW) {
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    }
    return DLGC_BUTTON;
}

// Ends a press by mouse or Space without clicking. It clears the pushed bit, so a caller that
// needs to know whether the pointer was inside must read it beforehand.
void release_press(HWND hwnd, ButtonData& b) {
    if (b.mouse_down) {
        b.mouse_down = false;
        // The capture may have passed to another window meanwhile, and that window must keep it.
        if (GetCapture() == hwnd) {
            ReleaseCapture();
        }
    }
    b.space_down = false;
    set_pushed(hwnd, b, false);
}

// A case that returns has fully handled the message; one that breaks passes it on to
// DefWindowProc.
LRESULT button_message(HWND hwnd, ButtonData& b, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE:
        return dialog_code(hwnd);
    case WM_NCHITTEST:
        if (type_of(hwnd) == BS_GROUPBOX) {
            // Lets the mouse through to the windows beneath, so the controls inside the frame can
            // be clicked.
            return HTTRANSPARENT;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (type_of(hwnd) == BS_GROUPBOX) {
            return 0;
        }
        // These types report the second press as a double click and start no new press, so the
        // release after it finds mouse_down false and does not click. For the other types it is an
        // ordinary press: two quick clicks toggle an auto check box twice.
        if (msg == WM_LBUTTONDBLCLK &&
            (is_radio_type(type_of(hwnd)) || type_of(hwnd) == BS_OWNERDRAW)) {
            notify_parent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        // With the capture, moves and the release reach the button even when the pointer is
        // outside it.
        SetCapture(hwnd);
        b.mouse_down = true;
        if (GetFocus() != hwnd) {
            SetFocus(hwnd);
        }
        // Changing the focus runs other windows' handlers, which may destroy this button, so its
        // data is looked up again instead of using `b`.
        if (ButtonData* still = g_buttons.get(hwnd)) {
            set_pushed(hwnd, *still, true);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (b.mouse_down) {
            RECT client;
            GetClientRect(hwnd, &client);
            // The coordinates are signed: with the capture, a pointer one pixel left of the client
            // area gives 0xFFFF, which must be read as -1, not 65535.
            const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            set_pushed(hwnd, b, PtInRect(&client, pt));
        }
        return 0;
    case WM_LBUTTONUP:
        if (b.mouse_down) {
            // Must be read before release_press, which clears the bit.
            const bool inside = b.state & BST_PUSHED;
            release_press(hwnd, b);
            if (inside) {
                button_click(hwnd);
            }
        }
        return 0;
    case WM_KEYDOWN:
        // Bit 30 of lParam is set when the key was already down, so the automatic repeat of a held
        // Space starts no new press.
        if (wParam == VK_SPACE && !(lParam & 0x40000000) && type_of(hwnd) != BS_GROUPBOX) {
            b.space_down = true;
            set_pushed(hwnd, b, true);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && b.space_down) {
            release_press(hwnd, b);
            button_click(hwnd);
            return 0;
        }
        break;
    case WM_CANCELMODE:
        release_press(hwnd, b);
        return 0;
    case WM_SETFOCUS:
        b.state |= BST_FOCUS;
        InvalidateRect(hwnd, nullptr, FALSE);
        if (HWND dlg = dialog_of(hwnd); dlg && is_push_button(hwnd)) {
            update_default_frame(dlg, hwnd);
        }
        return 0;
    case WM_WINDOWPOSCHANGED: {
        // A push button shown or hidden may take or give up the default frame,
        // which only a button that can be seen holds.
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        HWND dlg = dialog_of(hwnd);
        if (wp && (wp->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) && dlg && is_push_button(hwnd)) {
            update_default_frame(dlg, GetFocus());
        }
        break;
    }
    case WM_KILLFOCUS: {
        // Cleared before release_press, which may repaint at once and would otherwise still draw
        // the focus box.
        b.state &= ~BST_FOCUS;
        release_press(hwnd, b);
        InvalidateRect(hwnd, nullptr, FALSE);
        HWND dlg = dialog_of(hwnd);
        HWND next = HWND(wParam);
        // If the focus goes to another push button, that button's own WM_SETFOCUS updates the
        // frame, so doing it here too would be needless.
        if (dlg && is_push_button(hwnd) && !(next && is_push_button(next))) {
            update_default_frame(dlg, next);
        }
        return 0;
    }
    case BM_GETCHECK:
        return b.state & 3;
    case BM_SETCHECK: {
        const UINT type = type_of(hwnd);
        if (!is_check_type(type) && !is_radio_type(type)) {
            return 0;
        }
        // Values above 2 count as checked, and 2 is kept only by the three-state types: sent to a
        // BS_AUTOCHECKBOX it is stored as 1.
        WORD check = wParam > 2 ? 1 : wParam;
        if (check == 2 && type != BS_3STATE && type != BS_AUTO3STATE) {
            check = 1;
        }
        if ((b.state & 3) != check) {
            b.state = static_cast<WORD>((b.state & ~3) | check);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case BM_GETSTATE:
        return b.state;
    case BM_SETSTATE:
        // Changes the look alone: neither mouse_down nor space_down is set, so no click follows
        // from it.
        set_pushed(hwnd, b, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const LONG style = GetWindowLong(hwnd, GWL_STYLE);
        // Replaces just the type, keeping the window style bits and BS_LEFTTEXT.
        SetWindowLong(hwnd, GWL_STYLE, (style & ~0x0FL) | (wParam & 0x0F));
        if (LOWORD(lParam)) {
            InvalidateRect(hwnd, nullptr, TRUE);
            UpdateWindow(hwnd);
        }
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void create_button(HWND hwnd, ButtonData& b, const CREATESTRUCT&) {
    b.initial_default = type_of(hwnd) == BS_DEFPUSHBUTTON;
}

// CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive. The redraw flags are needed because text and
// boxes are placed relative to the client size, so resizing moves them.
constexpr ControlClass<ButtonData> kButton{.create = create_button,
                                           .paint = paint,
                                           .message = button_message,
                                           .repaint_on_text = true,
                                           .class_name = "Button",
                                           .class_style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW |
                                                          CS_GLOBALCLASS};

} // namespace

bool is_push_button(HWND hwnd) {
    return g_buttons.get(hwnd) != nullptr && is_push_type(type_of(hwnd));
}

bool is_initial_default_button(HWND hwnd) {
    const ButtonData* b = g_buttons.get(hwnd);
    return b && b->initial_default;
}

// Also the way to click a button from code, with no press before it. The check changes before the
// parent is told, so a parent that asks for it in BN_CLICKED gets the new value.
void button_click(HWND hwnd) {
    if (!g_buttons.get(hwnd)) {
        return;
    }
    const LRESULT check = SendMessage(hwnd, BM_GETCHECK, 0, 0);
    switch (type_of(hwnd)) {
    case BS_AUTOCHECKBOX:
        SendMessage(hwnd, BM_SETCHECK, check ? 0 : 1, 0);
        break;
    case BS_AUTO3STATE:
        // Goes round unchecked, checked, third state: 0, 1, 2, then 0 again.
        SendMessage(hwnd, BM_SETCHECK, static_cast<WPARAM>((check + 1) % 3), 0);
        break;
    case BS_AUTORADIOBUTTON:
        clear_group(hwnd);
        SendMessage(hwnd, BM_SETCHECK, 1, 0);
        break;
    // Plain check boxes and radio buttons keep their check; changing it is left to the parent when
    // it gets BN_CLICKED.
    default:
        break;
    }
    notify_parent(hwnd, BN_CLICKED);
}

void register_button_class() {
    register_control<g_buttons, kButton>();
}

} // namespace corvane::user
